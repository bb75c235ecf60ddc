/*
 * Lays child widgets out in equal columns and reports a height that follows from its width. A new
 * tile list or a resize ends in place(), which sets the tiles' geometry for the current width.
 * Column count and row height are worked out afresh each time from the same helpers, so the height
 * given to the parent layout matches the rows actually placed.
 */
#include "cards/links/AdaptiveTileGrid.h"

#include <algorithm>

AdaptiveTileGrid::AdaptiveTileGrid(int minimumColumnWidth, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_minimumColumnWidth(minimumColumnWidth)
    , m_spacing(spacing)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AdaptiveTileGrid::setTiles(const QList<QWidget *> &tiles)
{
    // A tile may be what asked for the change, so it goes once control
    // returns to the event loop.
    for (QWidget *tile : std::as_const(m_tiles)) {
        tile->hide();
        tile->deleteLater();
    }
    m_tiles = tiles;
    for (QWidget *tile : m_tiles) {
        // setParent() hides a widget, so show() has to follow it. A tile from the old list must
        // not be passed in again, because its deletion is already queued.
        tile->setParent(this);
        tile->show();
    }
    updateGeometry();
    place();
}

int AdaptiveTileGrid::columnCount(int width) const
{
    // One spacing is added because n columns have n - 1 gaps: with a minimum of 78 and a spacing
    // of 10, a width of 254 gives 264 / 88 = 3 columns, and 253 gives 2.
    return std::max(1, (width + m_spacing) / (m_minimumColumnWidth + m_spacing));
}

int AdaptiveTileGrid::rowHeight() const
{
    int height = 0;
    for (const QWidget *tile : m_tiles)
        height = std::max(height, tile->sizeHint().height());
    return height;
}

int AdaptiveTileGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int columns = columnCount(width);
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    return rows * rowHeight() + (rows - 1) * m_spacing;
}

QSize AdaptiveTileGrid::sizeHint() const
{
    const int width = 3 * m_minimumColumnWidth + 2 * m_spacing;
    return QSize(width, heightForWidth(width));
}

QSize AdaptiveTileGrid::minimumSizeHint() const
{
    return QSize(m_minimumColumnWidth, 0);
}

void AdaptiveTileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int needed = heightForWidth(width());
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
    place();
}

void AdaptiveTileGrid::place()
{
    if (m_tiles.isEmpty() || width() <= 0)
        return;
    const int columns = columnCount(width());
    const double columnWidth = double(width() - (columns - 1) * m_spacing) / columns;
    const int height = rowHeight();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int column = int(i % columns);
        const int row = int(i / columns);
        // Both edges are cut to whole pixels from the exact position, so rounding does not add up
        // along a row: at width 256 with three columns and a spacing of 10, the first two tiles
        // run from 0 to 78 and from 88 to 167.
        const int left = int(column * (columnWidth + m_spacing));
        const int right = int((column + 1) * (columnWidth + m_spacing) - m_spacing);
        QRect frame(left, row * (height + m_spacing), right - left, height);
        if (rtl)
            frame.moveLeft(width() - frame.right() - 1);
        m_tiles[i]->setGeometry(frame);
    }
}
