// Renders the tool cards (Focus, Keep Awake, Wallpapers, File Tray, Links)
// on the real state with fake ports, in English and Arabic, light and dark,
// into the folder given as the first argument. Run offscreen by
// scripts/card-screenshots.
#include "DocScreenshot.h"
#include "cards/ModuleCards.h"
#include "core/RailLayout.h"
#include "core/WorkerPool.h"
#include "services/KeepAwakeManager.h"
#include "state/AppState.h"

#include "FakePlatform.h"
#include "TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QLayout>
#include <QPainter>
#include <QWidget>
#include <QTemporaryDir>

#include <functional>

namespace {

// What a card needs on screen besides the state's defaults.
using Setup = std::function<void(AppState &, FakePlatform &, const QString &files)>;

// The card over the detail panel's glass colour.
QImage onPanel(QWidget &card, bool dark)
{
    // The width is fixed and the height follows from it, since wrapped text needs a different
    // height at each width. The card is shown at a token height first so that polishing and the
    // first layout happen before anything is measured.
    card.resize(282, 10);
    card.show();
    QApplication::processEvents();
    // heightForWidth is -1 for a widget whose height does not depend on its width; the size hint
    // stands in then.
    card.resize(282, card.heightForWidth(282) > 0 ? card.heightForWidth(282) : card.sizeHint().height());
    // Activating the layout applies pending changes at once instead of at the next layout event,
    // so the total height read next is current. The card must have a layout, as it is used here
    // without a check.
    card.layout()->activate();
    card.resize(282, card.layout()->totalHeightForWidth(282));
    QApplication::processEvents();
    const QPixmap pixels = card.grab();
    const int margin = 18;
    // The grabbed pixmap is measured in device pixels and the margin in logical ones, so the
    // margin is scaled. At a ratio of 2 a card 282 wide gives 564 pixels, plus 72 for both
    // margins, 636 in all.
    QImage image(pixels.size() + QSize(2 * margin, 2 * margin) * pixels.devicePixelRatio(),
                 QImage::Format_ARGB32_Premultiplied);
    // Set before painting starts, so the painter works in logical units and the card lands 18
    // units in at any ratio. The fill below uses the device size, which at higher ratios reaches
    // past the edge and is clipped.
    image.setDevicePixelRatio(pixels.devicePixelRatio());
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, image.width(), image.height()), dark ? QColor(0x23, 0x27, 0x2e) : QColor(0xe9, 0xec, 0xf1));
    painter.drawPixmap(margin, margin, pixels);
    painter.end();
    return image;
}

// Writes up to four pictures of one module, one for each pairing of language and appearance.
// Platform, state and folders are made anew for each picture, so nothing a setup changes carries
// over into the next one. An empty setup leaves the state at its defaults, and a module without a
// card is passed over.
void shoot(const QString &folder, const QString &name, RailModule module, const Setup &setup)
{
    for (const bool arabic : {false, true}) {
        for (const bool dark : {false, true}) {
            // Language and appearance are handed over as stored preferences before the state
            // exists, so the state starts out with them rather than being switched afterwards.
            FakePlatform platform(QJsonObject{
                {QStringLiteral("appLanguage"), arabic ? QStringLiteral("arabic") : QStringLiteral("english")},
                {QStringLiteral("tovikAppearanceMode"), dark ? QStringLiteral("dark") : QStringLiteral("light")}});
            // One folder for the state's records and one for files a setup writes. Both are
            // declared before the state and the card, so they are removed only after those two are
            // gone.
            QTemporaryDir records;
            QTemporaryDir files;
            AppState state(platform.ports(), records.path());
            // This is a setting of the whole application, not of the card, so it is made before
            // the card is created and put back to left to right after the loops.
            QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            if (setup)
                setup(state, platform, files.path());
            // Created without a parent, so this pointer is the sole owner and the card is deleted
            // before the state it was built on.
            std::unique_ptr<QWidget> card(ModuleCards::create(module, state, nullptr));
            if (!card)
                continue;
            // Pictures are decoded off the main thread; let them arrive.
            card->resize(282, 600);
            card->show();
            // Events and pool waits take turns because a finished decode may need the event loop
            // to reach the card, and handling it may start more work. An idle pool returns at
            // once; busy ones cost at most 100 ms a round, about two seconds in all.
            for (int i = 0; i < 20; ++i) {
                QApplication::processEvents();
                QThreadPool::globalInstance()->waitForDone(50);
                WorkerPool::shared().waitForDone(50);
            }
            // Delivers whatever finished during the last round's waits.
            QApplication::processEvents();
            // For example focus-ar-dark.png inside the folder. All four values go into one arg()
            // call, so a percent sign in the folder's path is not taken for a placeholder.
            const QString path = QStringLiteral("%1/%2-%3-%4.png")
                                     .arg(folder, name, arabic ? QStringLiteral("ar") : QStringLiteral("en"),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light"));
            DocScreenshot::save(onPanel(*card, dark), path);
        }
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// A session begun 565 seconds before the fake present, so the picture shows one under way rather
// than at its first second. The record is changed as a copy and reaches the card only through
// setPomodoro.
void focus(AppState &state, FakePlatform &platform, const QString &)
{
    PomodoroState record = state.pomodoro();
    record.start(platform.clock.now().addSecs(-9 * 60 - 25));
    record.reconcileAfterLaunch(platform.clock.now());
    state.setPomodoro(record);
}

// The clock moves on after the start, not before it: 1234 of the 7200 seconds are used up, which
// leaves 1 h 39 min 26 s on the session.
void keepAwake(AppState &state, FakePlatform &platform, const QString &)
{
    platform.powerSources.setBattery(true, 57);
    state.keepAwakeManager().start(2 * 3600);
    platform.clock.advance(std::chrono::seconds(1234));
}

// The age in minutes becomes the date added, counted back from the time passed in. Every link made
// here is a favourite with a fresh id.
SavedLink link(const QString &title, const QString &url, int minutesAgo, const QDateTime &now)
{
    SavedLink each;
    each.id = QUuid::createUuid();
    each.title = title;
    each.url = url;
    each.dateAdded = now.addSecs(-60 * minutesAgo);
    each.isFavorite = true;
    return each;
}

void links(AppState &state, FakePlatform &platform, const QString &)
{
    const QDateTime now = platform.clock.now();
    // Three of the six have no title, so the picture also shows how the card names a link by its
    // address. The ages run from one to six minutes, newest first, so the order is the same by
    // date as in the list.
    state.setLinks({link(QString(), QStringLiteral("https://github.com/"), 1, now),
                    link(QStringLiteral("YouTube"), QStringLiteral("https://www.youtube.com/"), 2, now),
                    link(QString(), QStringLiteral("https://x.com/"), 3, now),
                    link(QStringLiteral("Team wiki"), QStringLiteral("https://wiki.example.org/"), 4, now),
                    link(QStringLiteral("Figma"), QStringLiteral("https://figma.com/files"), 5, now),
                    link(QString(), QStringLiteral("https://docs.example.com/"), 6, now)});
}

// A picture of a few soft bands, as a wallpaper would be.
QString writePicture(const QString &folder, const QString &name, const QColor &top, const QColor &bottom)
{
    // Both ellipses have their centres below the bottom edge at 1000, so only their tops show,
    // from about 730 and 780 down, like two hills.
    QImage image(1600, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 1000);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 30, 40, 140));
    painter.drawEllipse(QPointF(1200, 1150), 900, 420);
    painter.setBrush(QColor(10, 20, 30, 180));
    painter.drawEllipse(QPointF(300, 1200), 800, 420);
    // Painting ends before the image is saved. The file format is chosen from the suffix in the
    // name.
    painter.end();
    const QString path = folder + u'/' + name;
    image.save(path);
    return path;
}

// Fills in by hand what a folder scan would have produced. The previews are real files in the
// temporary folder, so the card decodes them as usual and needs no network.
void wallpapers(AppState &state, FakePlatform &, const QString &files)
{
    QList<WallpaperCandidate> items;
    for (int i = 0; i < 3; ++i) {
        WallpaperCandidate candidate;
        candidate.id = QString::number(i);
        candidate.title = QStringLiteral("Evening ridge %1").arg(i + 1);
        candidate.source = WallpaperSource::localFolder;
        candidate.previewURL = QUrl::fromLocalFile(
            writePicture(files, QStringLiteral("ridge-%1.png").arg(i), QColor(240, 160, 110), QColor(90, 110, 170)));
        items.append(candidate);
    }
    state.setWallpaperLocalFolderName(QStringLiteral("Wallpapers"));
    state.setWallpaperItems(items);
    // The current picture is one of the listed items, and there is more than one item, which is
    // what keeps the step buttons enabled.
    state.setWallpaperCandidate(items.first());
    state.setWallpaperStatusMessage(QStringLiteral("3 local images"));
    state.setWallpaperStatusTint(StatusTint::success);
}

void fileTray(AppState &state, FakePlatform &platform, const QString &files)
{
    // A real picture, used twice: as the first tray file and as the copied image further down.
    const QString photo = writePicture(files, QStringLiteral("Beach.png"), QColor(120, 200, 240), QColor(240, 220, 170));
    QFile notes(files + QStringLiteral("/Meeting notes.txt"));
    notes.open(QIODevice::WriteOnly);
    notes.write("Agenda\n");
    notes.close();
    QFile report(files + QStringLiteral("/Report.pdf"));
    report.open(QIODevice::WriteOnly);
    // Just a header line, enough for a file that exists on disk with the right suffix.
    report.write("%PDF-1.4\n");
    report.close();
    QList<FileTrayItem> tray;
    for (const QString &path : {photo, notes.fileName(), report.fileName()}) {
        FileTrayItem item;
        item.id = QUuid::createUuid();
        item.url = QUrl::fromLocalFile(path);
        item.dateAdded = platform.clock.now();
        tray.append(item);
    }
    state.setFileTrayItems(tray);
    // The selection is held by id, so it is set from the item already in the tray; this marks the
    // photo.
    state.setSelectedFileTrayIDs({tray.first().id});

    QList<ClipboardItem> copies;
    ClipboardItem copiedLink;
    copiedLink.id = QUuid::createUuid();
    copiedLink.kind = ClipboardItemKind::link;
    copiedLink.title = QStringLiteral("github.com");
    copiedLink.value = QStringLiteral("https://github.com/");
    copiedLink.dateAdded = platform.clock.now();
    // Copied from the link to share its date. The id is copied too and has to be replaced, or two
    // entries would have the same one.
    ClipboardItem copiedText = copiedLink;
    copiedText.id = QUuid::createUuid();
    copiedText.kind = ClipboardItemKind::text;
    copiedText.title = QStringLiteral("Pick up the parcel before six");
    copiedText.value = copiedText.title;
    ClipboardItem copiedImage = copiedLink;
    copiedImage.id = QUuid::createUuid();
    copiedImage.kind = ClipboardItemKind::image;
    copiedImage.title = QStringLiteral("Screenshot");
    copiedImage.value = photo;
    copiedImage.filePath = photo;
    copies = {copiedImage, copiedLink, copiedText};
    state.setClipboardItems(copies);
}

} // namespace

int main(int argc, char **argv)
{
    // Made before the application and therefore destroyed after it, so the temporary home covers
    // the whole life of Qt's own objects.
    TempHome home;
    QApplication application(argc, argv);
    ModuleCards::install();
    // A fixed scale keeps the pictures the same size from one run to the next.
    RailLayout::setScaleFactor(1.0);
    // Arguments arrive in the system's local encoding, hence the conversion. Without one the
    // pictures go to docs/cards under the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/cards");
    QDir().mkpath(folder);
    shoot(folder, QStringLiteral("focus"), RailModule::focus, focus);
    shoot(folder, QStringLiteral("keep-awake"), RailModule::keepAwake, keepAwake);
    shoot(folder, QStringLiteral("links"), RailModule::links, links);
    shoot(folder, QStringLiteral("wallpapers"), RailModule::wallpapers, wallpapers);
    shoot(folder, QStringLiteral("file-tray"), RailModule::fileTray, fileTray);
    return 0;
}
