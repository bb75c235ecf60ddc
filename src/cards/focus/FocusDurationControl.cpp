#include "cards/focus/FocusDurationControl.h"

#include "cards/focus/FocusMinuteButton.h"
#include "cards/focus/FocusMinutesCapsule.h"
#include "core/L10n.h"

#include <QHBoxLayout>

FocusDurationControl::FocusDurationControl(QWidget *parent)
    : QWidget(parent)
    , m_minus(new FocusMinuteButton(QStringLiteral("minus")))
    , m_capsule(new FocusMinutesCapsule)
    , m_plus(new FocusMinuteButton(QStringLiteral("plus")))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(m_minus);
    row->addWidget(m_capsule);
    row->addWidget(m_plus);
    row->addStretch(1);
    m_capsule->setToolTip(L10n::text(QStringLiteral("Edit focus duration"), QStringLiteral("Edit focus duration")));
    connect(m_minus, &QAbstractButton::clicked, this, [this] {
        if (decrement)
            decrement();
    });
    connect(m_plus, &QAbstractButton::clicked, this, [this] {
        if (increment)
            increment();
    });
    connect(m_capsule, &QAbstractButton::clicked, this, [this] {
        if (beginEditing)
            beginEditing();
    });
}

void FocusDurationControl::setMinutes(int minutes)
{
    m_capsule->setText(L10n::format(QStringLiteral("%lld min"), QStringLiteral("%lld min"), {(long long)minutes}));
}

QString FocusDurationControl::minutesText() const
{
    return m_capsule->text();
}

void FocusDurationControl::setTint(const QColor &tint)
{
    m_capsule->setTint(tint);
}

void FocusDurationControl::setDisabled(bool disabled)
{
    m_minus->setEnabled(!disabled);
    m_capsule->setEnabled(!disabled);
    m_plus->setEnabled(!disabled);
}

QAbstractButton *FocusDurationControl::minutesCapsule() const
{
    return m_capsule;
}
