// The settings window as the shell opens it, driven through its controls
// over the real settings file.
#include "app/AppDelegate.h"
#include "platform/linux/JsonFilePreferences.h"
#include "kit/KitSegmentedControl.h"
#include "settings/SettingsFeaturesSection.h"
#include "kit/KitSwitch.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"

#include "FakePlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QJsonObject storedFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(SettingsWindowTest, PageControlsChangeTheStoredSettingsThatTheNextStartReads)
{
    QTemporaryDir folder;
    FakePlatform platform;
    JsonFilePreferences preferences;
    Preferences::setStandard(&preferences);
    PlatformPorts ports = platform.ports();
    ports.preferences = &preferences;
    AppDelegate::Options options;
    options.lockPath = folder.filePath("local.kervo.tovik.lock");
    options.storeDirectory = folder.filePath("Amvo");
    QDir().mkpath(*options.storeDirectory);

    {
        AppDelegate delegate(ports, options);
        ASSERT_EQ(delegate.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::started);
        delegate.showSettingsWindow();
        QWidget *window = delegate.settingsWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), QSize(860, 640));
        auto *view = window->findChild<SettingsView *>();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(view->selectedPage(), TovikSettingsPage::general);

        // General: the rail goes to the top edge at the larger size.
        window->findChild<KitSegmentedControl *>("general.edge")->segment("top")->click();
        window->findChild<KitSegmentedControl *>("general.size")->segment("large")->click();
        // Tabs: Notes and Wallpapers leave the rail.
        window->findChild<QAbstractButton *>("nav.tabs")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *tabs = window->findChild<SettingsFeaturesSection *>();
        ASSERT_NE(tabs, nullptr);
        tabs->moduleSwitch(RailModule::notes)->click();
        tabs->moduleSwitch(RailModule::wallpapers)->click();

        AppState &state = *delegate.state();
        EXPECT_EQ(state.railEdge(), RailEdge::top);
        EXPECT_EQ(state.railSize(), RailSize::large);
        EXPECT_EQ(state.hiddenRailModules(), (QSet<RailModule>{RailModule::notes, RailModule::wallpapers}));
        EXPECT_FALSE(tabs->moduleSwitch(RailModule::notes)->isChecked());

        // Written to the settings file at once, not only at quit.
        const QJsonObject stored = storedFile(preferences.path());
        EXPECT_EQ(stored.value("railEdge"), QJsonValue("top"));
        EXPECT_EQ(stored.value("railSize"), QJsonValue("large"));
        EXPECT_EQ(stored.value("hiddenRailModules"), QJsonValue(QJsonArray{"notes", "wallpapers"}));
    }

    // The next start reads them back from the same file.
    JsonFilePreferences reread(preferences.path());
    Preferences::setStandard(&reread);
    PlatformPorts next = platform.ports();
    next.preferences = &reread;
    AppState again(next, folder.filePath("Amvo"));
    EXPECT_EQ(again.railEdge(), RailEdge::top);
    EXPECT_EQ(again.railSize(), RailSize::large);
    EXPECT_EQ(again.hiddenRailModules(), (QSet<RailModule>{RailModule::notes, RailModule::wallpapers}));
    EXPECT_FALSE(again.visibleRailModules().contains(RailModule::notes));
    Preferences::setStandard(nullptr);
}

} // namespace
