// Renders the tool cards (Focus, Keep Awake, Wallpapers, File Tray, Links)
// on the real state with fake ports, in English and Arabic, light and dark,
// into the folder given as the first argument. Run offscreen by
// scripts/card-screenshots.
#include "cards/ModuleCards.h"
#include "core/RailLayout.h"
#include "services/KeepAwakeManager.h"
#include "state/AppState.h"

#include "FakePlatform.h"
#include "TempHome.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPainter>
#include <QWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// What a card needs on screen besides the state's defaults.
using Setup = std::function<void(AppState &, FakePlatform &, const QString &files)>;

// The card over the detail panel's glass colour.
QImage onPanel(QWidget &card, bool dark)
{
    card.resize(282, 10);
    card.show();
    QApplication::processEvents();
    card.resize(282, card.heightForWidth(282) > 0 ? card.heightForWidth(282) : card.sizeHint().height());
    card.layout()->activate();
    card.resize(282, card.layout()->totalHeightForWidth(282));
    QApplication::processEvents();
    const QPixmap pixels = card.grab();
    const int margin = 18;
    QImage image(pixels.size() + QSize(2 * margin, 2 * margin) * pixels.devicePixelRatio(),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixels.devicePixelRatio());
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, image.width(), image.height()), dark ? QColor(0x23, 0x27, 0x2e) : QColor(0xe9, 0xec, 0xf1));
    painter.drawPixmap(margin, margin, pixels);
    painter.end();
    return image;
}

void shoot(const QString &folder, const QString &name, RailModule module, const Setup &setup)
{
    for (const bool arabic : {false, true}) {
        for (const bool dark : {false, true}) {
            FakePlatform platform(QJsonObject{
                {QStringLiteral("appLanguage"), arabic ? QStringLiteral("arabic") : QStringLiteral("english")},
                {QStringLiteral("tovikAppearanceMode"), dark ? QStringLiteral("dark") : QStringLiteral("light")}});
            QTemporaryDir records;
            QTemporaryDir files;
            AppState state(platform.ports(), records.path());
            QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            if (setup)
                setup(state, platform, files.path());
            std::unique_ptr<QWidget> card(ModuleCards::create(module, state, nullptr));
            if (!card)
                continue;
            const QString path = QStringLiteral("%1/%2-%3-%4.png")
                                     .arg(folder, name, arabic ? QStringLiteral("ar") : QStringLiteral("en"),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light"));
            if (!onPanel(*card, dark).save(path))
                std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            else
                std::printf("%s\n", qPrintable(path));
        }
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void focus(AppState &state, FakePlatform &platform, const QString &)
{
    PomodoroState record = state.pomodoro();
    record.start(platform.clock.now().addSecs(-9 * 60 - 25));
    record.reconcileAfterLaunch(platform.clock.now());
    state.setPomodoro(record);
}

void keepAwake(AppState &state, FakePlatform &platform, const QString &)
{
    platform.powerSources.setBattery(true, 57);
    state.keepAwakeManager().start(2 * 3600);
    platform.clock.advance(std::chrono::seconds(1234));
}

} // namespace

int main(int argc, char **argv)
{
    TempHome home;
    QApplication application(argc, argv);
    ModuleCards::install();
    RailLayout::setScaleFactor(1.0);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/cards");
    QDir().mkpath(folder);
    shoot(folder, QStringLiteral("focus"), RailModule::focus, focus);
    shoot(folder, QStringLiteral("keep-awake"), RailModule::keepAwake, keepAwake);
    return 0;
}
