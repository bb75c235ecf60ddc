#include "TovikStyledButton.h"

#include "kit/KitMetrics.h"
#include "kit/RailPainting.h"
#include "kit/TovikButtonPainter.h"
#include "kit/TovikPrimaryButtonStyle.h"
#include "kit/TovikSecondaryButtonStyle.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

TovikStyledButton::TovikStyledButton(Kind kind, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_kind(kind)
    , m_animation(new QVariantAnimation(this))
{
    setFlat(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(kind == Kind::primary ? TovikPrimaryButtonStyle::font() : TovikSecondaryButtonStyle::font());
    // A visual transition only; nothing waits for it.
    m_animation->setDuration(120);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_pressed = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { animatePressed(true); });
    connect(this, &QAbstractButton::released, this, [this] { animatePressed(false); });
}

void TovikStyledButton::animatePressed(bool down)
{
    m_animation->stop();
    m_animation->setStartValue(m_pressed);
    m_animation->setEndValue(down ? 1.0 : 0.0);
    m_animation->start();
}

void TovikStyledButton::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

QSize TovikStyledButton::sizeHint() const
{
    const QMarginsF padding =
        m_kind == Kind::primary ? TovikPrimaryButtonStyle::padding() : TovikSecondaryButtonStyle::padding();
    return QSize(int(std::ceil(TovikButtonPainter::labelWidth(text(), font(), m_symbol) + padding.left() + padding.right())),
                 int(std::ceil(KitMetrics::lineHeight(font()) + padding.top() + padding.bottom())));
}

void TovikStyledButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(m_disabledOpacity);
    if (m_kind == Kind::primary)
        TovikPrimaryButtonStyle::paint(painter, rect(), text(), m_pressed, m_symbol);
    else
        TovikSecondaryButtonStyle::paint(painter, rect(), text(), m_pressed, RailPainting::colorScheme(this), m_symbol);
}
