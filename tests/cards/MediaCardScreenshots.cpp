// Renders the Reminders and Soundscapes cards on the real state with fake
// ports (fixed time, no desktop services) in English and Arabic, light and
// dark, into the folder given as the first argument. Run offscreen by
// scripts/card-screenshots.
#include "DocScreenshot.h"
#include "cards/soundscapes/NowPlayingCard.h"
#include "cards/reminders/RemindersCard.h"
#include "cards/soundscapes/SoundscapeDisclosure.h"
#include "services/QuranAudioManager.h"
#include "services/SoundscapeAudioManager.h"

#include "FakePlatform.h"
#include "TempHome.h"
#include "state/AppState.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>

namespace {

// In logical pixels. onDesktop uses it both to ask the card for its height and to resize it, so
// the measured height belongs to the width that is shown.
constexpr int cardWidth = 300;

struct Look
{
    const char *language; // "english" or "arabic"
    const char *mode;     // "light" or "dark"
};

// Lays the widget out at cardWidth, grabs it and paints it over a gradient with 16 logical pixels
// around it. At a pixel ratio of 2, a card of 300 x 200 is grabbed as 600 x 400 and gives an image
// of 664 x 464 pixels.
QImage onDesktop(QWidget &widget, bool dark)
{
    // heightForWidth answers -1 for a widget whose height does not depend on its width; the size
    // hint stands in then.
    const auto height = [&] {
        const int forWidth = widget.heightForWidth(cardWidth);
        return forWidth > 0 ? forWidth : widget.sizeHint().height();
    };
    widget.resize(cardWidth, height());
    widget.show();
    QApplication::processEvents();
    // Measured a second time because showing the widget and handling its events can polish styles
    // and settle layouts, which may change the height it wants.
    widget.resize(cardWidth, height());
    QApplication::processEvents();
    const QPixmap card = widget.grab();
    const int margin = 16;
    // card.size() counts device pixels while margin is logical, so only the margin is scaled here.
    QImage image(card.size() + QSize(2 * margin, 2 * margin) * card.devicePixelRatio(),
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter begins, so that everything painted below is in logical coordinates.
    image.setDevicePixelRatio(card.devicePixelRatio());
    QPainter painter(&image);
    // The gradient ends at the card's height, 32 short of the image's; the rows below that keep
    // the end colour.
    QLinearGradient desktop(0, 0, 0, widget.height());
    desktop.setColorAt(0, dark ? QColor(0x1d, 0x22, 0x2b) : QColor(0xd9, 0xdf, 0xe8));
    desktop.setColorAt(1, dark ? QColor(0x12, 0x15, 0x1b) : QColor(0xc4, 0xcc, 0xd8));
    // Covers the margins too, since a new QImage holds undefined pixels until they are painted.
    painter.fillRect(QRectF(0, 0, widget.width() + 2 * margin, widget.height() + 2 * margin), desktop);
    painter.drawPixmap(margin, margin, card);
    painter.end();
    return image;
}

QJsonObject settings(const Look &look)
{
    return QJsonObject{{QStringLiteral("appLanguage"), QString::fromLatin1(look.language)},
                       {QStringLiteral("tovikAppearanceMode"), QString::fromLatin1(look.mode)}};
}

// Without a due date the reminder stays undated. With time false the date still carries a clock
// time, and includesTime alone marks it as a whole day.
ReminderItem reminder(const QString &id, const QString &title, std::optional<QDateTime> due, bool time = false)
{
    ReminderItem item;
    item.id = id;
    item.title = title;
    item.dueDate = std::move(due);
    item.includesTime = time;
    return item;
}

// Builds a fresh platform and state for one look and hands both to render. The platform and the
// records folder are declared before the state, so they outlive it. The layout direction is
// application-wide and is put back at the end; the locale stays as set.
void withLook(const Look &look, const std::function<void(FakePlatform &, AppState &)> &render)
{
    FakePlatform platform(settings(look));
    // Local time. Due dates are counted from this moment, so the pictures do not depend on the day
    // they are made.
    platform.clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
    QTemporaryDir records;
    // Wrapped in a QByteArray to compare the text; two bare char pointers would compare addresses.
    const bool arabic = QByteArray(look.language) == "arabic";
    QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // Dates as a US desktop writes them, whatever the interface language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppState state(platform.ports(), records.path());
    render(platform, state);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// The "reminders" card in Arabic and dark gives "reminders-ar-dark.png"; any language but "arabic"
// counts as "en".
QString name(const char *card, const Look &look)
{
    return QStringLiteral("%1-%2-%3.png")
        .arg(QString::fromLatin1(card), QByteArray(look.language) == "arabic" ? QStringLiteral("ar") : QStringLiteral("en"),
             QString::fromLatin1(look.mode));
}

void reminders(const QString &folder, const Look &look)
{
    withLook(look, [&](FakePlatform &platform, AppState &state) {
        const QDateTime now = platform.clock.now();
        // From 09:30 on 4 March, this is due at 10:30, the groceries on the same day without a
        // time, and the report at 09:30 on 5 March.
        ReminderItem call = reminder(QStringLiteral("1"), QStringLiteral("Call the dentist"), now.addSecs(3600), true);
        call.priority = 1;
        ReminderItem groceries = reminder(QStringLiteral("2"), QStringLiteral("Groceries for the weekend"),
                                          now.addSecs(5 * 3600));
        groceries.notes = QStringLiteral("Oat milk, lemons, coffee beans and bread from the corner bakery");
        groceries.isFlagged = true;
        ReminderItem report = reminder(QStringLiteral("3"), QStringLiteral("Send the quarterly report"),
                                       now.addDays(1), true);
        report.url = QUrl(QStringLiteral("https://example.org/report"));
        report.priority = 5;
        state.setRemindersConnection(RemindersConnectionState::ready());
        state.setReminders({call, groceries, report,
                            reminder(QStringLiteral("4"), QStringLiteral("Water the plants"), std::nullopt)});
        // Written before the card is built, so the card starts out with this filter.
        platform.preferences.setValue(QStringLiteral("tovikReminderFilter"), QStringLiteral("upcoming"));
        RemindersCard card(state);
        card.composerAction();
        DocScreenshot::save(onDesktop(card, QByteArray(look.mode) == "dark"), folder + u'/' + name("reminders", look));
    });
}

void soundscapes(const QString &folder, const Look &look)
{
    withLook(look, [&](FakePlatform &platform, AppState &state) {
        // The sections open in one step, as the picture shows them at rest.
        platform.appearance.setPrefersReducedMotion(true);
        NowPlayingItem item;
        item.title = QStringLiteral("Clair de Lune");
        item.artist = QStringLiteral("Claude Debussy");
        item.source = QStringLiteral("Spotify");
        item.isPlaying = true;
        state.setNowPlaying(item);
        SoundscapeAudioManager &ambient = state.soundscapeAudioManager();
        // first() needs at least one mix in the list. The pause comes after the mix is applied, so
        // the card is built with a mix chosen but not playing.
        ambient.applyMix(ambient.mixes().first());
        ambient.pause();
        NowPlayingCard card(state);
        // The search goes through all levels of children, so nested sections open too, before the
        // card is measured.
        for (SoundscapeDisclosure *section : card.findChildren<SoundscapeDisclosure *>())
            section->setExpanded(true);
        DocScreenshot::save(onDesktop(card, QByteArray(look.mode) == "dark"), folder + u'/' + name("soundscapes", look));
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Declared before the application, so it is in place when Qt starts and goes only after the
    // application has been destroyed.
    TempHome home;
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // Four looks and two cards make eight pictures, with a state of its own for each.
    for (const Look &look : {Look{"english", "light"}, Look{"english", "dark"}, Look{"arabic", "light"},
                             Look{"arabic", "dark"}}) {
        reminders(folder, look);
        soundscapes(folder, look);
    }
    return 0;
}
