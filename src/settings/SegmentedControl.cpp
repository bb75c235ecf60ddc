/*
 * Lays out one checkable button per option and lets an exclusive button group keep at most one
 * checked. No separate selection is stored: the checked button is the current value. Options and
 * group buttons are matched by index, so both must keep the order in which the constructor added
 * them.
 */
#include "SegmentedControl.h"

#include "SettingsStyle.h"
#include "theme/TovikStyle.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// One button of the row, drawn entirely by hand: the checked one gets a raised shape and the
// stronger text colour, and a disabled one is faded as a whole.
class Segment final : public QAbstractButton
{
public:
    explicit Segment(const QString &label, QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setText(label);
        setCheckable(true);
        setFont(SettingsStyle::font(12, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // A label 50 wide asks for 70 by 24. The 24 plus the control's margins of 2 above and below
    // makes its fixed height of 28.
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(text()) + 20, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        if (isChecked()) {
            SettingsStyle::paintRoundedShape(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 6,
                                             SettingsStyle::resolved(TovikStyle::surfaceRaised(), this),
                                             SettingsStyle::resolved(TovikStyle::hairline(), this, 0.45));
        }
        painter.setPen(SettingsStyle::resolved(isChecked() ? TovikStyle::text() : TovikStyle::secondaryText(), this));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - 6));
    }
};

} // namespace

SegmentedControl::SegmentedControl(QList<Option> options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // Reads m_options and not the parameter, which was moved from in the initialiser list.
    for (const Option &option : m_options) {
        auto *segment = new Segment(option.label);
        segment->setObjectName(QStringLiteral("segment.") + option.value);
        m_group->addButton(segment);
        row->addWidget(segment);
        // The value is captured by copy. A click on the segment that is already checked is
        // reported as well, so receivers must cope with an unchanged value.
        connect(segment, &QAbstractButton::clicked, this, [this, value = option.value] { Q_EMIT activated(value); });
    }
    setFixedHeight(28);
}

// Checking a button from code does not emit clicked, so activated stays silent and callers can
// mirror stored state here without a feedback loop.
void SegmentedControl::setCurrentValue(const QString &value)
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

QString SegmentedControl::currentValue() const
{
    for (int index = 0; index < m_options.size(); ++index) {
        if (m_group->buttons().at(index)->isChecked())
            return m_options.at(index).value;
    }
    // Nothing is checked, as before the first setCurrentValue or after one with an unknown value.
    return {};
}

// Relabels by position and leaves values and selection alone. With three segments and two labels
// the third keeps its text; surplus labels are ignored.
void SegmentedControl::setLabels(const QStringList &labels)
{
    for (int index = 0; index < m_options.size() && index < labels.size(); ++index) {
        m_options[index].label = labels.at(index);
        m_group->buttons().at(index)->setText(labels.at(index));
    }
}

// If two options share a value, the first one wins. Returns null for an unknown value, so callers
// must check.
QAbstractButton *SegmentedControl::segment(const QString &value) const
{
    for (int index = 0; index < m_options.size(); ++index) {
        if (m_options.at(index).value == value)
            return m_group->buttons().at(index);
    }
    return nullptr;
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SettingsStyle::paintRoundedShape(painter, rect(), 8, SettingsStyle::resolved(TovikStyle::surface(), this, 0.6),
                                     SettingsStyle::resolved(TovikStyle::hairline(), this, 0.3));
}
