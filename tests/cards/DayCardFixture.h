#pragma once

#include "../state/AppStateTestAccess.h"
#include "FakePlatform.h"
#include "LoopbackHttpServer.h"
#include "core/RailLayout.h"
#include "state/AppState.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// One AppState on fakes for the day cards, in a chosen time zone and
// locale, with the clock standing at a chosen local moment.
class DayCardFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        RailLayout::setScaleFactor(1.0);
        useTimeZone("Asia/Riyadh");
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        state = std::make_unique<AppState>(platform.ports(), records.path());
        // Any fetch a card starts stays on this machine (and fails).
        AppStateTestAccess::usePrayerTimesServer(*state, server.baseUrl());
    }
    void TearDown() override
    {
        state.reset();
        RailLayout::resetScaleFactor();
        QLocale::setDefault(QLocale::c());
    }

    static void useTimeZone(const char *zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    // A local wall-clock moment as the clock's UTC time.
    static QDateTime local(int year, int month, int day, int hour, int minute, int second = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
    }
    void setNow(const QDateTime &now) { platform.clock.setNow(now); }
    QDateTime now() const { return platform.clock.now(); }

    LoopbackHttpServer server;
    FakePlatform platform;
    QTemporaryDir records;
    std::unique_ptr<AppState> state;
};
