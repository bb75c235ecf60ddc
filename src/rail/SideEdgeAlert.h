#pragma once

#include "core/RailEnums.h"

#include <QWidget>

class AppState;
class EdgeAlertTile;
class EdgeNotificationCard;
class EdgeNotificationRings;

// What the four side edge alerts of the collapsed rail share: an animated
// icon tile against the screen edge and, beside it, the alert's
// notification card, which carries the texts and buttons. The host frames
// the alert 430 s wide and 112 high.
class SideEdgeAlert : public QWidget
{
    Q_OBJECT
public:
    ~SideEdgeAlert() override;

    RailModule module() const { return m_module; }
    EdgeNotificationCard *card() const { return m_card; }
    EdgeAlertTile *tile() const { return m_tile; }
    EdgeNotificationRings *rings() const { return m_rings; }
    // Where the icon box and the card stand in the alert's own frame.
    QRectF iconRect() const;
    QRectF cardRect() const;

    static QSizeF frameSize();
    static constexpr QSizeF iconBox{88, 92};
    static constexpr QSizeF ringsFrame{104, 92};

protected:
    SideEdgeAlert(AppState &state, RailModule module, const QString &symbol, EdgeNotificationCard *card,
                  QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    AppState &m_state;
    RailModule m_module;
    EdgeNotificationRings *m_rings;
    EdgeAlertTile *m_tile;
    EdgeNotificationCard *m_card;
};
