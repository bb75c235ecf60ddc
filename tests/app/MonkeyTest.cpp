// The real program under a seeded storm of clicks, keys, scrolls and drags
// from the real pointer and keyboard, in English and Arabic, light and dark,
// in a home full of data. Any sanitizer report, crash or hang fails it; so
// does a rail that no longer opens at the edge, and a record or calendar
// file that no longer parses. Every so many actions (AMVO_MONKEY_CHECK_EVERY,
// 250 by default) the run stops to check that the rail still opens from the
// hot zone the program reports for it; the end of the run checks it again.
//
// AMVO_MONKEY_SEED replays a seed (printed by every run), AMVO_MONKEY_ACTIONS
// sets the actions per run, AMVO_MONKEY_SECONDS runs each for that long
// instead (bench/monkey), AMVO_MONKEY_VISIT_ACTIONS sets the actions on each
// card and page of the first visit.
#include "AmvoSession.h"
#include "Monkey.h"
#include "PrivateDesktop.h"
#include "RecordsCheck.h"
#include "SeededHome.h"
#include "Slowdown.h"
#include "XTestInput.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

struct Variant
{
    const char *language;
    const char *look;
};

quint64 seedFor(const Variant &variant)
{
    bool given = false;
    const quint64 base = qEnvironmentVariable("AMVO_MONKEY_SEED").toULongLong(&given);
    if (given)
        return base;
    std::random_device device;
    Q_UNUSED(variant)
    return (quint64(device()) << 32) | device();
}

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The rail's settings as the program last saved them, for a report when it
// can no longer be asked.
QString savedRailSettings(const QString &settingsFile)
{
    QFile file(settingsFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("rail: the program has ended; no settings file");
    const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
    const auto value = [&](const char *key, const char *fallback) {
        return settings.value(QLatin1StringView(key)).toString(QString::fromLatin1(fallback));
    };
    return QStringLiteral("rail (the program has ended; as saved): edge %1, position %2, size %3")
        .arg(value("railEdge", "right (default)"), value("railVerticalPosition", "center (default)"),
             value("railSize", "standard (default)"));
}

class MonkeyTest : public testing::TestWithParam<Variant>
{
};

TEST_P(MonkeyTest, SurvivesASeededStormOfInput)
{
    const Variant variant = GetParam();
    const quint64 seed = seedFor(variant);
    // The short form (the suite's): every card, settings page and the tour
    // opened once, then a few random actions; bench/monkey runs for longer.
    const int actions = environmentNumber("AMVO_MONKEY_ACTIONS", 32);
    const int seconds = environmentNumber("AMVO_MONKEY_SECONDS", 0);
    const int checkEvery = environmentNumber("AMVO_MONKEY_CHECK_EVERY", 250);
    const QString replay = QStringLiteral("AMVO_MONKEY_SEED=%1 %2 --gtest_filter='*%3_%4'")
                               .arg(seed)
                               .arg(QString::fromLocal8Bit(testing::internal::GetArgvs().front().c_str()),
                                    QLatin1StringView(variant.language), QLatin1StringView(variant.look));
    std::printf("monkey %s/%s: seed %llu (replay: %s)\n", variant.language, variant.look,
                static_cast<unsigned long long>(seed), qPrintable(replay));
    std::fflush(stdout);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SeededHome home(folder.path() + QStringLiteral("/home"));
    SeededHome::Options options;
    options.language = QString::fromLatin1(variant.language);
    options.look = QString::fromLatin1(variant.look);
    ASSERT_TRUE(home.write(options));

    QElapsedTimer phase;
    phase.start();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start()) << qPrintable(desktop.error());
    AmvoSession amvo(home, desktop.display(), QStringLiteral(AMVO_BINARY));
    ASSERT_TRUE(amvo.start()) << qPrintable(amvo.error()) << "\n" << qPrintable(amvo.errorOutput().right(4000));
    QJsonArray held;
    for (const QString &file : home.heldFiles())
        held.append(file);
    ASSERT_TRUE(amvo.hook().command(QStringLiteral("holdFiles"), {{QStringLiteral("paths"), held}}));
    amvo.hook().command(QStringLiteral("watchdog"), {{QStringLiteral("reset"), true}});

    const qint64 startMs = phase.restart();

    XTestInput input(desktop.display());
    ASSERT_TRUE(input.isConnected());
    Monkey monkey(amvo.hook(), input, seed);
    QElapsedTimer elapsed;
    elapsed.start();
    monkey.visitEverything(environmentNumber("AMVO_MONKEY_VISIT_ACTIONS", seconds > 0 ? 3 : 0));
    const qint64 visitMs = phase.restart();
    const auto more = [&] {
        return seconds > 0 ? elapsed.elapsed() < seconds * 1000LL : monkey.actionCount() < actions;
    };
    int checks = 0;
    int nextCheck = checkEvery;
    while (monkey.failure().isEmpty() && amvo.isRunning() && more()) {
        if (!monkey.step() || !amvo.isRunning())
            break;
        if (checkEvery > 0 && monkey.actionCount() >= nextCheck) {
            ++checks;
            if (!monkey.checkRailOpens(1000))
                break;
            nextCheck = monkey.actionCount() + checkEvery;
        }
    }
    const double runSeconds = double(elapsed.elapsed()) / 1000.0;
    const qint64 randomMs = phase.restart();
    const auto report = [&] {
        const QString rail = amvo.isRunning() ? monkey.railDescription() : savedRailSettings(home.settingsFile());
        return QStringLiteral("seed %1, at action #%2; replay with %3\n%4\nlast actions:\n%5\nfault reports:\n%6")
            .arg(seed)
            .arg(monkey.actionCount())
            .arg(replay, rail, monkey.recentActions(20).join(u'\n'), amvo.faultReports().join(QStringLiteral("\n--\n")));
    };
    ASSERT_TRUE(amvo.isRunning()) << "the program ended during the run\n" << qPrintable(report());
    ASSERT_TRUE(monkey.failure().isEmpty()) << qPrintable(monkey.failure()) << "\n" << qPrintable(report());

    // Still usable afterwards: the rail folds away and opens at the edge.
    ASSERT_TRUE(monkey.settle()) << qPrintable(monkey.failure()) << "\n" << qPrintable(report());
    const std::optional<int> expandMs = monkey.millisecondsToExpandAtEdge(1000);
    EXPECT_TRUE(expandMs.has_value()) << "the rail did not open within 1 s of the pointer reaching its hot zone\n"
                                      << qPrintable(monkey.failure()) << "\n" << qPrintable(report());
    const std::optional<QJsonObject> watchdog = amvo.hook().command(QStringLiteral("watchdog"));

    const std::optional<int> exitCode = amvo.terminate(60000);
    EXPECT_EQ(exitCode, std::optional<int>(0)) << "the program did not end cleanly\n" << qPrintable(report())
                                               << "\nits output:\n" << qPrintable(amvo.errorOutput().right(4000));
    EXPECT_TRUE(amvo.faultReports().isEmpty()) << qPrintable(report());
    const QStringList damaged = RecordsCheck::problems(home.records(), home.settingsFile(), home.calendars());
    EXPECT_TRUE(damaged.isEmpty()) << qPrintable(damaged.join(u'\n')) << "\n" << qPrintable(report());

    const qint64 finishMs = phase.elapsed();
    QStringList kinds;
    for (auto kind = monkey.kinds().cbegin(); kind != monkey.kinds().cend(); ++kind)
        kinds.append(QStringLiteral("%1 %2").arg(kind.value()).arg(kind.key()));
    std::printf("monkey %s/%s: seed %llu, %d actions in %.1f s (%.2f actions/s); start %.1f s, visit %.1f s, "
                "random %.1f s, finish %.1f s; rail opened in %d ms (and in %d checks on the way); "
                "event loop late p50 %.1f ms, p99 %.1f ms, max %.1f ms, %d ticks over 100 ms\n  %s\n",
                variant.language, variant.look, static_cast<unsigned long long>(seed), monkey.actionCount(), runSeconds,
                monkey.actionCount() / std::max(runSeconds, 0.001), startMs / 1000.0, visitMs / 1000.0,
                randomMs / 1000.0, finishMs / 1000.0, expandMs.value_or(-1), checks,
                watchdog ? watchdog->value(QStringLiteral("p50Ms")).toDouble() : -1.0,
                watchdog ? watchdog->value(QStringLiteral("p99Ms")).toDouble() : -1.0,
                watchdog ? watchdog->value(QStringLiteral("maxMs")).toDouble() : -1.0,
                watchdog ? watchdog->value(QStringLiteral("over100Ms")).toInt() : -1, qPrintable(kinds.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

// The program in a seeded home on a private desktop, for the checks of the
// monkey's own aim below.
struct RunningProgram
{
    QTemporaryDir folder;
    SeededHome home{folder.path() + QStringLiteral("/home")};
    PrivateDesktop desktop;
    std::unique_ptr<AmvoSession> amvo;

    void start()
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(home.write({}));
        ASSERT_TRUE(desktop.start()) << qPrintable(desktop.error());
        amvo = std::make_unique<AmvoSession>(home, desktop.display(), QStringLiteral(AMVO_BINARY));
        ASSERT_TRUE(amvo->start()) << qPrintable(amvo->error()) << "\n" << qPrintable(amvo->errorOutput().right(4000));
    }
};

// Where the rail sits decides where its hot zone is: a stretch of the edge
// at the top, middle or bottom of the panel, or the middle of the top edge.
// Aimed where the program says, the pointer opens the rail every time.
TEST(MonkeyAimTest, OpensTheRailFromTheHotZoneTheProgramReportsForEachPlace)
{
    RunningProgram program;
    ASSERT_NO_FATAL_FAILURE(program.start());
    XTestInput input(program.desktop.display());
    ASSERT_TRUE(input.isConnected());
    Monkey monkey(program.amvo->hook(), input, 1);
    const struct
    {
        const char *edge;
        const char *position;
        const char *size;
    } places[] = {
        {"right", "bottom", "standard"}, {"right", "top", "standard"},  {"right", "center", "standard"},
        {"left", "bottom", "large"},     {"left", "top", "standard"},   {"top", "bottom", "standard"},
        {"right", "bottom", "large"},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(std::string(place.edge) + " " + place.position + " " + place.size);
        ASSERT_TRUE(program.amvo->hook().command(QStringLiteral("setRail"),
                                                 {{QStringLiteral("edge"), QLatin1StringView(place.edge)},
                                                  {QStringLiteral("position"), QLatin1StringView(place.position)},
                                                  {QStringLiteral("size"), QLatin1StringView(place.size)}}));
        ASSERT_TRUE(program.amvo->hook().command(QStringLiteral("collapse")));
        ASSERT_TRUE(monkey.settle()) << qPrintable(monkey.failure());
        EXPECT_TRUE(monkey.millisecondsToExpandAtEdge(1000).has_value())
            << qPrintable(monkey.failure()) << "\n" << qPrintable(monkey.railDescription());
    }
}

// A storm on the settings' General page, where "Quit Amvo" is: no click,
// drag, long press or key ends the program.
TEST(MonkeyAimTest, NeverEndsTheProgram)
{
    RunningProgram program;
    ASSERT_NO_FATAL_FAILURE(program.start());
    TestHookClient &hook = program.amvo->hook();
    XTestInput input(program.desktop.display());
    ASSERT_TRUE(input.isConnected());
    Monkey monkey(hook, input, 7);
    const QJsonObject general{{QStringLiteral("page"), QStringLiteral("general")}};
    ASSERT_TRUE(hook.command(QStringLiteral("openSettings"), general));
    // The button shows once the language has been changed, as a user does.
    const auto find = [&](const QString &objectName) -> std::optional<Monkey::Control> {
        if (const std::optional<QList<Monkey::Window>> windows = monkey.settledWindows()) {
            for (const Monkey::Window &window : *windows) {
                for (const Monkey::Control &control : window.controls) {
                    if (control.objectName == objectName)
                        return control;
                }
            }
        }
        return std::nullopt;
    };
    const std::optional<Monkey::Control> language = find(QStringLiteral("general.language"));
    ASSERT_TRUE(language);
    // On a busy machine the list may open after the keys were sent and
    // swallow nothing: choose again until the language has changed.
    std::optional<Monkey::Control> quit;
    const QDeadlineTimer choosing(scaledMs(30000));
    while (!quit && !choosing.hasExpired()) {
        input.click(language->visible.center());
        input.sync();
        QThread::msleep(scaledMs(300));
        input.key(XTestInput::downArrow);
        input.key(XTestInput::enter);
        input.sync();
        const QDeadlineTimer shown(scaledMs(3000));
        while (!(quit = find(QStringLiteral("general.quit"))) && !shown.hasExpired())
            QThread::msleep(50);
    }
    ASSERT_TRUE(quit) << "no quit button on the page";
    EXPECT_TRUE(quit->quits) << "the program marks its quit button";

    for (int action = 0; action < 150 && program.amvo->isRunning(); ++action) {
        // Back to the page whenever a gesture took the run elsewhere.
        if (action % 10 == 0) {
            ASSERT_TRUE(hook.command(QStringLiteral("openSettings"), general));
        }
        if (!monkey.actOn(QStringLiteral("settings")))
            break;
    }
    EXPECT_TRUE(program.amvo->isRunning()) << "the monkey ended the program\n"
                                            << qPrintable(monkey.recentActions(20).join(u'\n'));
    EXPECT_TRUE(monkey.failure().isEmpty()) << qPrintable(monkey.failure());
    EXPECT_EQ(program.amvo->terminate(60000), std::optional<int>(0))
        << "the program did not end cleanly on a signal\n" << qPrintable(program.amvo->errorOutput().right(4000));
    EXPECT_TRUE(program.amvo->faultReports().isEmpty()) << qPrintable(program.amvo->faultReports().join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndLooks, MonkeyTest,
                         testing::Values(Variant{"english", "light"}, Variant{"english", "dark"},
                                         Variant{"arabic", "light"}, Variant{"arabic", "dark"}),
                         [](const testing::TestParamInfo<Variant> &variant) {
                             return std::string(variant.param.language) + "_" + variant.param.look;
                         });

} // namespace
