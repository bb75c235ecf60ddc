#pragma once

#include "TovikSettingsPage.h"
#include "core/AppLanguage.h"
#include "core/RailEnums.h"
#include "theme/TovikColorScheme.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppState;
class Preferences;
class QScrollArea;
class QVBoxLayout;
class KitText;
class SettingsNavigationButton;
class TovikUpdateController;

// The settings root: a navigation column of the pages in three groups, a
// line, and a scrolling content column with the title and body of the page
// shown. Every control writes its setting the moment it changes, through
// the same preference keys and AppState setters the rest of the
// application reads. Hosted by the settings window; opens on General.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString heroColorKey = QStringLiteral("tovikHeroColorHex");

    SettingsView(AppState &state, TovikUpdateController &updateController, QWidget *parent = nullptr);
    ~SettingsView() override;

    AppState &state() const { return m_state; }
    TovikUpdateController &updateController() const { return m_updateController; }
    Preferences &preferences() const;

    // Navigation. The navigation column switches with the page-swap
    // motion; other callers choose.
    TovikSettingsPage selectedPage() const { return m_selectedPage; }
    void setSelectedPage(TovikSettingsPage page, bool animated = false);
    QWidget *pageContent() const { return m_pageContent; }
    SettingsNavigationButton *navigationButton(TovikSettingsPage page) const;

    // The stored settings of the window itself.
    QString appearanceModeRaw() const;
    void setAppearanceModeRaw(const QString &raw);
    QString themeRaw() const;
    void setThemeRaw(const QString &raw);
    QString heroColorHex() const;
    void setHeroColorHex(const QString &hex);

    // The window's colour scheme: the theme's or the mode's, none to follow
    // the desktop.
    std::optional<TovikColorScheme> preferredColorScheme() const;
    TovikColorScheme colorScheme() const;

    // The language choice: read from "appLanguage" (anything unknown is
    // system); every choice, the current one too, saves the language for
    // the next start and asks for a restart.
    AppLanguage appLanguage() const;
    void setAppLanguage(AppLanguage language);
    bool languageRestartRequired() const { return m_languageRestartRequired; }

    // Switches shared by several pages; each set goes through AppState's
    // setter, also when the value is unchanged.
    bool wallpaperAllDisplays() const;
    void setWallpaperAllDisplays(bool on);
    bool minimizeAllAppsButton() const;
    void setMinimizeAllAppsButton(bool on);
    // Hiding the last visible module is refused by AppState; the switch
    // then reads visible again.
    bool isModuleVisible(RailModule module) const;
    void setModuleVisible(RailModule module, bool visible);

    // Asks every module the window can refresh for fresh data; each skips
    // itself while hidden or already loading. Waits for nothing.
    void refreshAllModuleData();

    // View state of the Local Data and Soundscapes pages; lives as long as
    // the window's view.
    QString newSearchProviderTitle;
    QString newSearchProviderTemplate;
    QString customRadioName;
    std::optional<QString> editingRadioStationID;
    QString customRadioStreamURL;
    QString customRadioMessage;
    bool customRadioMessageIsError = false;

Q_SIGNALS:
    // Something a page shows may have changed: AppState published, or a
    // preference was written. Pages refresh their controls from the model.
    void settingsChanged();
    void selectedPageChanged(TovikSettingsPage page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildNavigation();
    QWidget *buildContent();
    QWidget *makePage(TovikSettingsPage page);
    void showPage(bool animated);
    void fitContent();
    void fitNavigation();
    void preferenceChanged(const QString &key);
    void applyColorScheme();
    void retranslate();
    bool reducesMotion() const;

    AppState &m_state;
    TovikUpdateController &m_updateController;
    TovikSettingsPage m_selectedPage = TovikSettingsPage::general;
    bool m_languageRestartRequired = false;
    QHash<TovikSettingsPage, SettingsNavigationButton *> m_navigationButtons;
    QList<QPair<KitText *, QString>> m_navigationGroupTitles;
    KitText *m_productName = nullptr;
    KitText *m_settingsTitle = nullptr;
    QScrollArea *m_contentScroll = nullptr;
    QScrollArea *m_navigationScroll = nullptr;
    QVBoxLayout *m_navigationGroups = nullptr;
    QList<QVBoxLayout *> m_navigationGroupColumns;
    QWidget *m_contentColumn = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    KitText *m_pageTitle = nullptr;
    QPointer<QWidget> m_pageContent;
};
