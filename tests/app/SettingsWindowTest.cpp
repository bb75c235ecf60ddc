// The settings window as the shell opens it, driven through its controls
// over the real settings file.
#include "app/AppDelegate.h"
#include "platform/linux/JsonFilePreferences.h"
#include "services/QuranAudioManager.h"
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
#include <QLineEdit>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

// Reads the file straight from disk instead of asking the preferences object, so the checks see
// what was written and not what is held in memory. A file that cannot be opened fails the test
// without stopping it: the result is then an empty object, and each value looked up in it is
// undefined.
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
    // The same object is made the standard and put in the ports, so settings reached by either way
    // come from one store.
    Preferences::setStandard(&preferences);
    PlatformPorts ports = platform.ports();
    ports.preferences = &preferences;
    AppDelegate::Options options;
    // Lock and store both lie in the temporary folder, so the test neither meets a copy that is
    // running nor touches its records.
    options.lockPath = folder.filePath("local.kervo.tovik.lock");
    options.storeDirectory = folder.filePath("Amvo");
    QDir().mkpath(*options.storeDirectory);

    {
        // The inner scope ends the delegate before the file is read again below, so the later
        // AppState stands for a new start.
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
        // A widget given to deleteLater() stays a child of its parent until that event is
        // delivered. Delivering it now, for all receivers, keeps findChild() from returning a page
        // that is on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *tabs = window->findChild<SettingsFeaturesSection *>();
        ASSERT_NE(tabs, nullptr);
        // A switch that is on means the module is shown, so one click on each puts it among the
        // hidden modules.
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
        // Unlike the set compared above, a JSON array compares in order: notes must be stored
        // before wallpapers.
        EXPECT_EQ(stored.value("hiddenRailModules"), QJsonValue(QJsonArray{"notes", "wallpapers"}));
    }

    // The next start reads them back from the same file.
    JsonFilePreferences reread(preferences.path());
    // A second object over the same path shares no memory with the first, so the values checked
    // below must have come through the file.
    Preferences::setStandard(&reread);
    PlatformPorts next = platform.ports();
    next.preferences = &reread;
    AppState again(next, folder.filePath("Amvo"));
    EXPECT_EQ(again.railEdge(), RailEdge::top);
    EXPECT_EQ(again.railSize(), RailSize::large);
    EXPECT_EQ(again.hiddenRailModules(), (QSet<RailModule>{RailModule::notes, RailModule::wallpapers}));
    EXPECT_FALSE(again.visibleRailModules().contains(RailModule::notes));
    // The standard is a plain pointer to a local object. It is cleared before that object goes, or
    // later code would reach a destroyed one.
    Preferences::setStandard(nullptr);
}

// The radio form keeps what is being typed when the window system shows
// the window again (restored after minimising), and says a station was
// saved only when the settings file took it.
// As a user types: what was there goes, and the form hears each edit.
void type(QLineEdit *field, const QString &text)
{
    field->selectAll();
    // The first key replaces the selection, and each key reaches the field as a key event, so
    // textEdited() is emitted, which setText() would not do. An empty text sends no key and leaves
    // the old content standing.
    QTest::keyClicks(field, text);
}

TEST(SettingsWindowTest, TheRadioFormKeepsTypingAndSavesOnlyToAWritableFile)
{
    const struct
    {
        const char *name;
        bool writable;
    } cases[] = {{"a writable settings file", true}, {"a settings folder that is a file", false}};
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QTemporaryDir folder;
        const QString config = folder.filePath("config");
        if (testCase.writable) {
            QDir().mkpath(config);
        } else {
            // With a plain file where the folder should be, config/defaults.json cannot be created
            // by any user. Permission bits would not do here, since root passes them.
            QFile blocker(config);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        FakePlatform platform;
        JsonFilePreferences preferences(config + QStringLiteral("/defaults.json"));
        const QJsonObject station{
            {"id", "custom"}, {"nameArabic", "Night"}, {"nameEnglish", "Night"}, {"country", "Custom Station"},
            {"streamURL", "https://radio.example/night"}, {"fallbackStreamURLs", QJsonArray{}},
            {"providerName", "Night"}, {"providerURL", "https://radio.example/night"},
            {"attributionText", "Custom live stream"}};
        // In the blocked case this station cannot reach the disk, yet the form is expected to show
        // it in both cases: the preferences object has to answer from memory.
        preferences.setValue(QStringLiteral("quranCustomRadioStationsV1"), QJsonArray{station});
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
            auto *view = delegate.settingsWindow()->findChild<SettingsView *>();
            ASSERT_NE(view, nullptr);
            view->setSelectedPage(TovikSettingsPage::soundscapes);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto *name = view->findChild<QLineEdit *>("soundscapes.name");
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), u"Night");

            type(name, QStringLiteral("Half typ"));
            QShowEvent restored;
            // Qt marks events that come from the window system as spontaneous, and one built by
            // hand is not. The QtTest helper sets that flag. The cast below is needed because
            // event() is public in QObject but protected in QWidget; the call is virtual and still
            // reaches the view.
            QSpontaneKeyEvent::setSpontaneous(&restored);
            // Straight to the widget: sendEvent() would clear the flag.
            static_cast<QObject *>(view)->event(&restored);
            // Both the view's own value and the visible field are checked: reloading the form from
            // the stored station would bring back "Night".
            EXPECT_EQ(view->customRadioName, u"Half typ");
            EXPECT_EQ(name->text(), u"Half typ");

            // Saving a new station.
            view->findChild<QAbstractButton *>("soundscapes.add")->click();
            // Looked up again rather than reusing the earlier pointer, so the test holds whether
            // or not the click rebuilt the form.
            name = view->findChild<QLineEdit *>("soundscapes.name");
            type(name, QStringLiteral("Morning"));
            type(view->findChild<QLineEdit *>("soundscapes.address"), QStringLiteral("https://radio.example/morning"));
            view->findChild<QAbstractButton *>("soundscapes.save")->click();
            // Counts the seeded station too: 1 + 1 = 2 after a save that worked, and still 1 after
            // one that was refused.
            const qsizetype stations = delegate.state()->quranAudioManager().customStations().size();
            if (testCase.writable) {
                EXPECT_EQ(view->customRadioMessage, u"Custom station saved.");
                EXPECT_FALSE(view->customRadioMessageIsError);
                EXPECT_EQ(stations, 2);
            } else {
                EXPECT_EQ(view->customRadioMessage,
                          u"The station could not be saved: the settings file cannot be written.");
                EXPECT_TRUE(view->customRadioMessageIsError);
                EXPECT_EQ(view->customRadioName, u"Morning") << "the form stays as typed";
                // A station the file did not take is not kept in the list either, where it would
                // seem saved until the next start.
                EXPECT_EQ(stations, 1);
            }
        }
        // Cleared in each round, as the preferences object it points to ends with the round.
        Preferences::setStandard(nullptr);
    }
}

} // namespace
