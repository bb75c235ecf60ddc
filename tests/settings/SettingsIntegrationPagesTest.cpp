// The Local Data, Soundscapes, System Apps, Wallpapers and Updates pages
// over the real state and radio service with fake ports.
#include "PlainText.h"
#include "SettingsFixture.h"

#include "platform/Updater.h"
#include "kit/KitButton.h"
#include "services/QuranAudioManager.h"
#include "settings/CustomRadioStationEditor.h"
#include "settings/PermissionActionRow.h"
#include "kit/KitText.h"
#include "settings/SettingsLocalDataPage.h"
#include "settings/SettingsStatusRow.h"
#include "kit/KitSwitch.h"
#include "settings/SettingsToggleRow.h"
#include "settings/SettingsUpdatesPage.h"
#include "kit/KitSegmentedControl.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

using Page = TovikSettingsPage;

// Adds short forms for these pages: reading a label by name, typing as a user would, and reaching
// the radio service that belongs to the state under test.
class SettingsIntegrationPagesTest : public SettingsFixture
{
protected:
    QString text(const QString &labelName) { return find<KitText>(labelName)->text(); }
    void type(const QString &fieldName, const QString &typed)
    {
        // Empties the field before typing, so the result is exactly the typed text whatever a
        // former step left there. Key events go through the field's normal editing path, which
        // also emits textEdited; setText() would skip that signal.
        QLineEdit *field = find<QLineEdit>(fieldName);
        field->selectAll();
        field->del();
        QTest::keyClicks(field, typed);
    }
    QuranAudioManager &radio() { return state->quranAudioManager(); }
};

// MARK: Local Data

TEST(SettingsLocalDataRules, AProviderMayBeAddedWithANameAndTheExactPlaceholder)
{
    struct Case
    {
        const char *title;
        const char *address;
        bool allowed;
    };
    // The placeholder has to match to the letter, so {Query} and { query } are refused. A title
    // made only of blanks counts as empty, while blanks around the address do no harm.
    const Case cases[] = {
        {"Docs", "https://docs.example/?q={query}", true},
        {"   \n", "https://docs.example/?q={query}", false},
        {"Docs", "https://docs.example/?q={Query}", false},
        {"Docs", "https://docs.example/?q={ query }", false},
        {"Docs", "  https://docs.example/?q={query}  ", true},
        {"Docs", "", false},
    };
    for (const Case &one : cases)
        EXPECT_EQ(SettingsLocalDataPage::canAddSearchProvider(QString::fromUtf8(one.title), QString::fromUtf8(one.address)),
                  one.allowed)
            << one.title << " / " << one.address;
}

TEST_F(SettingsIntegrationPagesTest, AnAcceptedProviderIsListedLastAndSelectedARefusedOneKeepsTheForm)
{
    // The add button is found once and used to the end of the test, so the page has to switch this
    // same widget on and off while providers come and go.
    open().setSelectedPage(Page::localData);
    auto *add = find<KitButton>(QStringLiteral("localData.addProvider"));
    EXPECT_FALSE(add->isEnabled());

    // Refused: not a web address. What was typed stays, with the reason.
    type(QStringLiteral("localData.providerTitle"), QStringLiteral("Files"));
    // Checking happens in two stages. The button asks only for a title and the exact placeholder,
    // which this address has, so it becomes enabled; the scheme is looked at on the click, and
    // that is where file: is turned down.
    type(QStringLiteral("localData.providerTemplate"), QStringLiteral("file:///etc/{query}"));
    ASSERT_TRUE(add->isEnabled());
    // Kept as the list before any change. It is compared after the refusal, and again at the end,
    // when removing the added provider must lead back to exactly this list.
    const auto providers = state->webSearchProviders();
    add->click();
    EXPECT_EQ(state->webSearchProviders(), providers);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("localData.providerTitle"))->text(), u"Files");
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("localData.providerTemplate"))->text(), u"file:///etc/{query}");
    EXPECT_EQ(find<SettingsLocalDataPage>(QStringLiteral("page.localData"))->formMessage(),
              u"The address must be an http or https web address.");

    // Accepted: trimmed, listed last, selected and named in the header; the
    // form empties.
    type(QStringLiteral("localData.providerTemplate"), QStringLiteral("  https://docs.example/?q={query} "));
    // The title field still holds "Files" from the refused try, so only the address was typed
    // again. The stored template must come out without the blank spaces typed around it.
    add->click();
    ASSERT_EQ(state->webSearchProviders().size(), providers.size() + 1);
    // Copied out of the state because its id is needed below, both to find the provider's row by
    // name and to select it again, and the record itself is removed at the end.
    const WebSearchProvider added = state->webSearchProviders().last();
    EXPECT_EQ(added.title, u"Files");
    EXPECT_EQ(added.searchURLTemplate, u"https://docs.example/?q={query}");
    EXPECT_EQ(state->selectedWebSearchProviderID(), added.id);
    EXPECT_EQ(text(QStringLiteral("localData.selectedProvider")), u"Files");
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("localData.providerTitle"))->text().isEmpty());
    EXPECT_TRUE(find<SettingsLocalDataPage>(QStringLiteral("page.localData"))->formMessage().isEmpty());

    // Rows: built-in ones have no remove button; a click on a row selects
    // it; removing the selected provider falls back to Google.
    EXPECT_EQ(find<QWidget>(QStringLiteral("localData.provider.google"))->findChild<QToolButton *>(QStringLiteral("remove")),
              nullptr);
    // The click goes to the row itself, 5 pixels from its right edge at half height, so selecting
    // must work on the bare part of a row and not just on its title.
    QWidget *row = find<QWidget>(QStringLiteral("localData.provider.youtube"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 5, row->height() / 2));
    EXPECT_EQ(state->selectedWebSearchProviderID(), u"youtube");
    // The click above moved the selection to another provider. It is put back because the fall
    // back to Google can only be seen when the removed provider is the selected one.
    state->setSelectedWebSearchProviderID(added.id);
    find<QWidget>(QStringLiteral("localData.provider.") + added.id)
        ->findChild<QToolButton *>(QStringLiteral("remove"))
        ->click();
    EXPECT_EQ(state->webSearchProviders(), providers);
    EXPECT_EQ(state->selectedWebSearchProviderID(), u"google");
}

TEST_F(SettingsIntegrationPagesTest, TheClipboardLimitAndClearTrayActOnTheState)
{
    // A real file on disk, so that the end of the test can tell apart dropping an entry from the
    // tray and deleting the file it points to.
    const QString held = QDir(QStandardPaths::writableLocation(QStandardPaths::HomeLocation)).filePath(u"held.txt"_qs);
    QFile file(held);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    open().setSelectedPage(Page::localData);
    // The same button is watched throughout: off with an empty tray, on when a file arrives
    // through the state, off again after the click. The open page has to follow the state without
    // being opened anew.
    auto *clear = find<KitButton>(QStringLiteral("localData.clearTray"));
    EXPECT_FALSE(clear->isEnabled());
    state->addFileTrayURLs({QUrl::fromLocalFile(held)});
    ASSERT_EQ(state->fileTrayItems().size(), 1);
    // The item is also selected, so clearing has to empty two collections. A selected id left
    // behind would refer to an item that is no longer in the tray.
    state->toggleFileTraySelection(state->fileTrayItems().first());
    EXPECT_TRUE(clear->isEnabled());
    clear->click();
    EXPECT_TRUE(state->fileTrayItems().isEmpty());
    EXPECT_TRUE(state->selectedFileTrayIDs().isEmpty());
    // Clearing the tray forgets the entry and leaves the user's file alone.
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_FALSE(clear->isEnabled());

    // The segment's name is the limit itself. The click has to reach both the state, as the
    // integer 20, and the preferences, where it is read back as the number 20.0.
    find<KitSegmentedControl>(QStringLiteral("localData.clipboardLimit"))->segment(QStringLiteral("20"))->click();
    EXPECT_EQ(state->clipboardHistoryLimit(), 20);
    EXPECT_EQ(platform.preferences.number(QStringLiteral("clipboardHistoryLimit")), 20.0);
}

// A record on disk that was not loaded is named, with why; it is kept as it
// is. The others have no row.
TEST_F(SettingsIntegrationPagesTest, RecordsThatWereNotLoadedAreNamedWithTheReason)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Amvo";
    ASSERT_TRUE(QDir().mkpath(folder));
    // ASSERT_TRUE returns from the function it stands in, which is this lambda, so a failed open
    // ends one write and not the whole test. The file is flushed and closed when it goes out of
    // scope, before the next step reads it.
    const auto write = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Two brackets around maximumRecordBytes spaces make a file two bytes over the limit. It is
    // still valid JSON, an empty array, so size is the one possible reason for refusing it.
    write(u"links.json"_qs, "[" + QByteArray(LocalStore::maximumRecordBytes, ' ') + "]");
    write(u"pomodoro.json"_qs, "{ not json");
    // A sound record with nothing in it. It loads normally and therefore must not get a row, which
    // is checked after the loop.
    write(u"clipboardItems.json"_qs, "[]");

    open().setSelectedPage(Page::localData);
    // start() comes after the page was opened, so the rows have to show up on a page that is
    // already there. Handling the pending events lets queued updates arrive before the rows are
    // looked up.
    state->start();
    QApplication::processEvents();
    // A row is named after the record's file without its .json ending: links.json is found as
    // localData.kept.links. The title keeps the full file name.
    const struct
    {
        const char *row;
        const char *title;
        const char *detail;
    } kept[] = {
        {"localData.kept.links", "links.json",
         "Not loaded: the file is larger than 16 MB. It is kept as it is, and changes to it are not saved."},
        {"localData.kept.pomodoro", "pomodoro.json",
         "Not loaded: the file is damaged or from a newer version. It is kept as it is, and changes to it are not saved."},
    };
    for (const auto &each : kept) {
        auto *row = find<SettingsStatusRow>(QString::fromLatin1(each.row));
        // find() merely records a failure when nothing matches, so this stops the test before the
        // null pointer is used.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->titleLabel()->text(), QString::fromLatin1(each.title));
        EXPECT_EQ(plain(row->detailLabel()->text()), QString::fromLatin1(each.detail));
    }
    EXPECT_EQ(view->findChild<SettingsStatusRow *>(u"localData.kept.clipboardItems"_qs), nullptr);
    // The size is still the limit plus the two brackets, as written above, so loading neither cut
    // the oversized file nor replaced it with an empty record.
    EXPECT_EQ(QFileInfo(folder + u"/links.json"_qs).size(), LocalStore::maximumRecordBytes + 2);
}

// MARK: Soundscapes

TEST_F(SettingsIntegrationPagesTest, TheStationEditorMovesBetweenAddingAndEditing)
{
    // The form's texts, its message and the id being edited are fields of the settings view, and
    // the editor works on those. The test can therefore fill in the form directly, without opening
    // the page.
    SettingsView &settings = open();
    CustomRadioStationEditor editor(settings, radio());
    EXPECT_FALSE(editor.isEditing());

    // A failed save keeps the fields and the mode and says why, in red.
    struct Refusal
    {
        const char *name;
        const char *address;
        const char *message;
    };
    // Each row breaks one rule: a name of blanks only, a scheme other than HTTP or HTTPS, and an
    // address with the right scheme but no host between its slashes.
    const Refusal refusals[] = {
        {" ", "https://radio.example/live", "Enter a name for the station."},
        {"Radio", "ftp://radio.example/live", "Enter a valid HTTP or HTTPS live stream URL."},
        {"Radio", "https:///live", "Enter a valid HTTP or HTTPS live stream URL."},
    };
    for (const Refusal &refusal : refusals) {
        settings.customRadioName = QString::fromUtf8(refusal.name);
        settings.customRadioStreamURL = QString::fromUtf8(refusal.address);
        editor.save();
        EXPECT_TRUE(settings.customRadioMessageIsError);
        EXPECT_EQ(settings.customRadioMessage, QString::fromUtf8(refusal.message));
        EXPECT_EQ(settings.customRadioName, QString::fromUtf8(refusal.name));
        EXPECT_FALSE(editor.isEditing());
    }
    // Three refusals have passed by now, and none may have left a station in the service.
    EXPECT_TRUE(radio().customStations().isEmpty());

    // Three saves fill the list; the form is gone until one is edited.
    for (const char *name : {"One", "Two", "Three"}) {
        // Both fields are filled each round because a successful save empties the form. The
        // address ends in the station's name, which lets the edit step below tell the stations
        // apart.
        settings.customRadioName = QString::fromUtf8(name);
        settings.customRadioStreamURL = QStringLiteral("https://radio.example/") + QString::fromUtf8(name);
        editor.save();
        EXPECT_FALSE(settings.customRadioMessageIsError);
        EXPECT_EQ(settings.customRadioMessage, u"Custom station saved.");
        EXPECT_TRUE(settings.customRadioName.isEmpty());
    }
    ASSERT_EQ(radio().customStations().size(), 3);
    // With three stations stored the list is full and nothing is being edited, so there is nothing
    // the form could be used for. Editing brings it back even though adding stays impossible.
    EXPECT_FALSE(editor.isFormShown());
    EXPECT_FALSE(editor.canAddStation());

    // A copy, since the list changes below: once the first station is removed, this one moves from
    // index 1 to index 0.
    const QuranRadioStation second = radio().customStations().at(1);
    editor.edit(second);
    EXPECT_TRUE(editor.isFormShown());
    EXPECT_EQ(settings.customRadioName, u"Two");
    EXPECT_EQ(settings.customRadioStreamURL, u"https://radio.example/Two");
    // Starting to edit also clears "Custom station saved.", which the third save left behind.
    EXPECT_TRUE(settings.customRadioMessage.isEmpty());

    // Removing another station leaves the form; removing the edited one
    // empties it.
    editor.remove(radio().customStations().at(0));
    // The edited station is tracked by id, so the shift in the list caused by removing the one
    // before it must not change which station is being edited.
    EXPECT_EQ(settings.editingRadioStationID, second.id);
    EXPECT_EQ(settings.customRadioMessage, u"Custom station removed.");
    editor.remove(second);
    EXPECT_FALSE(editor.isEditing());
    EXPECT_TRUE(settings.customRadioName.isEmpty());

    // An edited station that has gone since.
    settings.editingRadioStationID = QStringLiteral("custom-gone");
    // Name and address are both acceptable here, so the unknown id is the one thing that can make
    // this save fail. It must not turn into adding a new station either.
    settings.customRadioName = QStringLiteral("Gone");
    settings.customRadioStreamURL = QStringLiteral("https://radio.example/gone");
    editor.save();
    EXPECT_EQ(settings.customRadioMessage, u"The radio station is no longer available.");
    EXPECT_TRUE(settings.customRadioMessageIsError);
    // reset() gives up editing without a save and takes the error message away with it.
    editor.reset();
    EXPECT_FALSE(editor.isEditing());
    EXPECT_TRUE(settings.customRadioMessage.isEmpty());
}

// The choice of station is made whenever the view is shown. Hiding and showing it again stands for
// closing and reopening the settings.
TEST_F(SettingsIntegrationPagesTest, OpeningTheSettingsEditsTheSelectedOrFirstCustomStation)
{
    // No custom station: the form stays empty, adding.
    SettingsView &settings = open();
    EXPECT_FALSE(settings.editingRadioStationID.has_value());

    // An empty id asks for a new station. The result is a variant, and std::get throws if it does
    // not hold a station, so a refused save fails the test right here.
    const auto first = std::get<QuranRadioStation>(
        radio().saveCustomStation(std::nullopt, QStringLiteral("One"), QStringLiteral("https://radio.example/1")));
    const auto second = std::get<QuranRadioStation>(
        radio().saveCustomStation(std::nullopt, QStringLiteral("Two"), QStringLiteral("https://radio.example/2")));
    // The built-in station is not a custom one and cannot be edited, so the first custom station
    // is taken instead.
    radio().setSelectedStationID(QuranAudioManager::bahrainStation().id);
    settings.hide();
    settings.show();
    EXPECT_EQ(settings.editingRadioStationID, first.id);
    // A selected custom station wins over the first one, and also over the station that the
    // previous opening had put in the form.
    radio().setSelectedStationID(second.id);
    settings.hide();
    settings.show();
    EXPECT_EQ(settings.editingRadioStationID, second.id);
    EXPECT_EQ(settings.customRadioName, u"Two");
}

TEST_F(SettingsIntegrationPagesTest, TheSoundscapesPageSavesOnReturnAndHidesTheFormAtThree)
{
    open().setSelectedPage(Page::soundscapes);
    EXPECT_EQ(text(QStringLiteral("soundscapes.badge")), u"Ready");
    EXPECT_EQ(::plain(text(QStringLiteral("soundscapes.count"))), u"0 of 3");
    // This button serves the whole test, first for adding and at the end, under another caption,
    // for updating. The page must keep the widget and change its text.
    auto *save = find<KitButton>(QStringLiteral("soundscapes.save"));
    EXPECT_FALSE(save->isEnabled());

    // Return with an incomplete form still asks the service.
    type(QStringLiteral("soundscapes.address"), QStringLiteral("https://radio.example/live"));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("soundscapes.address")), Qt::Key_Return);
    EXPECT_EQ(text(QStringLiteral("soundscapes.message")), u"Enter a name for the station.");
    // The refused save leaves the address in place, so only the missing name has to be added.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("soundscapes.address"))->text(), u"https://radio.example/live");

    // type() replaces the old content, so the address left from the refused try does not mix with
    // the first round's.
    for (int n = 1; n <= 3; ++n) {
        type(QStringLiteral("soundscapes.name"), QStringLiteral("Station %1").arg(n));
        type(QStringLiteral("soundscapes.address"), QStringLiteral("https://radio.example/%1").arg(n));
        // click() does nothing on a disabled button. Stopping here points at the cause, where a
        // wrong count further down would not.
        ASSERT_TRUE(save->isEnabled());
        save->click();
    }
    EXPECT_EQ(::plain(text(QStringLiteral("soundscapes.count"))), u"3 of 3");
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("soundscapes.add"))->isEnabled());
    // isVisibleTo() looks at hidden flags between the widget and the view, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("soundscapes.form"))->isVisibleTo(view.get()));
    // Rows are named by station id, which is taken from the service because the test did not
    // choose it.
    find<QWidget>(QStringLiteral("soundscapes.station.") + radio().customStations().at(2).id)
        ->findChild<QToolButton *>(QStringLiteral("edit"))
        ->click();
    EXPECT_TRUE(find<QWidget>(QStringLiteral("soundscapes.form"))->isVisibleTo(view.get()));
    EXPECT_EQ(save->text(), u"Update Station");
    EXPECT_TRUE(find<QWidget>(QStringLiteral("soundscapes.cancel"))->isVisibleTo(view.get()));

    // The built-in station's switch goes through the radio service.
    find<SettingsToggleRow>(QStringLiteral("soundscapes.bahrain"))->switchButton()->click();
    EXPECT_FALSE(radio().isBahrainStationEnabled());
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("quranBahrainStationEnabled")), false);

    // Loading is not yet playing: the badge stays at "Ready" and changes when sound is actually
    // reported.
    radio().setStatus(QuranPlayerStatus::loading());
    EXPECT_EQ(text(QStringLiteral("soundscapes.badge")), u"Ready");
    radio().setStatus(QuranPlayerStatus::playing());
    EXPECT_EQ(text(QStringLiteral("soundscapes.badge")), u"Playing");
}

// MARK: System Apps

TEST_F(SettingsIntegrationPagesTest, TheDesktopRowChecksTheRealFolderAndEachSettingsButtonOpensItsFolder)
{
    // The first check needs the desktop folder to be absent, so the process's desktop location is
    // deleted with all its contents. The test therefore has to run with a home directory of its
    // own.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir(desktop).removeRecursively();
    const QString calendars = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/calendars";
    platform.eventStore.folder = calendars; // not made yet
    open().setSelectedPage(Page::appleApps);
    // The status line has no message to show yet; the first check below makes it appear.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("systemApps.status"))->isVisibleTo(view.get()));
    EXPECT_EQ(::plain(find<SettingsStatusRow>(QStringLiteral("systemApps.calendarCount"))->detailLabel()->text()),
              u"0 events this week");

    auto *desktopRow = find<PermissionActionRow>(QStringLiteral("systemApps.access.desktop"));
    EXPECT_EQ(desktopRow->requestButton()->text(), u"Check");
    // Every press looks at the disk again. The first finds no folder; after mkpath() the same
    // button reports that access is ready, so no earlier answer may be remembered.
    desktopRow->requestButton()->click();
    EXPECT_EQ(state->systemAccessStatusMessage(), u"Desktop folder was not found.");
    EXPECT_TRUE(find<QWidget>(QStringLiteral("systemApps.status"))->isVisibleTo(view.get()));
    ASSERT_TRUE(QDir().mkpath(desktop));
    desktopRow->requestButton()->click();
    EXPECT_EQ(state->systemAccessStatusMessage(), u"Desktop access is ready.");

    // A missing calendars folder is shown from its parent.
    platform.urlOpener.opened.clear();
    // Calendar and reminders share the one folder, so its parent is expected twice, in the order
    // of the clicks. The desktop folder exists by now and is opened itself.
    for (const char *name : {"calendar", "reminders", "desktop"})
        find<PermissionActionRow>(QStringLiteral("systemApps.access.") + QString::fromUtf8(name))
            ->settingsButton()
            ->click();
    EXPECT_EQ(platform.urlOpener.opened,
              (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(calendars).absolutePath()),
                           QUrl::fromLocalFile(QFileInfo(calendars).absolutePath()), QUrl::fromLocalFile(desktop)}));
}

// MARK: Wallpapers and Updates

TEST_F(SettingsIntegrationPagesTest, TheWallpapersPageFollowsTheSource)
{
    open().setSelectedPage(Page::wallpapers);
    // Web is the source at the start, so a button for going back to it would have no use and stays
    // hidden.
    EXPECT_EQ(text(QStringLiteral("wallpapers.badge")), u"WEB");
    EXPECT_FALSE(find<QWidget>(QStringLiteral("wallpapers.useWeb"))->isVisibleTo(view.get()));
    EXPECT_EQ(text(QStringLiteral("wallpapers.status")), u"Web wallpapers stay cached locally so the app stays light.");
    // Only the state is changed here. The open page has to notice and update its badge, button and
    // status text by itself.
    state->setWallpaperLocalFolderName(QStringLiteral("Photos"));
    EXPECT_EQ(text(QStringLiteral("wallpapers.badge")), u"LOCAL");
    EXPECT_TRUE(find<QWidget>(QStringLiteral("wallpapers.useWeb"))->isVisibleTo(view.get()));
    EXPECT_EQ(::plain(text(QStringLiteral("wallpapers.status"))), u"Using local folder: Photos");
    // A running load blocks another refresh, while picking a folder stays possible, so the user is
    // not held up by a slow download.
    state->setIsLoadingWallpaper(true);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("wallpapers.refresh"))->isEnabled());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("wallpapers.chooseFolder"))->isEnabled());
    find<SettingsToggleRow>(QStringLiteral("wallpapers.allDisplays"))->switchButton()->click();
    EXPECT_TRUE(state->wallpaperApplyToAllDisplays());
}

// An updater without network or disk: its answers are plain public fields that a test sets to pose
// any situation, and it counts requests to check or install instead of carrying them out.
class RecordingUpdater final : public Updater
{
public:
    void checkForUpdates() override { ++checks; }
    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return automaticChecks; }
    void setAutomaticallyChecksForUpdates(bool on) override { automaticChecks = on; }
    bool automaticallyDownloadsUpdates() const override { return automaticDownloads; }
    void setAutomaticallyDownloadsUpdates(bool on) override { automaticDownloads = on; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return last; }
    UpdateStatus status() const override { return current; }
    void installUpdate() override { ++installs; }

    int checks = 0;
    int installs = 0;
    UpdateStatus current;
    bool canCheck = true;
    bool automaticChecks = true;
    bool automaticDownloads = true;
    std::optional<QDateTime> last;
};

// The fixture's controller is built without a configuration, which is the case of a build with no
// update feed.
TEST_F(SettingsIntegrationPagesTest, WithoutAnUpdateFeedEveryUpdateControlIsOffAndDisabled)
{
    open().setSelectedPage(Page::updates);
    // Everything below holds just for an unconfigured controller, so the test ends here if that no
    // longer applies.
    ASSERT_FALSE(updates.isConfigured());
    EXPECT_EQ(text(QStringLiteral("updates.status")), u"Update service unavailable");
    EXPECT_EQ(text(QStringLiteral("updates.detail")), u"The update feed has not been configured.");
    EXPECT_FALSE(find<QWidget>(QStringLiteral("updates.checkNow"))->isEnabled());
    for (const char *name : {"updates.automaticChecks", "updates.automaticDownloads"}) {
        auto *row = find<SettingsToggleRow>(QString::fromUtf8(name));
        // Off and disabled are checked apart: a switch that was greyed out but still on would
        // claim that updates are being looked for.
        EXPECT_FALSE(row->isChecked()) << name;
        EXPECT_FALSE(row->isEnabled()) << name;
    }
}

TEST(SettingsUpdatesRules, AConfiguredUpdaterDrivesTheStatusAndTheSwitches)
{
    // Ownership passes to the controller when the factory wraps this pointer. The test keeps using
    // it to change the answers, which is valid as long as the controller lives. The factory may
    // run only once, as a second call would create a second owner.
    auto *updater = new RecordingUpdater;
    TovikUpdateController configured(TovikUpdateConfiguration{QUrl(QStringLiteral("https://updates.example/feed")),
                                                              QStringLiteral("key")},
                                      [updater](const TovikUpdateConfiguration &) { return std::unique_ptr<Updater>(updater); });
    ASSERT_TRUE(configured.isConfigured());
    EXPECT_EQ(SettingsUpdatesPage::statusTitle(configured), u"Update service configured");
    EXPECT_EQ(SettingsUpdatesPage::lastUpdateCheckDetail(configured), u"No update check has been completed yet.");
    // The date is written in the default locale's form, so it is fixed before the text is
    // compared. The check stops after the date and leaves the form of the time open.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    updater->last = QDateTime(QDate(2026, 5, 12), QTime(9, 41));
    EXPECT_TRUE(::plain(SettingsUpdatesPage::lastUpdateCheckDetail(configured)).startsWith(u"Last check attempted May 12, 2026"));

    // What a check found, as the offer row shows it.
    EXPECT_TRUE(SettingsUpdatesPage::offerTitle(configured).isEmpty());
    // From here the phase and its details are set directly on the updater. The page's static
    // functions read them through the controller on each call, so no signal or view is involved.
    updater->current.phase = UpdateStatus::Phase::upToDate;
    EXPECT_EQ(SettingsUpdatesPage::offerTitle(configured), u"Amvo is up to date.");
    // 500000 of 2000000 bytes is 25%. The size is counted in units of 1048576 bytes: 2000000 /
    // 1048576 is about 1.907, shown as 1.9 MB.
    updater->current = {UpdateStatus::Phase::downloading, UpdateStatus::Offer{QStringLiteral("1.4"), {}, 2000000}, 500000, {}};
    EXPECT_EQ(::plain(SettingsUpdatesPage::offerTitle(configured)), u"Amvo 1.4 is available");
    EXPECT_EQ(::plain(SettingsUpdatesPage::offerDetail(configured)), u"Downloading… 25% of 1.9 MB");
    // The offer and the byte counts stay set, so the failure text has to take the place of the
    // progress text because of the phase alone.
    updater->current.phase = UpdateStatus::Phase::failed;
    updater->current.failure = QStringLiteral("The downloaded update was not signed by Amvo and was deleted.");
    EXPECT_EQ(SettingsUpdatesPage::offerDetail(configured), updater->current.failure);
}

} // namespace
