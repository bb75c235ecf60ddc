#include "ExpandedToolStrip.h"

#include "ToolStripButton.h"

ExpandedToolStrip::ExpandedToolStrip(AppState &state, const RailLayout::SideToolbarLayout &layout, QWidget *parent)
    : ToolStrip(state, Qt::Vertical, parent)
    , m_layout(layout)
{
    rebuild(false);
}

void ExpandedToolStrip::setLayout(const RailLayout::SideToolbarLayout &layout)
{
    const bool same = layout.iconHeight == m_layout.iconHeight && layout.spacing == m_layout.spacing &&
                      layout.padding == m_layout.padding && layout.height == m_layout.height;
    m_layout = layout;
    if (!same)
        rebuild(false);
}

double ExpandedToolStrip::controlsHeight(int controlCount)
{
    if (controlCount < 1)
        return 0;
    return controlCount * controlSize.height() + (controlCount - 1) * controlGap;
}

QRectF ExpandedToolStrip::buttonRect(int index, int) const
{
    const QRectF glass = glassRect();
    const double x = glass.center().x() - ToolStripButton::width / 2;
    const double y = glass.top() + m_layout.padding + index * (m_layout.iconHeight + m_layout.spacing);
    return QRectF(x, y, ToolStripButton::width, m_layout.iconHeight);
}

QList<QRectF> ExpandedToolStrip::controlRects(int controlCount, int) const
{
    const QRectF glass = glassRect();
    double y = glass.bottom() - m_layout.padding - controlsHeight(controlCount);
    QList<QRectF> rects;
    for (int i = 0; i < controlCount; ++i) {
        rects.append(QRectF(glass.center().x() - controlSize.width() / 2, y, controlSize.width(), controlSize.height()));
        y += controlSize.height() + controlGap;
    }
    return rects;
}
