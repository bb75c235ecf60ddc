#pragma once

#include <QWidget>

#include <map>
#include <memory>

class AppState;
class EdgeHandleButton;
class RailTransition;

// The collapsed rail at the left or right edge: the first active edge
// alert, else the clipboard pulse, else the edge handle, placed against
// the screen edge at the chosen height.
class DockRail final : public QWidget
{
    Q_OBJECT
public:
    enum class Content { calendarAlert, prayerAlert, reminderAlert, pomodoroAlert, clipboardPulse, handle };

    explicit DockRail(AppState &state, QWidget *parent = nullptr);
    ~DockRail() override;

    static Content content(const AppState &state);
    // Where the content stands in a panel of the given size.
    static QRectF contentRect(const AppState &state, const QSizeF &panel);

    Content shownContent() const { return m_content; }
    EdgeHandleButton *handleButton() const { return m_handleButton; }
    // The view of an alert or the pulse; nullptr for the handle and for
    // a content that has not come yet.
    QWidget *contentWidget(Content content) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeView(Content content);
    void refresh();

    AppState &m_state;
    EdgeHandleButton *m_handleButton;
    Content m_content = Content::handle;
    std::map<Content, std::unique_ptr<RailTransition>> m_views;
    bool m_pomodoroAlertVisible = false;
    bool m_clipboardPulseActive = false;
};
