#pragma once

#include <QRectF>
#include <QWidget>

#include <map>
#include <memory>

class AppState;
class ClipboardEdgePulse;
class EdgeHandleButton;
class RailTransition;

// The collapsed rail at the top edge: the first active edge notification
// card hanging from the edge, else the edge handle with the clipboard pulse
// below it while a copy was just captured.
class TopDockRail final : public QWidget
{
    Q_OBJECT
public:
    enum class Content { calendarCard, prayerCard, reminderCard, focusCard, handleGroup };

    explicit TopDockRail(AppState &state, QWidget *parent = nullptr);
    ~TopDockRail() override;

    static Content content(const AppState &state);
    // The card's frame (fixed sizes, not scaled) below the handle's
    // thickness plus 8, centred; empty for the handle group.
    static QRectF cardRect(const AppState &state, double panelWidth);
    static QRectF handleRect(double panelWidth);
    // Hangs just below the handle.
    static QRectF pulseRect(double panelWidth);

    Content shownContent() const { return m_content; }
    EdgeHandleButton *handleButton() const { return m_handleButton; }
    // The notification card of an alert (nullptr for the handle group).
    QWidget *contentWidget(Content content) const;
    ClipboardEdgePulse *clipboardPulse() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    AppState &m_state;
    EdgeHandleButton *m_handleButton;
    Content m_content = Content::handleGroup;
    std::map<Content, std::unique_ptr<RailTransition>> m_cards;
    std::unique_ptr<RailTransition> m_pulse;
    bool m_pomodoroAlertVisible = false;
    bool m_clipboardPulseActive = false;
};
