#pragma once

#include <QWidget>

class QLineEdit;
class QVBoxLayout;
class QToolButton;
class KitText;
class SettingsToggleRow;
class SettingsView;
class KitButton;

// The application's own audio: whether it sounds, a shortcut to the
// Soundscapes card, the switch of the built-in radio station and the
// editor of up to three custom stations.
class SettingsSoundscapesPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSoundscapesPage(SettingsView &view, QWidget *parent = nullptr);

    // "Playing" while the radio plays or any ambient sound does.
    QString badgeText() const;

private:
    QWidget *buildEditor();
    QWidget *stationRow(const struct QuranRadioStation &station);
    void save();
    // The form's fields from the view's draft, and every enablement.
    void refresh();

    SettingsView &m_view;
    KitText *m_badge = nullptr;
    SettingsToggleRow *m_bahrain = nullptr;
    KitText *m_count = nullptr;
    QToolButton *m_add = nullptr;
    QVBoxLayout *m_stationRows = nullptr;
    QWidget *m_form = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_address = nullptr;
    KitButton *m_save = nullptr;
    KitButton *m_cancel = nullptr;
    KitText *m_message = nullptr;
    QString m_shownStations;
};
