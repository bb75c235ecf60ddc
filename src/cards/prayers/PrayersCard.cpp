/*
 * Lays out the card once in the constructor, then redraws it from AppState whenever that signals a
 * change. Clicks on refresh, "Set" and the alert switches go to AppState, and what they alter
 * comes back through refresh(). The two location fields stand apart from this loop: they are
 * filled from the stored settings at construction, after which only the user's typing and menu
 * picks change them. Prayer rows are kept between redraws as long as the names and times stay the
 * same.
 */
#include "cards/prayers/PrayersCard.h"

#include "kit/KitBox.h"
#include "kit/KitButton.h"
#include "kit/KitText.h"
#include "core/LocaleDates.h"
#include "cards/PrayerCountdown.h"
#include "cards/prayers/PrayerLocationField.h"
#include "cards/prayers/PrayerLocationPresets.h"
#include "cards/prayers/PrayerTimeRow.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "rail/EmptyState.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"
#include "rail/DeferredRemoval.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const QString &english)
{
    return L10n::text(english, english);
}

} // namespace

PrayersCard::PrayersCard(AppState &state, QWidget *parent)
    : ModuleCard(QStringLiteral("Prayers"), QStringLiteral("seal"), nullptr, parent)
    , m_state(state)
{
    // An empty alignment clears any set earlier.
    contentLayout()->setAlignment(Qt::Alignment());
    contentLayout()->setSpacing(10);

    // Header: the next prayer and the refresh button.
    auto *header = new KitBox(18);
    header->setFill(KitPalette::module(RailModule::prayers, 0.12));
    header->setStroke(KitPalette::module(RailModule::prayers, 0.26), 0.8);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(13, 13, 13, 13);
    headerRow->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto *caption = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    caption->setText(text(QStringLiteral("Next prayer")));
    m_name = new KitText(RailPainting::font(25, QFont::Black), KitPalette::role(&TovikStyle::text));
    m_countdown = new KitText(RailPainting::font(12, QFont::Bold), KitPalette::module(RailModule::prayers));
    titles->addWidget(caption);
    titles->addWidget(m_name);
    titles->addWidget(m_countdown);
    headerRow->addLayout(titles, 1);
    m_refresh = new KitButton(KitButton::Kind::secondary, QStringLiteral("arrow.clockwise"), QString());
    m_refresh->setToolTip(text(QStringLiteral("Refresh prayer times")));
    // Never disabled: a click during a fetch starts a newer one.
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { m_state.refreshPrayerTimes(true); });
    headerRow->addWidget(m_refresh);
    contentLayout()->addWidget(header);

    // Location editor.
    auto *editor = new QVBoxLayout;
    editor->setSpacing(7);
    auto *fields = new QHBoxLayout;
    fields->setSpacing(7);
    // PrayerLocationField's constructor already calls this function, before m_country has been
    // created. The null check, together with the nullptr initialisers in the class, covers that
    // first call, which gets every preset city.
    m_city = new PrayerLocationField(text(QStringLiteral("City")), [this] {
        return PrayerLocationPresets::cityOptions(m_country ? m_country->text() : QString());
    });
    m_country = new PrayerLocationField(
        text(QStringLiteral("Country")), [] { return PrayerLocationPresets::countries(); },
        [this](const QString &picked, const QString &before) {
            // pick() has already put the new country in the field, so the old one must come from
            // before. Reading the field instead would make both countries equal and the city would
            // never follow. From Doha, Qatar, picking "Oman" gives Muscat, Oman.
            const auto after = PrayerLocationPresets::pickCountry({m_city->text(), before}, picked);
            m_country->setText(after.country);
            m_city->setText(after.city);
        });
    m_city->lineEdit()->setObjectName(QStringLiteral("prayers.city"));
    m_country->lineEdit()->setObjectName(QStringLiteral("prayers.country"));
    fields->addWidget(m_city, 1);
    fields->addWidget(m_country, 1);
    editor->addLayout(fields);
    auto *statusRow = new QHBoxLayout;
    m_status = new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::status(StatusTint::secondary));
    statusRow->addWidget(m_status, 1);
    m_set = new KitButton(KitButton::Kind::primary, QString(), text(QStringLiteral("Set")));
    connect(m_set, &QAbstractButton::clicked, this,
            [this] { m_state.updatePrayerLocation(m_city->text(), m_country->text()); });
    statusRow->addWidget(m_set);
    editor->addLayout(statusRow);
    contentLayout()->addLayout(editor);
    // textChanged() fires for setText() as well as for typing, so menu picks and the initial fill
    // below update the button too.
    connect(m_city->lineEdit(), &QLineEdit::textChanged, this, &PrayersCard::refreshSetButton);
    // The City menu's entries depend on the country text, so its enabled state is worked out again
    // with each change.
    connect(m_country->lineEdit(), &QLineEdit::textChanged, this, [this] {
        refreshSetButton();
        m_city->refresh();
    });

    // The day's times.
    auto *list = new QVBoxLayout;
    list->setSpacing(8);
    auto *heading = new QHBoxLayout;
    auto *today = new KitText(RailPainting::font(13, QFont::Bold), KitPalette::role(&TovikStyle::text));
    today->setText(text(QStringLiteral("Today")));
    heading->addWidget(today);
    heading->addStretch(1);
    m_headingCity = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    heading->addWidget(m_headingCity);
    list->addLayout(heading);
    m_rows = new QWidget;
    m_rows->setAttribute(Qt::WA_TranslucentBackground);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(7);
    list->addWidget(m_rows);
    contentLayout()->addLayout(list);

    // Coming on screen: the stored location fills the fields, then the day
    // is fetched when the held one is missing or stale.
    m_city->setText(m_state.prayerSettings().city);
    m_country->setText(m_state.prayerSettings().country);
    // Connected before the fetch below, so that a change signalled during that call still reaches
    // the card.
    connect(&m_state, &AppState::changed, this, &PrayersCard::refresh);
    refresh();
    // Needed even after the connections above: if the stored texts are empty, setText() changes
    // nothing, no signal comes, and the button would stay enabled.
    refreshSetButton();
    m_state.refreshPrayerTimesIfNeeded();
}

void PrayersCard::refresh()
{
    const QDateTime now = m_state.ports().clock->now();
    const std::optional<PrayerTime> upcoming = m_state.upcomingPrayer();
    m_name->setText(upcoming ? PrayerNames::title(upcoming->name) : text(QStringLiteral("Ready")));
    m_countdown->setText(nextPrayerSubtitle(upcoming, now));
    m_refresh->setBusy(m_state.isLoadingPrayers());

    m_status->setText(locationStatus());
    m_status->setToolTip(m_state.prayerStatusDetail());
    // Follows the same precedence as locationStatus(): an unsaved record turns the text to the
    // failure tint, whatever the tint of the last fetch.
    m_status->setColor(KitPalette::status(m_state.unsavedRecordMessage(RailModule::prayers).isEmpty()
                                              ? m_state.prayerStatusTint()
                                              : StatusTint::failure));

    const std::optional<PrayerDay> &day = m_state.prayerDay();
    // Names the city the held times belong to; the stored setting stands in only while no day is
    // held.
    m_headingCity->setText(day ? day->city : m_state.prayerSettings().city);
    const QList<PrayerTime> times = day ? day->times : QList<PrayerTime>();
    if (times.isEmpty()) {
        const QString title = m_state.isLoadingPrayers() ? QStringLiteral("Loading prayers") : QStringLiteral("No prayer times");
        // Old rows go first, so the empty state does not share the list with them.
        rebuildRows({});
        // refresh() runs on every state change, so the placeholder is replaced only when its title
        // differs, as when loading starts or ends.
        if (!m_empty || m_emptyTitle != title) {
            DeferredRemoval::remove(m_empty);
            m_emptyTitle = title;
            m_empty = new EmptyState(QStringLiteral("seal"), title,
                                     QStringLiteral("Set a city and refresh today's times."), m_rows);
            m_rowLayout->addWidget(m_empty);
        }
        return;
    }
    DeferredRemoval::remove(m_empty);
    // Cleared so that the next day without times builds a new placeholder instead of using the
    // removed one.
    m_empty = nullptr;
    rebuildRows(times);
    // Pairing by index needs rows() to list the rows in the order they were created, with removed
    // rows no longer children of m_rows. Kept rows receive the newer alert flag this way.
    const QList<PrayerTimeRow *> shown = rows();
    for (qsizetype i = 0; i < shown.size() && i < times.size(); ++i)
        shown[i]->setPrayer(times[i]);
    for (PrayerTimeRow *row : shown) {
        // Matched by name alone, so the date of the upcoming prayer plays no part in which row is
        // tinted.
        row->setNext(upcoming && upcoming->name == row->prayer().name);
        row->setSwitchOn(m_state.prayerNotificationEnabled(row->prayer()));
    }
}

void PrayersCard::rebuildRows(const QList<PrayerTime> &times)
{
    // A row stands for a prayer at a time; a changed alert flag keeps it (its
    // switch may be the one just clicked).
    auto sameRows = [](const QList<PrayerTime> &a, const QList<PrayerTime> &b) {
        // The four-iterator form also compares lengths, so a list that has gained or lost a prayer
        // counts as different.
        return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const PrayerTime &x, const PrayerTime &y) {
            return x.name == y.name && x.date == y.date;
        });
    };
    // Two empty lists are equal, but the early return is then taken only if no row is left to
    // remove.
    if (sameRows(times, m_shownTimes) && (!times.isEmpty() || rows().isEmpty()))
        return;
    // rows() returns a list of its own, so the loop does not depend on the children of m_rows
    // staying unchanged.
    for (PrayerTimeRow *row : rows())
        DeferredRemoval::remove(row);
    m_shownTimes = times;
    for (const PrayerTime &time : times) {
        m_rowLayout->addWidget(new PrayerTimeRow(
            time, [this](bool on, const PrayerTime &prayer) { m_state.setPrayerNotificationEnabled(on, prayer); },
            m_rows));
    }
}

QList<PrayerTimeRow *> PrayersCard::rows() const
{
    return m_rows->findChildren<PrayerTimeRow *>(Qt::FindDirectChildrenOnly);
}

void PrayersCard::refreshSetButton()
{
    m_set->setEnabled(canSet(m_city->text(), m_country->text()));
}

QString PrayersCard::nextPrayerSubtitle(const std::optional<PrayerTime> &prayer, const QDateTime &now)
{
    if (!prayer)
        return text(QStringLiteral("Refresh today's times"));
    return PrayerCountdown::text(now, prayer->date, LocaleDates::shortTime(prayer->date));
}

QString PrayersCard::locationStatus() const
{
    // Times or a place that could not be written outweigh the last fetch.
    if (const QString unsaved = m_state.unsavedRecordMessage(RailModule::prayers); !unsaved.isEmpty())
        return unsaved;
    if (!m_state.prayerStatusMessage().isEmpty())
        return m_state.prayerStatusMessage();
    return L10n::format(QStringLiteral("prayers.cityCountry"), QStringLiteral("%@, %@"),
                        {m_state.prayerSettings().city, m_state.prayerSettings().country});
}

bool PrayersCard::canSet(const QString &city, const QString &country)
{
    // Trimming is for the test only: two spaces fail, while " Doha " passes and is handed to
    // AppState with its spaces.
    return !city.trimmed().isEmpty() && !country.trimmed().isEmpty();
}

QString PrayersCard::headerName() const
{
    return m_name->text();
}

QString PrayersCard::countdownText() const
{
    return m_countdown->text();
}
