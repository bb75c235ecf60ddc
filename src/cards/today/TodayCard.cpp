/*
 * Builds the card's labels and tiles once, then fills them from AppState in refresh(), which runs
 * at the end of construction and again on each AppState::changed. Every widget must exist before
 * that first refresh(), since it writes to them without null checks. Each pass reads the clock
 * once and hands that moment to the static helpers, which turn state into symbols, texts and lists
 * without touching a member. The reminder rows are a fixed pool shown or hidden by index; only the
 * meeting link button comes and goes with the data.
 */
#include "cards/today/TodayCard.h"

#include "kit/KitBox.h"
#include "kit/KitButton.h"
#include "cards/CardSymbol.h"
#include "kit/KitText.h"
#include "cards/today/GlassTilePanel.h"
#include "core/LocaleDates.h"
#include "cards/PrayerCountdown.h"
#include "cards/today/TodaySummaryTile.h"
#include "cards/today/TodayVisuals.h"
#include "theme/TovikFontLoader.h"
#include "core/L10n.h"
#include "core/LocaleNumbers.h"
#include "base/Clock.h"
#include "platform/UrlOpener.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Caps the rows, not the count: with 5 reminders due, three rows show and the header still says 5.
constexpr int shownReminderLimit = 3;

// The English text serves as both the localisation key and the fallback, so changing its wording
// here also changes the key.
QString text(const QString &english)
{
    return L10n::text(english, english);
}

// The greeting's face: the Arabic face when the interface is in Arabic.
QFont greetingFont()
{
    const bool arabic = L10n::effectiveLanguageCode() == QStringLiteral("ar");
    QFont font;
    const QString family =
        TovikFontLoader::family(arabic ? QStringLiteral("PlaypenSansArabic-Regular") : QStringLiteral("EduNSWACTCursive-Regular"));
    // With no family from the loader the default font's family stays, so the greeting still draws,
    // at the size and weight set below.
    if (!family.isEmpty())
        font.setFamilies({family});
    font.setPixelSize(arabic ? 22 : 20);
    font.setWeight(arabic ? QFont::Light : QFont::Normal);
    return font;
}

// Shared by weatherSymbol() and weatherTint(), so a code that gets the rain symbol also gets the
// rain tint.
bool isRainCode(int code)
{
    static const QList<int> codes{51, 53, 55, 61, 63, 65, 80, 81, 82};
    return codes.contains(code);
}

} // namespace

TodayCard::TodayCard(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *card = new QVBoxLayout(this);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(18);

    // The hero: greeting, date and weather.
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    m_greeting = new KitText(greetingFont(), KitPalette::role(&TovikStyle::text));
    m_greeting->setObjectName(QStringLiteral("today.greeting"));
    m_greeting->setMinimumScale(0.74);
    m_date = new KitText(RailPainting::font(14, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    heading->addWidget(m_greeting);
    heading->addWidget(m_date);
    // The labels were made without a parent; adding the heading to the card's own layout makes
    // them children of the card, which then deletes them.
    card->addLayout(heading);

    auto *weather = new QHBoxLayout;
    weather->setSpacing(10);
    // The starting symbol and colour are the ones refresh() also chooses when there is no weather.
    m_weatherSymbol = new CardSymbol(QStringLiteral("cloud.sun"), 18, KitPalette::module(RailModule::today), QSize(34, 34));
    auto *weatherTexts = new QVBoxLayout;
    weatherTexts->setSpacing(2);
    m_temperature = new KitText(RailPainting::font(22, QFont::Black), KitPalette::role(&TovikStyle::text));
    m_weatherLine = new KitText(RailPainting::font(12, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    weatherTexts->addWidget(m_temperature);
    weatherTexts->addWidget(m_weatherLine);
    weather->addWidget(m_weatherSymbol, 0, Qt::AlignVCenter);
    weather->addLayout(weatherTexts, 1);
    card->addLayout(weather);

    // The tiles on glass.
    auto *panel = new GlassTilePanel(this);
    auto *tiles = new QVBoxLayout(panel);
    tiles->setContentsMargins(14, 14, 14, 14);
    tiles->setSpacing(12);
    m_nextUp = new TodaySummaryTile(QStringLiteral("calendar"), KitPalette::module(RailModule::calendar),
                                    QStringLiteral("Next up"));
    m_nextPrayer = new TodaySummaryTile(QStringLiteral("seal"), KitPalette::module(RailModule::prayers),
                                        QStringLiteral("Next prayer"));
    tiles->addWidget(m_nextUp);
    tiles->addWidget(m_nextPrayer);
    // Fills the three reminder lists that refresh() indexes, so it has to run before the first
    // refresh() below.
    tiles->addWidget(buildRemindersTile());
    card->addWidget(panel);

    connect(&m_state, &AppState::changed, this, &TodayCard::refresh);
    refresh();
    // Comes after the connection, so that a change signalled during this call already reaches
    // refresh().
    m_state.refreshTodayWeather(false);
}

// Makes the whole tile up front, with every row and the line for an empty day, and keeps pointers
// for refresh() to fill. The tile is returned without a parent: the layout it is added to gives it
// one. Its title and empty-day line are set only here, in the language of that moment.
QWidget *TodayCard::buildRemindersTile()
{
    auto *tile = new KitBox(14);
    tile->setFill(KitPalette::role(&TovikStyle::surfaceRaised, 0.45));
    tile->setStroke(KitPalette::role(&TovikStyle::hairline, 0.24), 0.8);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new CardSymbol(QStringLiteral("checklist"), 13, KitPalette::role(&TovikStyle::text), QSize(16, 16)));
    auto *title = new KitText(RailPainting::font(13, QFont::Bold), KitPalette::role(&TovikStyle::text));
    title->setText(text(QStringLiteral("Today reminders")));
    header->addWidget(title, 1);
    m_reminderCount = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    header->addWidget(m_reminderCount);
    column->addLayout(header);

    auto *rows = new QVBoxLayout;
    rows->setSpacing(7);
    // The three lists grow in step, so index i means the same row in each. Symbol and title sit
    // inside the row widget, so hiding that one widget hides both and the layout closes the gap.
    for (int i = 0; i < shownReminderLimit; ++i) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *symbol = new CardSymbol(QStringLiteral("circle"), 10, KitPalette::role(&TovikStyle::iconSecondary), QSize(16, 16));
        auto *name = new KitText(RailPainting::font(12, QFont::Bold), KitPalette::role(&TovikStyle::text));
        line->addWidget(symbol);
        line->addWidget(name, 1);
        rows->addWidget(row);
        m_reminderRows.append(row);
        m_reminderSymbols.append(symbol);
        m_reminderTitles.append(name);
    }
    column->addLayout(rows);
    m_noReminders = new KitText(RailPainting::font(12, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText));
    m_noReminders->setText(text(QStringLiteral("No reminders due today.")));
    column->addWidget(m_noReminders);
    return tile;
}

// Rewrites the changing texts, colours and row visibility in full, so nothing from an earlier pass
// lingers and it can run any number of times. The link button is the exception: it is kept while
// its link stays the same.
void TodayCard::refresh()
{
    // One reading serves the whole pass, so the greeting, date, next event and reminders agree
    // even when midnight falls during it.
    const QDateTime now = m_state.ports().clock->now();

    m_greeting->setText(TodayVisuals::at(now).greeting);
    m_date->setText(LocaleDates::abbreviatedDate(LocaleDates::localDay(now)));

    const std::optional<TodayWeather> &weather = m_state.todayWeather();
    m_weatherSymbol->setSymbol(weatherSymbol(weather));
    // Both branches set a colour, because the symbol may still wear the tint of an earlier weather
    // code.
    if (const std::optional<QColor> tint = weatherTint(weather))
        m_weatherSymbol->setColor(KitPalette::fixed(*tint));
    else
        m_weatherSymbol->setColor(KitPalette::module(RailModule::today));
    m_temperature->setText(temperatureText(weather));
    m_weatherLine->setText(weatherDetail(weather, m_state.isLoadingTodayWeather(), m_state.todayWeatherStatusMessage()));
    // The detail explains why weather is missing, so once weather is held an empty string clears
    // the old tooltip. The line's colour follows the same rule.
    m_weatherLine->setToolTip(weather ? QString() : m_state.todayWeatherStatusDetail());
    m_weatherLine->setColor(weather ? KitPalette::role(&TovikStyle::secondaryText)
                                    : KitPalette::status(m_state.todayWeatherStatusTint()));

    const std::optional<CalendarEvent> event = upcomingEvent(m_state.calendarEvents(), now);
    // Without an event both lines have a fallback: the value here, and "Calendar is quiet" from
    // nextEventDetail().
    m_nextUp->setTexts(event ? event->title : text(QStringLiteral("No upcoming events")), nextEventDetail(event, now));
    const std::optional<QUrl> link = event ? event->meetingURL : std::nullopt;
    // The button is replaced only when the link changed, or when a link exists without a button or
    // the reverse. State changes often concern something else, and rebuilding each time would swap
    // the button under the pointer.
    if (link != m_meetingURL || bool(link) != bool(m_nextUp->accessory())) {
        m_meetingURL = link;
        if (link) {
            auto *button = new KitButton(KitButton::Kind::secondary, QStringLiteral("arrow.up.right"), QString());
            button->setObjectName(QStringLiteral("openEventLink"));
            button->setSymbolSize(14);
            button->setFixedSize(32, 32);
            button->setToolTip(text(QStringLiteral("Open event link")));
            // The link is read from the member at the click, not captured, and checked because a
            // later pass may have cleared it. Without a URL opener the click does nothing.
            connect(button, &QAbstractButton::clicked, this, [this] {
                if (m_meetingURL && m_state.ports().urlOpener)
                    m_state.ports().urlOpener->open(*m_meetingURL);
            });
            m_nextUp->setAccessory(button);
        } else {
            m_nextUp->setAccessory(nullptr);
        }
    }

    const std::optional<PrayerTime> prayer = m_state.upcomingPrayer();
    m_nextPrayer->setTexts(prayer ? PrayerNames::title(prayer->name) : text(QStringLiteral("Ready")),
                           nextPrayerDetail(prayer, now));

    // The full list is kept because the header counts all of it, while the rows take the earliest
    // entries from its front.
    const QList<ReminderItem> reminders = allTodayReminders(m_state.reminders(), now);
    m_reminderCount->setText(reminderCountText(reminders.size()));
    for (int i = 0; i < shownReminderLimit; ++i) {
        // With 2 reminders, rows 0 and 1 show and row 2 is hidden; the early continue also keeps
        // reminders[i] within the list.
        const bool shown = i < reminders.size();
        m_reminderRows[i]->setVisible(shown);
        if (!shown)
            continue;
        const ReminderItem &reminder = reminders[i];
        // A row is reused for different reminders, so symbol and colour are set for the unflagged
        // case too.
        m_reminderSymbols[i]->setSymbol(reminder.isFlagged ? QStringLiteral("flag.fill") : QStringLiteral("circle"));
        m_reminderSymbols[i]->setColor(reminder.isFlagged ? KitPalette::module(RailModule::reminders)
                                                          : KitPalette::role(&TovikStyle::iconSecondary));
        m_reminderTitles[i]->setText(reminder.title);
    }
    m_noReminders->setVisible(reminders.isEmpty());
}

// Codes in none of the groups get the same symbol as missing weather: 61 gives the rain cloud, 95
// the one with a bolt, and 3 falls through to "cloud.sun".
QString TodayCard::weatherSymbol(const std::optional<TodayWeather> &weather)
{
    if (!weather)
        return QStringLiteral("cloud.sun");
    const int code = weather->weatherCode;
    if (code == 0 || code == 1)
        return QStringLiteral("sun.max");
    if (code == 45 || code == 48)
        return QStringLiteral("cloud.fog");
    if (isRainCode(code))
        return QStringLiteral("cloud.rain");
    if (code == 95 || code == 96 || code == 99)
        return QStringLiteral("cloud.bolt.rain");
    return QStringLiteral("cloud.sun");
}

// Covers fewer codes than weatherSymbol(): 45 has a symbol of its own but no tint, so refresh()
// falls back to the module's colour.
std::optional<QColor> TodayCard::weatherTint(const std::optional<TodayWeather> &weather)
{
    if (!weather)
        return std::nullopt;
    if (weather->weatherCode == 0 || weather->weatherCode == 1)
        return QColor::fromRgbF(0.78f, 0.30f, 0.28f);
    if (isRainCode(weather->weatherCode))
        return QColor::fromRgbF(0.34f, 0.58f, 0.88f);
    return std::nullopt;
}

QString TodayCard::temperatureText(const std::optional<TodayWeather> &weather)
{
    // A temperature no thermometer gives (damaged data) reads as unknown
    // rather than overflowing the conversion.
    // Kept left to right in an isolate: in an Arabic line the signs around
    // the number would otherwise change sides ("°--", "°5-").
    const auto isolated = [](const QString &text) -> QString { return u'\u2066' + text + u'\u2069'; };
    // The limit itself passes: 1000 is shown, while 1000.5, infinity and NaN give the dashes.
    // Missing weather is tested first because the other tests read through the optional.
    if (!weather || !std::isfinite(weather->temperature) || std::abs(weather->temperature) > 1000)
        return isolated(QStringLiteral("--°"));
    // Halves round away from zero: 21.5 gives 22 and -2.5 gives -3.
    long rounded = std::lround(weather->temperature);
    if (rounded == 0)
        rounded = 0; // no "-0"
    return isolated(LocaleNumbers::count(rounded) + u'°');
}

// The order is the priority. Weather already held stays on the line even while a new load runs;
// without it, loading hides any status message, and the hint about the prayer city is the last
// resort.
QString TodayCard::weatherDetail(const std::optional<TodayWeather> &weather, bool isLoading,
                                 const QString &statusMessage)
{
    if (weather)
        return L10n::format(QStringLiteral("today.weatherDetail"), QStringLiteral("%@ • %@"),
                            {weather->conditionText(), weather->city});
    if (isLoading)
        return text(QStringLiteral("Loading weather..."));
    if (!statusMessage.isEmpty())
        return statusMessage;
    return text(QStringLiteral("Weather uses your prayer city"));
}

// Takes the first match in list order, so the events must come sorted by start for it to be the
// nearest one. A start equal to now still counts; an event already under way is passed over.
std::optional<CalendarEvent> TodayCard::upcomingEvent(const QList<CalendarEvent> &events, const QDateTime &now)
{
    for (const CalendarEvent &event : events) {
        if (event.startDate >= now)
            return event;
    }
    return std::nullopt;
}

// Joins the start's clock time with the event's own wording of how far off it is. refresh() passes
// the same now that upcomingEvent() used, so the start is not in the past here.
QString TodayCard::nextEventDetail(const std::optional<CalendarEvent> &event, const QDateTime &now)
{
    if (!event)
        return text(QStringLiteral("Calendar is quiet"));
    return L10n::format(QStringLiteral("today.nextEventDetail"), QStringLiteral("%@ • %@"),
                        {LocaleDates::shortTime(event->startDate), event->startsInText(now)});
}

QString TodayCard::nextPrayerDetail(const std::optional<PrayerTime> &prayer, const QDateTime &now)
{
    if (!prayer)
        return text(QStringLiteral("Refresh prayer times"));
    return PrayerCountdown::text(now, prayer->date, LocaleDates::shortTime(prayer->date));
}

QList<ReminderItem> TodayCard::allTodayReminders(const QList<ReminderItem> &reminders, const QDateTime &now)
{
    const QDate today = LocaleDates::localDay(now);
    QList<ReminderItem> result;
    for (const ReminderItem &reminder : reminders) {
        // Compares local calendar days, not a span of hours: at 23:30 a reminder due at 08:00 that
        // morning still counts, and one due at 00:10, forty minutes away, does not.
        if (reminder.dueDate && LocaleDates::localDay(*reminder.dueDate) == today)
            result.append(reminder);
    }
    // The comparison may dereference dueDate because the loop above admits only reminders that
    // have one.
    std::stable_sort(result.begin(), result.end(),
                     [](const ReminderItem &a, const ReminderItem &b) { return *a.dueDate < *b.dueDate; });
    return result;
}

// Zero is told by a word, "Clear" in English, and any other count by its number in the locale's
// form.
QString TodayCard::reminderCountText(qsizetype count)
{
    if (count == 0)
        return L10n::text(QStringLiteral("today.noReminders"), QStringLiteral("Clear"));
    return LocaleNumbers::count(count);
}
