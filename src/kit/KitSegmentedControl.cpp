#include "KitSegmentedControl.h"

#include "KitPalette.h"

#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int controlHeight = 26;

// The track behind the segments and the chosen chip: clearly apart in both
// looks, the chip lighter than the track.
QColor trackFill(TovikColorScheme scheme)
{
    return scheme == TovikColorScheme::dark ? QColor(0, 0, 0, 80) : QColor(0, 0, 0, 22);
}

QColor chipFill(TovikColorScheme scheme)
{
    return scheme == TovikColorScheme::dark ? QColor(255, 255, 255, 62) : QColor(255, 255, 255);
}

QColor chipOutline(TovikColorScheme scheme)
{
    return scheme == TovikColorScheme::dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40);
}

class Segment final : public QAbstractButton
{
public:
    explicit Segment(const QString &label, QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setFont(RailPainting::font(12, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(text()) + 16, controlHeight - 4);
    }
    QSize minimumSizeHint() const override { return QSize(fontMetrics().horizontalAdvance(text()) + 6, controlHeight - 4); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        const TovikColorScheme scheme = KitPalette::scheme(this);
        if (isChecked()) {
            const QRectF chip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            const QPainterPath shape = RailPainting::roundedRect(chip, 6);
            painter.fillPath(shape, chipFill(scheme));
            painter.strokePath(shape, QPen(chipOutline(scheme), 0.8));
        }
        painter.setPen((isChecked() ? TovikStyle::text() : TovikStyle::secondaryText()).resolved(scheme));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
    }
};

} // namespace

KitSegmentedControl::KitSegmentedControl(QList<Option> options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_group(new QButtonGroup(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_group->setExclusive(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (const Option &option : m_options) {
        auto *segment = new Segment(option.label);
        segment->setObjectName(QStringLiteral("segment.") + option.value);
        m_group->addButton(segment);
        row->addWidget(segment);
        connect(segment, &QAbstractButton::clicked, this, [this, value = option.value] { Q_EMIT activated(value); });
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(controlHeight);
}

QSize KitSegmentedControl::sizeHint() const
{
    int width = 4 + 2 * std::max(0, count() - 1);
    for (QAbstractButton *button : m_group->buttons())
        width += button->sizeHint().width();
    return QSize(width, controlHeight);
}

void KitSegmentedControl::setCurrentValue(const QString &value)
{
    QAbstractButton *chosen = segment(value);
    if (!chosen) {
        // An exclusive group keeps one checked; let go of it to show none.
        m_group->setExclusive(false);
        for (QAbstractButton *button : m_group->buttons())
            button->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    chosen->setChecked(true);
}

QString KitSegmentedControl::currentValue() const
{
    const int index = chosenIndex();
    return index < 0 ? QString() : m_options.at(index).value;
}

int KitSegmentedControl::chosenIndex() const
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    for (int index = 0; index < buttons.size(); ++index) {
        if (buttons.at(index)->isChecked())
            return index;
    }
    return -1;
}

void KitSegmentedControl::setLabels(const QStringList &labels)
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    for (int index = 0; index < m_options.size() && index < labels.size(); ++index) {
        m_options[index].label = labels.at(index);
        buttons.at(index)->setText(labels.at(index));
        buttons.at(index)->setAccessibleName(labels.at(index));
    }
    updateGeometry();
}

void KitSegmentedControl::setSegmentFont(const QFont &font)
{
    for (QAbstractButton *button : m_group->buttons())
        button->setFont(font);
    updateGeometry();
}

QAbstractButton *KitSegmentedControl::segment(const QString &value) const
{
    for (int index = 0; index < m_options.size(); ++index) {
        if (m_options.at(index).value == value)
            return m_group->buttons().at(index);
    }
    return nullptr;
}

QAbstractButton *KitSegmentedControl::segmentAt(int index) const
{
    return m_group->buttons().value(index);
}

void KitSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = KitPalette::scheme(this);
    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8);
    painter.fillPath(shape, trackFill(scheme));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.6), 0.8));
}
