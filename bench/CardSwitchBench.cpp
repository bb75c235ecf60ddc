// How long a card switch takes: from the panel being told to show another
// module to the new card laid out and painted in full once, with a day's
// worth of data in every module. The swap's fade is measured apart: each
// of its frames draws the panel's glass and both cards through their
// opacity, and has to fit in a display frame.
#include "cards/ModuleCards.h"
#include "rail/ModuleDetailPanel.h"
#include "state/AppState.h"

#include "FakePlatform.h"
#include "TempHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Hands each kind of data to the state through its setter, with times counted from `now`, so the
// cards get the same amount of content on every run.
void fillWithADay(AppState &state, const QDateTime &now)
{
    QList<CalendarEvent> events;
    for (int index = 0; index < 14; ++index) {
        CalendarEvent event;
        event.id = QStringLiteral("event-%1").arg(index);
        event.title = QStringLiteral("Planning meeting number %1 with the design group").arg(index);
        // Starts run from three hours before `now` to ten after it: events 0 to 2 are already
        // over, event 3 begins exactly at `now`, and event 13 is the last.
        event.startDate = now.addSecs(3600 * (index - 3));
        event.endDate = event.startDate.addSecs(1800);
        // Rows differ in height and content: events 0, 3, 6, 9 and 12 get a place, 0, 4, 8 and 12
        // a meeting link, so 0 and 12 carry both.
        if (index % 3 == 0)
            event.location = QStringLiteral("Room %1, second floor").arg(index);
        if (index % 4 == 0)
            event.meetingURL = QUrl(QStringLiteral("https://meet.example.org/abc-%1").arg(index));
        event.attendeeInitials = {QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")};
        events.append(event);
    }
    state.setCalendarEvents(events);

    QList<ReminderItem> reminders;
    for (int index = 0; index < 12; ++index) {
        ReminderItem item;
        item.id = QStringLiteral("reminder-%1").arg(index);
        item.title = QStringLiteral("Call the office about the invoice %1").arg(index);
        // Due half an hour apart, from `now` to five and a half hours later; the even ones keep
        // their time of day, and 0, 5 and 10 are flagged.
        item.dueDate = now.addSecs(1800 * index);
        item.includesTime = index % 2 == 0;
        item.isFlagged = index % 5 == 0;
        reminders.append(item);
    }
    state.setReminders(reminders);

    QList<SavedLink> links;
    for (int index = 0; index < 20; ++index)
        links.append(SavedLink{QUuid::createUuid(), QStringLiteral("Reading list entry %1").arg(index),
                               QStringLiteral("https://example.org/articles/%1").arg(index), now.addSecs(-600 * index),
                               index < 4});
    state.setLinks(links);

    QList<ClipboardItem> clips;
    for (int index = 0; index < 40; ++index)
        clips.append(ClipboardItem{QUuid::createUuid(), ClipboardItemKind::text, QStringLiteral("Copied text %1").arg(index),
                                   QStringLiteral("Some copied text that is a little longer, number %1").arg(index),
                                   now.addSecs(-index * 60), std::nullopt, std::nullopt});
    state.setClipboardItems(clips);

    PrayerDay day;
    day.dateID = now.toString(QStringLiteral("yyyy-MM-dd"));
    day.city = QStringLiteral("Istanbul");
    const PrayerName names[] = {PrayerName::fajr, PrayerName::sunrise, PrayerName::dhuhr,
                                PrayerName::asr, PrayerName::maghrib, PrayerName::isha};
    int hour = 5;
    // The comma keeps the step inside the loop body, after the hour has been read: 5:30, 8:30,
    // 11:30 and so on to 20:30.
    for (PrayerName name : names)
        day.times.append(PrayerTime{name, QDateTime(now.date(), QTime(hour, 30), QTimeZone::utc()), true}), hour += 3;
    state.setPrayerDay(day);

    QList<AppleNoteItem> notes;
    for (int index = 0; index < 16; ++index)
        notes.append(AppleNoteItem{QStringLiteral("note-%1").arg(index), QStringLiteral("Meeting notes %1").arg(index),
                                   QStringLiteral("What we agreed on and what is left to do for the next round"),
                                   QStringLiteral("Yesterday"), now.addSecs(-86400)});
    state.setAppleNotes(notes);

    state.setTodayWeather(TodayWeather{QStringLiteral("Istanbul"), 17.5, 2, now});
    NowPlayingItem playing = NowPlayingItem::idle(false);
    state.setNowPlaying(playing);
}

} // namespace

int main(int argc, char **argv)
{
    TempHome home;
    QApplication application(argc, argv);
    ModuleCards::install();
    FakePlatform platform;
    // Declared after the platform whose ports it takes, so it is destroyed before it; the window
    // below in turn goes before the state its panel refers to.
    AppState state(platform.ports());
    state.start();
    fillWithADay(state, platform.clock.now());

    QWidget window;
    window.resize(420, 760);
    auto *panel = new ModuleDetailPanel(state, RailModule::today, &window);
    panel->setGeometry(window.rect());
    window.show();
    // Delivers the events of the first show now, so that they don't count towards the first
    // switch.
    QApplication::processEvents();

    // The image is sized in device pixels, and the ratio set on it lets the panel paint in its own
    // coordinates: at a ratio of 2, 420 by 760 becomes 840 by 1520.
    QImage frame(panel->size() * window.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(window.devicePixelRatio());
    const QList<RailModule> modules = state.visibleRailModules();
    QImage whole = frame;
    std::map<RailModule, std::vector<double>> times;
    std::vector<double> swapFrames;
    const int rounds = 8;
    for (int round = 0; round < rounds + 1; ++round) {
        for (RailModule module : modules) {
            // Setting the module already shown would be no switch, and its near-zero time would
            // pull the median down.
            if (module == panel->module())
                continue;
            QElapsedTimer timer;
            timer.start();
            panel->setModule(module);
            // Only the posted layout requests are delivered here: the card needs its final
            // geometry before it is painted, while other events would add unrelated work to the
            // time.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            frame.fill(Qt::transparent);
            panel->content()->render(&frame);
            const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
            // The first round pays for fonts and first uses; not kept.
            if (round > 0)
                times[module].push_back(milliseconds);
            // The swap's frames, drawn as the animation's timer asks for
            // them until it ends and the old card goes.
            QElapsedTimer swap;
            swap.start();
            // Runs past the 180 ms in which frames are kept, so the swap can finish before the
            // next switch. Frames are drawn back to back, so their number depends on the machine's
            // speed.
            while (swap.elapsed() < 250) {
                QApplication::processEvents(QEventLoop::AllEvents, 5);
                QElapsedTimer paint;
                paint.start();
                whole.fill(Qt::transparent);
                panel->render(&whole);
                // The elapsed time is read after the paint, so a frame begun at 175 ms and done at
                // 185 is left out.
                if (round > 0 && swap.elapsed() <= 180)
                    swapFrames.push_back(double(paint.nsecsElapsed()) / 1e6);
            }
            // Whatever the clock's step sets off is handled here, outside both timings.
            platform.clock.advanceSeconds(1);
            QApplication::processEvents();
        }
    }

    std::printf("card switch to the first full paint (ms), %d rounds:\n", rounds);
    double worst = 0;
    for (RailModule module : modules) {
        std::vector<double> &samples = times[module];
        // The lookup above creates an empty entry for a module that was never timed, and an empty
        // one has no median or last element.
        if (samples.empty())
            continue;
        std::sort(samples.begin(), samples.end());
        // With eight samples this is index 4, the upper of the two middle values.
        const double median = samples[samples.size() / 2];
        worst = std::max(worst, samples.back());
        std::printf("  %-12s median %6.2f  max %6.2f\n", qPrintable(rawValue(module)), median, samples.back());
    }
    std::printf("  worst of all: %.2f ms\n", worst);
    std::sort(swapFrames.begin(), swapFrames.end());
    // With 200 frames the median is at index 100 and the p95 at 190; for one or more frames both
    // stay below the size.
    if (!swapFrames.empty())
        std::printf("a frame of the swap (ms), %zu frames: median %.2f  p95 %.2f  max %.2f\n", swapFrames.size(),
                    swapFrames[swapFrames.size() / 2], swapFrames[swapFrames.size() * 95 / 100], swapFrames.back());
    // The times are only printed: slow ones don't change the exit code.
    return 0;
}
