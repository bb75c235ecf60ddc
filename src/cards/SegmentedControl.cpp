/*
 * Draws a row of equal segments and turns a click into a chosen value. The choice is held as one
 * number, and the segment that stands for it is looked up when needed. Painting and clicks both
 * take their areas from segmentRect(), so what is drawn is what is hit. setValue() is silent; the
 * signal comes from a click.
 */
#include "SegmentedControl.h"

#include "rail/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QMouseEvent>
#include <QPainter>

SegmentedControl::SegmentedControl(QList<Segment> segments, QWidget *parent)
    : QWidget(parent)
    , m_segments(std::move(segments))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void SegmentedControl::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

int SegmentedControl::chosenIndex() const
{
    for (int i = 0; i < m_segments.size(); ++i) {
        // If two segments share a value, the first one counts as chosen.
        if (m_segments[i].value == m_value)
            return i;
    }
    return -1;
}

QRect SegmentedControl::segmentRect(int index) const
{
    if (m_segments.isEmpty())
        return {};
    // Four segments in a width of 112 get 28 each; in a right-to-left layout index 0 takes slot 3
    // and starts at 84.
    const double width = double(this->width()) / double(m_segments.size());
    // The first segment sits on the leading side.
    const int visual = layoutDirection() == Qt::RightToLeft ? int(m_segments.size()) - 1 - index : index;
    return QRectF(visual * width, 0, width, height()).toRect();
}

void SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    // An ignored press would pass to the parent, and the release would not come here.
    event->accept();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_segments.size(); ++i) {
        // The segment under the pointer at release counts, so dragging off the row before letting
        // go chooses nothing.
        if (segmentRect(i).contains(event->position().toPoint())) {
            setValue(m_segments[i].value);
            // Sent after the value is set, and also when the clicked segment was already chosen.
            Q_EMIT valueChosen(m_segments[i].value);
            return;
        }
    }
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(RailPainting::roundedRect(bounds, 7), TovikStyle::innerShade().resolved(scheme));
    painter.strokePath(RailPainting::roundedRect(bounds, 7),
                       QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.3), 0.8));
    const int chosen = chosenIndex();
    const QFont font = RailPainting::font(11, QFont::DemiBold);
    for (int i = 0; i < m_segments.size(); ++i) {
        const QRectF area = QRectF(segmentRect(i)).adjusted(2, 2, -2, -2);
        if (i == chosen) {
            painter.fillPath(RailPainting::roundedRect(area, 5), TovikStyle::surfaceRaised().resolved(scheme));
            painter.strokePath(RailPainting::roundedRect(area, 5),
                               QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.3), 0.6));
        }
        painter.setFont(font);
        painter.setPen(i == chosen ? TovikStyle::text().resolved(scheme) : TovikStyle::secondaryText().resolved(scheme));
        painter.drawText(area, Qt::AlignCenter, m_segments[i].title);
    }
}
