#pragma once

#include <QObject>
#include <QString>

#include <optional>

class AppState;

// A note whose save failed after its card had left the screen. The typed
// title and body, and why the save failed, wait here until the Notes card
// is built again, so that nothing typed is lost and the failure is seen.
class NotesSaveRecovery : public QObject
{
    Q_OBJECT
public:
    struct Draft
    {
        QString title;
        QString body;
        QString failure;
    };

    // The one that lives with the state object.
    static NotesSaveRecovery &of(AppState &state);

    void keep(Draft draft) { m_draft = std::move(draft); }
    // The kept note, once; nothing when none waits.
    std::optional<Draft> take();

private:
    explicit NotesSaveRecovery(QObject *parent);

    std::optional<Draft> m_draft;
};
