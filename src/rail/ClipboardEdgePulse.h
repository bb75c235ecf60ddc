#pragma once

#include <QAbstractButton>

class AppState;
class EdgeAlertTile;
class EdgeNotificationRings;

// The collapsed rail's sign that something was just copied: the File Tray
// tile with its rings, 10 clear of the screen edge. Clicking it opens the
// File Tray.
class ClipboardEdgePulse : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ClipboardEdgePulse(AppState &state, QWidget *parent = nullptr);

    // The tile and rings' box, and the whole size with the edge inset.
    static constexpr QSizeF box{106, 92};
    static constexpr double edgeInset = 10;
    QSize sizeHint() const override;
    QRectF boxRect() const;

    EdgeAlertTile *tile() const { return m_tile; }
    EdgeNotificationRings *rings() const { return m_rings; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    AppState &m_state;
    EdgeNotificationRings *m_rings;
    EdgeAlertTile *m_tile;
};
