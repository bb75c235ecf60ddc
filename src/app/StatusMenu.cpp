#include "StatusMenu.h"

#include "core/L10n.h"
#include "theme/SymbolImage.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QImageReader>
#include <QSystemTrayIcon>

namespace {

QString localized(const QString &english)
{
    return L10n::text(english, english);
}

// The mark the tray shows when the resources carry no status image: a tall
// bar and two rounded blocks, the right ones cut off by the canvas edge.
QPixmap drawnStatusMark(int side, const QColor &color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 16.0, side / 16.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // (x, y, width, height, radius) with y measured from the top.
    painter.drawRoundedRect(QRectF(1.2, 16.0 - 1.1 - 15.8, 4.9, 15.8), 2.45, 2.45);
    painter.drawRoundedRect(QRectF(7.2, 16.0 - 10.0 - 6.3, 9.6, 6.3), 3.15, 3.15);
    painter.drawRoundedRect(QRectF(7.2, 16.0 - 1.7 - 6.5, 10.0, 6.5), 3.25, 3.25);
    return pixmap;
}

} // namespace

StatusMenu::StatusMenu(Trigger trigger, Validator validator, QObject *parent)
    : QObject(parent), m_trigger(std::move(trigger)), m_validator(std::move(validator)), m_menu(std::make_unique<QMenu>())
{
    const QColor tint = m_menu->palette().color(QPalette::WindowText);

    addItem(localized(QStringLiteral("Show Amvo")), StatusMenuAction::showTovik, QString(), tint);
    m_menu->addSeparator();
    addItem(localized(QStringLiteral("Agenda")), StatusMenuAction::openAgenda, QStringLiteral("calendar"), tint);
    addItem(localized(QStringLiteral("Capture")), StatusMenuAction::openCapture, QStringLiteral("mic"), tint);
    addItem(localized(QStringLiteral("Now Playing")), StatusMenuAction::openNowPlaying, QStringLiteral("play.fill"), tint);
    addItem(localized(QStringLiteral("File Tray")), StatusMenuAction::openFileTray, QStringLiteral("folder"), tint);
    addItem(localized(QStringLiteral("Clipboard")), StatusMenuAction::openClipboard, QStringLiteral("doc.on.clipboard"),
            tint);
    m_menu->addSeparator();
    addItem(localized(QStringLiteral("Settings...")), StatusMenuAction::showSettings, QStringLiteral("gearshape"), tint);
    addItem(localized(QStringLiteral("Check for Updates...")), StatusMenuAction::checkForUpdates,
            QStringLiteral("arrow.triangle.2.circlepath"), tint);
    m_menu->addSeparator();
    addItem(localized(QStringLiteral("Quit Amvo")), StatusMenuAction::quit, QStringLiteral("xmark.rectangle"), tint);

    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusMenu::validate);

    m_trayIcon = new QSystemTrayIcon(statusBarIcon(QGuiApplication::palette().color(QPalette::WindowText)), this);
    m_trayIcon->setToolTip(QStringLiteral("Amvo"));
    m_trayIcon->setContextMenu(m_menu.get());
    // Left click opens the same menu, as a status item does.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu->popup(QCursor::pos());
    });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
}

StatusMenu::~StatusMenu()
{
    if (m_trayIcon)
        m_trayIcon->setContextMenu(nullptr);
}

QAction *StatusMenu::addItem(const QString &title, StatusMenuAction which, const QString &symbol, const QColor &tint)
{
    QAction *item = m_menu->addAction(title);
    if (!symbol.isEmpty())
        item->setIcon(SymbolImage::icon(symbol, tint));
    connect(item, &QAction::triggered, this, [this, which] {
        if (m_trigger)
            m_trigger(which);
    });
    m_actions.insert(which, item);
    return item;
}

void StatusMenu::validate()
{
    for (auto entry = m_actions.cbegin(); entry != m_actions.cend(); ++entry)
        entry.value()->setEnabled(m_validator && m_validator(entry.key()));
}

QIcon StatusMenu::statusBarIcon(const QColor &color)
{
    QIcon icon;
    // The application's template drawing, a picture or a scalable one, at
    // the sizes trays ask for.
    for (const QString &resource : {QStringLiteral(":/AmvoStatusTemplate.png"), QStringLiteral(":/AmvoStatusTemplate.svg")}) {
        if (!QFile::exists(resource))
            continue;
        for (int side : {16, 22, 32, 48}) {
            QImageReader reader(resource);
            // 14.4 x 16, the template's proportions.
            reader.setScaledSize(QSize(side * 9 / 10, side));
            QImage image = reader.read();
            if (image.isNull())
                break;
            // A template image: its coverage counts, the colour is ours.
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), color);
            painter.end();
            icon.addPixmap(QPixmap::fromImage(image));
        }
        if (!icon.isNull())
            return icon;
    }
    for (int side : {16, 22, 32, 48})
        icon.addPixmap(drawnStatusMark(side, color));
    return icon;
}
