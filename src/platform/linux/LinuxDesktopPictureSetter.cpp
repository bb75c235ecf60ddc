#include "LinuxDesktopPictureSetter.h"

#include "core/L10n.h"
#include "platform/ProcessRunner.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

#include <memory>

namespace {

const QString gsettings = QStringLiteral("gsettings");
const QString xfconfQuery = QStringLiteral("xfconf-query");
const QString gnomeSchema = QStringLiteral("org.gnome.desktop.background");
const QString xfceChannel = QStringLiteral("xfce4-desktop");
// Xfce's "zoomed": fills the display, proportions kept, overflow cropped.
const QString xfceZoomed = QStringLiteral("5");

QString failureText(const QString &program)
{
    return L10n::format(QStringLiteral("%@ could not set the desktop picture."),
                        QStringLiteral("%@ could not set the desktop picture."), {program});
}

struct Step
{
    QString program;
    QStringList arguments;
    bool mayFail = false;
};

// Runs the steps one after another and stops at the first that fails.
void runSteps(ProcessRunner &processes, QList<Step> steps, std::function<void(std::optional<QString>)> done)
{
    if (steps.isEmpty()) {
        done(std::nullopt);
        return;
    }
    const Step step = steps.takeFirst();
    processes.run(ProcessRequest{step.program, step.arguments},
                  [&processes, step, steps, done](ProcessResult result) {
                      if (!result.succeeded() && !step.mayFail) {
                          done(failureText(step.program));
                          return;
                      }
                      runSteps(processes, steps, done);
                  });
}

QString fileUri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

LinuxDesktopPictureSetter::LinuxDesktopPictureSetter(ProcessRunner &processes, Desktop desktop, QDBusConnection bus,
                                                     ScreenSource screens)
    : m_processes(processes)
    , m_desktop(desktop)
    , m_bus(std::move(bus))
    , m_screens(std::move(screens))
{
}

LinuxDesktopPictureSetter::Desktop LinuxDesktopPictureSetter::desktopFrom(const QString &xdgCurrentDesktop)
{
    const QStringList names = xdgCurrentDesktop.split(u':', Qt::SkipEmptyParts);
    const auto has = [&names](const char *name) {
        return std::any_of(names.cbegin(), names.cend(), [name](const QString &entry) {
            return entry.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
        });
    };
    if (has("KDE"))
        return Desktop::plasma;
    if (has("XFCE"))
        return Desktop::xfce;
    if (has("GNOME") || has("Unity") || has("Budgie"))
        return Desktop::gnome;
    return Desktop::other;
}

LinuxDesktopPictureSetter::Desktop LinuxDesktopPictureSetter::currentDesktop()
{
    return desktopFrom(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

LinuxDesktopPictureSetter::ScreenSource LinuxDesktopPictureSetter::guiScreens()
{
    return [] {
        Screens screens;
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens.names.append(screen->name());
        if (const QScreen *primary = QGuiApplication::primaryScreen())
            screens.primary = primary->name();
        return screens;
    };
}

QStringList LinuxDesktopPictureSetter::displays() const
{
    return m_screens().names;
}

std::optional<QString> LinuxDesktopPictureSetter::mainDisplay() const
{
    const Screens screens = m_screens();
    if (screens.primary.isEmpty() || !screens.names.contains(screens.primary))
        return std::nullopt;
    return screens.primary;
}

void LinuxDesktopPictureSetter::setPicture(const QString &imagePath, const QString &display,
                                           std::function<void(std::optional<QString>)> done)
{
    switch (m_desktop) {
    case Desktop::gnome:
        setGnome(imagePath, std::move(done));
        return;
    case Desktop::plasma:
        setPlasma(imagePath, display, std::move(done));
        return;
    case Desktop::xfce:
        setXfce(imagePath, display, std::move(done));
        return;
    case Desktop::other:
        setFeh(imagePath, std::move(done));
        return;
    }
}

// MARK: GNOME

QString LinuxDesktopPictureSetter::gvariantStringLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

void LinuxDesktopPictureSetter::setGnome(const QString &imagePath, std::function<void(std::optional<QString>)> done)
{
    const QString uri = gvariantStringLiteral(fileUri(imagePath));
    runSteps(m_processes,
             {
                 {gsettings, {QStringLiteral("set"), gnomeSchema, QStringLiteral("picture-uri"), uri}},
                 // Only GNOME 42 and later know the dark-style picture.
                 {gsettings, {QStringLiteral("set"), gnomeSchema, QStringLiteral("picture-uri-dark"), uri}, true},
                 {gsettings,
                  {QStringLiteral("set"), gnomeSchema, QStringLiteral("picture-options"),
                   gvariantStringLiteral(QStringLiteral("zoom"))}},
             },
             std::move(done));
}

// MARK: Plasma

QString LinuxDesktopPictureSetter::javaScriptStringLiteral(const QString &text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (unit == u'"' || unit == u'\\' || unit == u'\'' || unit < 0x20 || unit == 0x7f || unit == 0x2028
            || unit == 0x2029 || unit == u'<' || unit == u'>')
            literal += QStringLiteral("\\u%1").arg(int(unit), 4, 16, QLatin1Char('0'));
        else
            literal += character;
    }
    return literal + u'"';
}

QString LinuxDesktopPictureSetter::plasmaScript(const QString &imagePath, int screenIndex)
{
    // FillMode 2 is "scaled and cropped": the display is filled, the
    // picture's proportions kept.
    return QStringLiteral("var picture = %1;\n"
                          "var screenIndex = %2;\n"
                          "var all = desktops();\n"
                          "for (var i = 0; i < all.length; i++) {\n"
                          "    var desktop = all[i];\n"
                          "    if (desktop.screen != screenIndex)\n"
                          "        continue;\n"
                          "    desktop.wallpaperPlugin = \"org.kde.image\";\n"
                          "    desktop.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                          "    desktop.writeConfig(\"Image\", picture);\n"
                          "    desktop.writeConfig(\"FillMode\", 2);\n"
                          "}\n")
        .arg(javaScriptStringLiteral(fileUri(imagePath)), QString::number(screenIndex));
}

void LinuxDesktopPictureSetter::setPlasma(const QString &imagePath, const QString &display,
                                          std::function<void(std::optional<QString>)> done)
{
    // Plasma numbers its screens with the primary one first.
    const Screens screens = m_screens();
    QStringList order = screens.names;
    if (order.removeAll(screens.primary) > 0)
        order.prepend(screens.primary);
    const int screenIndex = std::max(0, int(order.indexOf(display)));

    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                                       QStringLiteral("org.kde.PlasmaShell"),
                                                       QStringLiteral("evaluateScript"));
    call << plasmaScript(imagePath, screenIndex);
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 20000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, done] {
        watcher->deleteLater();
        if (watcher->isError())
            done(failureText(QStringLiteral("Plasma")));
        else
            done(std::nullopt);
    });
}

// MARK: Xfce

void LinuxDesktopPictureSetter::setXfce(const QString &imagePath, const QString &display,
                                        std::function<void(std::optional<QString>)> done)
{
    ProcessRunner &processes = m_processes;
    const QString monitor = QStringLiteral("/backdrop/screen0/monitor") + display;
    processes.run(
        ProcessRequest{xfconfQuery, {QStringLiteral("-c"), xfceChannel, QStringLiteral("-l")}},
        [&processes, monitor, imagePath, done](ProcessResult listing) {
            if (!listing.succeeded()) {
                done(failureText(xfconfQuery));
                return;
            }
            // Every workspace of the display that has a picture gets the new
            // one; a display without any gets it on its first workspace.
            const QStringList properties = QString::fromUtf8(listing.standardOutput).split(u'\n', Qt::SkipEmptyParts);
            const QRegularExpression imageProperty(u'^' + QRegularExpression::escape(monitor)
                                                   + QStringLiteral("/workspace\\d+/last-image$"));
            QStringList workspaces;
            for (const QString &line : properties) {
                const QString property = line.trimmed();
                if (imageProperty.match(property).hasMatch())
                    workspaces.append(property.chopped(int(QStringLiteral("/last-image").size())));
            }
            if (workspaces.isEmpty())
                workspaces.append(monitor + QStringLiteral("/workspace0"));

            QList<Step> steps;
            for (const QString &workspace : std::as_const(workspaces)) {
                steps.append({xfconfQuery,
                              {QStringLiteral("-c"), xfceChannel, QStringLiteral("-p"), workspace + QStringLiteral("/last-image"),
                               QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"),
                               imagePath}});
                steps.append({xfconfQuery,
                              {QStringLiteral("-c"), xfceChannel, QStringLiteral("-p"), workspace + QStringLiteral("/image-style"),
                               QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"),
                               xfceZoomed}});
            }
            runSteps(processes, steps, done);
        });
}

// MARK: Anything else

void LinuxDesktopPictureSetter::setFeh(const QString &imagePath, std::function<void(std::optional<QString>)> done)
{
    runSteps(m_processes, {{QStringLiteral("feh"), {QStringLiteral("--bg-fill"), imagePath}}}, std::move(done));
}
