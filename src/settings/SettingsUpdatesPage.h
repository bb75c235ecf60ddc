#pragma once

#include <QWidget>

#include <optional>

class QDateTime;
class KitText;
class SettingsToggleRow;
class SettingsView;
class KitButton;
class TovikUpdateController;

// The application's version, the state of software updates with a check
// on request and the two automatic-update switches, and the version
// history. Without an update configuration every update control is off
// and disabled, and the page says so.
class SettingsUpdatesPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsUpdatesPage(SettingsView &view, QWidget *parent = nullptr);

    static QString statusTitle(const TovikUpdateController &updates);
    static QString lastUpdateCheckDetail(const TovikUpdateController &updates);
    static QStringList releaseNotes();

    bool automaticUpdateChecks() const;
    void setAutomaticUpdateChecks(bool on);
    bool automaticUpdateDownloads() const;
    void setAutomaticUpdateDownloads(bool on);
    void checkNow();
    void installUpdate();

    // What the updater found and how far it has got, as the offer row
    // shows it: a title and a detail; both empty when there is nothing to
    // say.
    static QString offerTitle(const TovikUpdateController &updates);
    static QString offerDetail(const TovikUpdateController &updates);

private:
    QWidget *releaseNotesCard(const QString &version, const QString &label, const QStringList &notes);
    void refresh();

    SettingsView &m_view;
    TovikUpdateController &m_updates;
    KitText *m_statusTitle = nullptr;
    KitText *m_statusDetail = nullptr;
    KitButton *m_checkNow = nullptr;
    SettingsToggleRow *m_automaticChecks = nullptr;
    SettingsToggleRow *m_automaticDownloads = nullptr;
    QWidget *m_offer = nullptr;
    KitText *m_offerTitle = nullptr;
    KitText *m_offerDetail = nullptr;
    KitButton *m_releaseNotes = nullptr;
    KitButton *m_install = nullptr;
};
