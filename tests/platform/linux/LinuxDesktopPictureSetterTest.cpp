#include "platform/linux/LinuxDesktopPictureSetter.h"

#include "AsyncResult.h"
#include "PlainText.h"
#include "FakeProcessRunner.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

namespace {

using Desktop = LinuxDesktopPictureSetter::Desktop;

// The part of a request the tests compare. The defaulted equality lets a whole list be checked at
// once, so an extra, missing or reordered command fails too.
struct Call
{
    QString program;
    QStringList arguments;
    friend bool operator==(const Call &, const Call &) = default;
};

QList<Call> calls(const FakeProcessRunner &processes)
{
    QList<Call> result;
    for (const ProcessRequest &request : processes.requests)
        result.append({request.program, request.arguments});
    return result;
}

// Every program the adapter runs succeeds unless the test queues otherwise.
void succeedByDefault(FakeProcessRunner &processes)
{
    // Each is the first argument of one tool's commands: set for gsettings, -c for xfconf-query,
    // --bg-fill for feh.
    for (const char *first : {"set", "-c", "--bg-fill"})
        processes.results.insert(QString::fromUtf8(first), FakeProcessRunner::exited(0));
}

// The names are captured by value, since the setter calls the source after these arguments are
// gone.
LinuxDesktopPictureSetter::ScreenSource screens(QStringList names, QString primary)
{
    return [names, primary] { return LinuxDesktopPictureSetter::Screens{names, primary}; };
}

// The apostrophe, the double quotes and the spaces each need different treatment in a GVariant
// literal, an address and a script.
const QString picture = QStringLiteral("/home/u/Pictures/it's a \"dune\".png");

// Sets the shared picture and waits for the outcome. The answer is an optional within an optional:
// the outer one tells whether the callback ran, the inner one holds the failure. A callback that
// did not run is turned into a text, so it cannot look like success.
std::optional<QString> setOn(LinuxDesktopPictureSetter &setter, const QString &display)
{
    AsyncResult<std::optional<QString>> result;
    setter.setPicture(picture, display, result.callback());
    const auto &done = result.wait();
    EXPECT_TRUE(done.has_value());
    // The failure's words, without the isolates around the tool's name.
    const std::optional<QString> failure = done.value_or(QStringLiteral("no answer"));
    return failure ? std::optional<QString>(plain(*failure)) : std::nullopt;
}

TEST(LinuxDesktopPictureSetter, DesktopIsTakenFromXdgCurrentDesktop)
{
    // The variable may hold several names parted by colons, so ubuntu:GNOME counts as GNOME
    // through its second part. An empty or unknown value falls to other, the desktop served by
    // feh.
    const struct
    {
        const char *value;
        Desktop desktop;
    } cases[] = {
        {"GNOME", Desktop::gnome},     {"ubuntu:GNOME", Desktop::gnome}, {"Unity", Desktop::gnome},
        {"KDE", Desktop::plasma},      {"XFCE", Desktop::xfce},          {"X-Cinnamon", Desktop::other},
        {"", Desktop::other},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(LinuxDesktopPictureSetter::desktopFrom(QString::fromUtf8(testCase.value)), testCase.desktop)
            << testCase.value;
}

TEST(LinuxDesktopPictureSetter, GnomeSetsBothPicturesAndTheZoomOption)
{
    FakeProcessRunner processes;
    succeedByDefault(processes);
    LinuxDesktopPictureSetter setter(processes, Desktop::gnome, QDBusConnection::sessionBus(),
                                     screens({QStringLiteral("DP-1")}, QStringLiteral("DP-1")));

    EXPECT_FALSE(setOn(setter, QStringLiteral("DP-1")));

    // Two layers of escaping. The address turns spaces into %20 and double quotes into %22 but
    // leaves the apostrophe, which the GVariant literal, itself in single quotes, then needs
    // behind a backslash.
    const QString uri = QStringLiteral("'file:///home/u/Pictures/it\\'s%20a%20%22dune%22.png'");
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    EXPECT_EQ(calls(processes),
              (QList<Call>{
                  {QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri}},
                  {QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri}},
                  {QStringLiteral("gsettings"),
                   {QStringLiteral("set"), schema, QStringLiteral("picture-options"), QStringLiteral("'zoom'")}},
              }));

    // An older GNOME without the dark picture still succeeds; a refused
    // picture stops there and is reported.
    processes.requests.clear();
    // The first result answers picture-uri, the second fails picture-uri-dark, and picture-options
    // falls back to the default success: three requests and no failure.
    processes.queued = {FakeProcessRunner::exited(0), FakeProcessRunner::exited(1)};
    EXPECT_FALSE(setOn(setter, QStringLiteral("DP-1")));
    EXPECT_EQ(processes.requests.size(), 3);

    processes.requests.clear();
    // The refused request is picture-uri itself, so neither the dark picture nor the zoom option
    // is tried.
    processes.queued = {FakeProcessRunner::exited(1)};
    EXPECT_EQ(setOn(setter, QStringLiteral("DP-1")), QStringLiteral("gsettings could not set the desktop picture."));
    EXPECT_EQ(processes.requests.size(), 1);
}

TEST(LinuxDesktopPictureSetter, XfceSetsEveryWorkspaceOfTheDisplay)
{
    FakeProcessRunner processes;
    succeedByDefault(processes);
    LinuxDesktopPictureSetter setter(processes, Desktop::xfce, QDBusConnection::sessionBus(),
                                     screens({QStringLiteral("DP-1"), QStringLiteral("HDMI-1")}, QStringLiteral("DP-1")));
    // The listing holds two traps: workspace0 of DP-1 appears twice but must be set once, and
    // DP-10 begins with the name DP-1 but is another display.
    const QByteArray listing = "/backdrop/screen0/monitorDP-1/workspace0/last-image\n"
                               "/backdrop/screen0/monitorDP-1/workspace0/image-style\n"
                               "/backdrop/screen0/monitorDP-1/workspace1/last-image\n"
                               "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                               "/backdrop/screen0/monitorDP-10/workspace0/last-image\n";
    // Only the listing is queued; the commands that follow are answered by the default for -c.
    processes.queued = {FakeProcessRunner::exited(0, listing)};

    EXPECT_FALSE(setOn(setter, QStringLiteral("DP-1")));

    // With -n and a type, xfconf-query creates a property that does not exist yet, as is the case
    // for the image style of workspace1.
    const auto set = [](const QString &property, const char *type, const QString &value) {
        return Call{QStringLiteral("xfconf-query"),
                    {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), property,
                     QStringLiteral("-n"), QStringLiteral("-t"), QString::fromUtf8(type), QStringLiteral("-s"), value}};
    };
    const QString zero = QStringLiteral("/backdrop/screen0/monitorDP-1/workspace0");
    const QString one = QStringLiteral("/backdrop/screen0/monitorDP-1/workspace1");
    // One listing, then two properties for each of two workspaces: five commands. HDMI-1 and DP-10
    // are left alone.
    EXPECT_EQ(calls(processes),
              (QList<Call>{
                  {QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")}},
                  set(zero + QStringLiteral("/last-image"), "string", picture),
                  set(zero + QStringLiteral("/image-style"), "int", QStringLiteral("5")),
                  set(one + QStringLiteral("/last-image"), "string", picture),
                  set(one + QStringLiteral("/image-style"), "int", QStringLiteral("5")),
              }));

    // A display Xfce has not configured yet gets its first workspace.
    processes.requests.clear();
    processes.queued = {FakeProcessRunner::exited(0, listing)};
    EXPECT_FALSE(setOn(setter, QStringLiteral("DP-2")));
    // The listing and the two properties of the one assumed workspace. The size is asserted
    // because the next check indexes the list.
    ASSERT_EQ(processes.requests.size(), 3);
    EXPECT_EQ(calls(processes)[1], set(QStringLiteral("/backdrop/screen0/monitorDP-2/workspace0/last-image"), "string", picture));
}

TEST(LinuxDesktopPictureSetter, ElsewhereFehFillsTheRootWindow)
{
    FakeProcessRunner processes;
    succeedByDefault(processes);
    LinuxDesktopPictureSetter setter(processes, Desktop::other, QDBusConnection::sessionBus(),
                                     screens({QStringLiteral("default")}, QStringLiteral("default")));
    EXPECT_FALSE(setOn(setter, QStringLiteral("default")));
    // The path travels as one argument, with its quotes and spaces untouched: no shell reads it,
    // so quoting would become part of the name.
    EXPECT_EQ(calls(processes), (QList<Call>{{QStringLiteral("feh"), {QStringLiteral("--bg-fill"), picture}}}));

    processes.queued = {ProcessResult{}}; // feh is not installed
    EXPECT_EQ(setOn(setter, QStringLiteral("default")), QStringLiteral("feh could not set the desktop picture."));
}

TEST(LinuxDesktopPictureSetter, DisplaysComeFromTheScreens)
{
    FakeProcessRunner processes;
    succeedByDefault(processes);
    LinuxDesktopPictureSetter setter(processes, Desktop::gnome, QDBusConnection::sessionBus(),
                                     screens({QStringLiteral("DP-1"), QStringLiteral("HDMI-1")}, QStringLiteral("HDMI-1")));
    // The names keep the order of the source, and the main display is the one it calls primary,
    // not the first.
    EXPECT_EQ(setter.displays(), (QStringList{QStringLiteral("DP-1"), QStringLiteral("HDMI-1")}));
    EXPECT_EQ(setter.mainDisplay(), QStringLiteral("HDMI-1"));
    // Without a screen the source's primary name is empty, and the main display must be no value
    // instead of an empty name.
    LinuxDesktopPictureSetter none(processes, Desktop::gnome, QDBusConnection::sessionBus(), screens({}, {}));
    EXPECT_FALSE(none.mainDisplay());
}

TEST(LinuxDesktopPictureSetter, ScriptLiteralsCarryOnlyText)
{
    // Holds what could end a literal or a line early: double quote, newline, backslash,
    // apostrophe, the line separator U+2028 and angle brackets.
    const QString hostile = QStringLiteral("a\";\nimport(\"x\") //\\ '\u2028</b>");
    const QString literal = LinuxDesktopPictureSetter::javaScriptStringLiteral(hostile);
    // Each such character is written as its four-digit code: the quote as 0022, the newline as
    // 000a, the backslash as 005c. Slashes and brackets of the call stay, as they mean nothing
    // inside a literal.
    EXPECT_EQ(literal, QStringLiteral("\"a\\u0022;\\u000aimport(\\u0022x\\u0022) //\\u005c \\u0027\\u2028\\u003c/b\\u003e\""));
    // Nothing between the delimiters can end the literal or the line.
    const QString inner = literal.mid(1, literal.size() - 2);
    for (const QChar character : inner) {
        EXPECT_NE(character, u'"');
        EXPECT_NE(character, u'\n');
        EXPECT_NE(character, QChar(0x2028));
    }
    // The backslash is doubled as well as the quote escaped; left single, it would take the next
    // character with it.
    EXPECT_EQ(LinuxDesktopPictureSetter::gvariantStringLiteral(QStringLiteral("a'b\\c")), QStringLiteral("'a\\'b\\\\c'"));
}

// A Plasma shell on the test's own session bus that keeps the scripts it is
// given.
class FakePlasmaShell : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
public:
    QStringList scripts;

public Q_SLOTS:
    // The bus finds this slot by its name and argument type, so both have to match the call the
    // setter makes.
    void evaluateScript(const QString &script) { scripts.append(script); }
};

TEST(LinuxDesktopPictureSetter, PlasmaGetsAScriptForTheDisplaysScreen)
{
    // A second, named connection, so that the shell is a separate peer and can appear after the
    // setter has been built.
    QDBusConnection shellBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("plasma"));
    ASSERT_TRUE(shellBus.isConnected());
    FakeProcessRunner processes;
    succeedByDefault(processes);
    LinuxDesktopPictureSetter setter(processes, Desktop::plasma, QDBusConnection::sessionBus(),
                                     screens({QStringLiteral("DP-1"), QStringLiteral("HDMI-1")}, QStringLiteral("HDMI-1")));

    // No Plasma shell running: reported, nothing started for it.
    EXPECT_EQ(setOn(setter, QStringLiteral("DP-1")), QStringLiteral("Plasma could not set the desktop picture."));

    FakePlasmaShell shell;
    // The object is registered before the name, so whoever sees the name finds the object behind
    // it.
    ASSERT_TRUE(shellBus.registerObject(QStringLiteral("/PlasmaShell"), &shell, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(shellBus.registerService(QStringLiteral("org.kde.plasmashell")));

    EXPECT_FALSE(setOn(setter, QStringLiteral("HDMI-1")));
    EXPECT_FALSE(setOn(setter, QStringLiteral("DP-1")));
    ASSERT_EQ(shell.scripts.size(), 2);
    // The script counts from the primary screen, not in the order of the list: HDMI-1 is second
    // there but primary, so it gets 0, and DP-1 gets 1.
    EXPECT_EQ(shell.scripts[0], LinuxDesktopPictureSetter::plasmaScript(picture, 0)); // the primary screen
    EXPECT_EQ(shell.scripts[1], LinuxDesktopPictureSetter::plasmaScript(picture, 1));
    // Address first, script second: the double quotes are already %22, and the apostrophe the
    // address left alone becomes its code 0027.
    EXPECT_TRUE(shell.scripts[1].startsWith(
        QStringLiteral("var picture = \"file:///home/u/Pictures/it\\u0027s%20a%20%22dune%22.png\";\nvar screenIndex = 1;")));
    // Holds for the failed attempt too: without a shell the setter does not turn to feh or another
    // program.
    EXPECT_TRUE(processes.requests.isEmpty());

    // The connection would outlive this test under its name, so the service and the connection are
    // both given up.
    shellBus.unregisterService(QStringLiteral("org.kde.plasmashell"));
    QDBusConnection::disconnectFromBus(QStringLiteral("plasma"));
}

} // namespace

#include "LinuxDesktopPictureSetterTest.moc"
