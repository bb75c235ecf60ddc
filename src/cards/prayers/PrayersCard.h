#pragma once

#include "core/PrayerTime.h"
#include "rail/ModuleCard.h"

#include <optional>

class AppState;
class KitButton;
class KitText;
class EmptyState;
class PrayerLocationField;
class PrayerTimeRow;
class QVBoxLayout;

// The Prayers module's card: the next prayer with its countdown, the city
// and country whose times are fetched (free text or presets, stored with
// "Set"), and the held day's times, each with its alert switch. All lasting
// state is AppState's; the card keeps only the two texts being edited.
class PrayersCard : public ModuleCard
{
    Q_OBJECT
public:
    explicit PrayersCard(AppState &state, QWidget *parent = nullptr);

    static QString nextPrayerSubtitle(const std::optional<PrayerTime> &prayer, const QDateTime &now);
    // The status message, else the stored city and country.
    QString locationStatus() const;
    // "Set" needs a city and a country that are more than white space.
    static bool canSet(const QString &city, const QString &country);

    PrayerLocationField *cityField() const { return m_city; }
    PrayerLocationField *countryField() const { return m_country; }
    KitButton *setButton() const { return m_set; }
    KitButton *refreshButton() const { return m_refresh; }
    QList<PrayerTimeRow *> rows() const;
    EmptyState *emptyState() const { return m_empty; }
    QString headerName() const;
    QString countdownText() const;

private:
    void refresh();
    void refreshSetButton();
    void rebuildRows(const QList<PrayerTime> &times);

    AppState &m_state;
    KitText *m_name;
    KitText *m_countdown;
    KitButton *m_refresh;
    PrayerLocationField *m_city = nullptr;
    PrayerLocationField *m_country = nullptr;
    KitText *m_status;
    KitButton *m_set;
    KitText *m_headingCity;
    QWidget *m_rows;
    QVBoxLayout *m_rowLayout;
    QList<PrayerTime> m_shownTimes;
    EmptyState *m_empty = nullptr;
    QString m_emptyTitle;
};
