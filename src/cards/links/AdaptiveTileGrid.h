#pragma once

#include <QList>
#include <QWidget>

// Tiles in as many equal columns of at least a minimum width as the width
// allows, row after row, in order.
class AdaptiveTileGrid : public QWidget
{
    Q_OBJECT
public:
    AdaptiveTileGrid(int minimumColumnWidth, int spacing, QWidget *parent = nullptr);

    // Takes the tiles as children, replacing (and deleting) the previous ones.
    void setTiles(const QList<QWidget *> &tiles);
    const QList<QWidget *> &tiles() const { return m_tiles; }

    int columnCount(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    int rowHeight() const;

    int m_minimumColumnWidth;
    int m_spacing;
    QList<QWidget *> m_tiles;
};
