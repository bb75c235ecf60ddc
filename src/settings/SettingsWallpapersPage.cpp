/*
 * Builds the wallpaper settings card once and then keeps it in step with the model. Clicks go out
 * to AppState, directly or through SettingsView, and are not written back into the controls here.
 * The page changes when SettingsView emits settingsChanged, which makes refresh() read the folder
 * name, loading flag and display switch again. The page holds no wallpaper state of its own, so
 * SettingsView can delete and rebuild it on a page switch or language change.
 */
#include "SettingsWallpapersPage.h"

#include "SettingsGroup.h"
#include "kit/KitText.h"
#include "SettingsSectionCard.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "SettingsToggleRow.h"
#include "SettingsView.h"
#include "core/L10n.h"
#include "kit/KitButton.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingsWallpapersPage::SettingsWallpapersPage(SettingsView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    // The button handlers below capture this reference and run long after the constructor returns.
    // That works because it names the AppState the view refers to, not a local object. Each
    // connection also has the page as its context, so it ends when the page is deleted.
    AppState &state = m_view.state();
    auto *card = new SettingsSectionCard;
    QVBoxLayout *rows = card->rows();

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SettingsSymbol(QStringLiteral("photo.on.rectangle.angled"), 15, QSize(20, 20)));
    header->addWidget(
        new KitText(SettingsStyle::literal("Wallpapers"), 15, QFont::Bold, TovikStyle::PaletteColor::text));
    header->addStretch(1);
    // Created empty, like the status line further down; refresh() supplies the text, so the choice
    // between local and web wording is made in one place.
    m_badge = new KitText(QString(), 12, QFont::Bold, TovikStyle::PaletteColor::secondaryText);
    m_badge->setObjectName(QStringLiteral("wallpapers.badge"));
    header->addWidget(m_badge);
    rows->addLayout(header);

    rows->addWidget(new KitText(SettingsStyle::literal("Use a lightweight web wallpaper source, or choose a local "
                                                             "image folder and browse it from the Wallpapers panel."),
                                      12, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 3));

    m_allDisplays = new SettingsToggleRow(new KitText(SettingsStyle::literal("Apply to all displays"), 13,
                                                            QFont::Normal, TovikStyle::PaletteColor::text));
    m_allDisplays->setObjectName(QStringLiteral("wallpapers.allDisplays"));
    // Goes through the view's setter, which hands the value to AppState; refresh() reads it back
    // through the matching getter.
    connect(m_allDisplays, &SettingsToggleRow::clicked, this, [this](bool on) { m_view.setWallpaperAllDisplays(on); });
    rows->addWidget(m_allDisplays);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_refresh = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Refresh"));
    m_refresh->setObjectName(QStringLiteral("wallpapers.refresh"));
    m_refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    connect(m_refresh, &QAbstractButton::clicked, this, [&state] { state.refreshWallpaper(true); });
    auto *choose = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Choose Folder"));
    choose->setObjectName(QStringLiteral("wallpapers.chooseFolder"));
    choose->setSymbol(QStringLiteral("folder"));
    connect(choose, &QAbstractButton::clicked, this, [&state] { state.chooseWallpaperFolder(); });
    auto *open = new KitButton(KitButton::Kind::primary, QString(), SettingsStyle::literal("Open Wallpapers"));
    open->setObjectName(QStringLiteral("wallpapers.open"));
    open->setSymbol(QStringLiteral("sidebar.right"));
    connect(open, &QAbstractButton::clicked, this, [&state] { state.openModule(RailModule::wallpapers); });
    buttons->addWidget(m_refresh);
    buttons->addWidget(choose);
    buttons->addWidget(open);
    buttons->addStretch(1);
    rows->addLayout(buttons);

    m_useWeb = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Use Web Library Instead"));
    m_useWeb->setObjectName(QStringLiteral("wallpapers.useWeb"));
    m_useWeb->setSymbol(QStringLiteral("xmark.circle"));
    connect(m_useWeb, &QAbstractButton::clicked, this, [&state] { state.clearWallpaperFolder(); });
    // The leading alignment keeps the button at its own width; without it the column would stretch
    // it across the card.
    rows->addWidget(m_useWeb, 0, Qt::AlignLeading);

    m_status = new KitText(QString(), 12, QFont::Medium, TovikStyle::PaletteColor::secondaryText, 3);
    m_status->setObjectName(QStringLiteral("wallpapers.status"));
    rows->addWidget(m_status);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsGroup(QStringLiteral("Desktop"), card));
    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsWallpapersPage::refresh);
    // Must stay last: refresh() uses the badge, switch, buttons and status without null checks. It
    // also may show the web library button, and in Qt showing a widget that has no parent yet
    // opens it as a separate window.
    refresh();
}

void SettingsWallpapersPage::refresh()
{
    const AppState &state = m_view.state();
    // An empty name is the only sign of web mode. With a folder named "Photos", the badge reads
    // LOCAL, the web library button appears and the status names Photos; with "", the badge reads
    // WEB and that button is hidden.
    const QString folder = state.wallpaperLocalFolderName();
    const bool local = !folder.isEmpty();
    m_badge->setText(local ? L10n::text(QStringLiteral("LOCAL"), QStringLiteral("LOCAL"))
                           : L10n::text(QStringLiteral("WEB"), QStringLiteral("WEB")));
    m_allDisplays->setChecked(m_view.wallpaperAllDisplays());
    // Off while a load is running, so a click cannot ask for another; it comes back at the first
    // settingsChanged after the flag clears.
    m_refresh->setEnabled(!state.isLoadingWallpaper());
    // A hidden widget takes no room in a Qt layout, so web mode leaves no gap above the status
    // line.
    m_useWeb->setVisible(local);
    m_status->setText(local ? L10n::format(QStringLiteral("wallpaper.usingLocalFolder"),
                                           QStringLiteral("Using local folder: %@"), {folder})
                            : L10n::text(QStringLiteral("Web wallpapers stay cached locally so the app stays light."),
                                         QStringLiteral("Web wallpapers stay cached locally so the app stays light.")));
}
