#include "SettingsView.h"

#include "kit/KitPalette.h"
#include "kit/KitScrollBar.h"

#include "SettingsAlertsPage.h"
#include "SettingsAppearanceSection.h"
#include "SettingsFeaturesSection.h"
#include "SettingsGeneralPage.h"
#include "SettingsGroup.h"
#include "kit/KitText.h"
#include "kit/KitTransition.h"
#include "SettingsLocalDataPage.h"
#include "SettingsNavigationButton.h"
#include "SettingsProfilePage.h"
#include "SettingsSectionCard.h"
#include "SettingsSoundscapesPage.h"
#include "SettingsSystemAppsPage.h"
#include "SettingsUpdatesPage.h"
#include "SettingsWallpapersPage.h"
#include "CustomRadioStationEditor.h"
#include "SettingsStyle.h"
#include "TovikSettingsLogo.h"
#include "core/L10n.h"
#include "core/TovikVersion.h"
#include "base/Preferences.h"
#include "platform/SystemAppearance.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QScrollArea *transparentScrollArea()
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitScrollBar::install(area);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// The area's content over the window's own backdrop: a scroll area fills
// what it is given with the palette's window colour, which is not the
// backdrop the window paints in either look.
void setTransparentContent(QScrollArea *area, QWidget *content)
{
    area->setWidget(content);
    content->setAutoFillBackground(false);
}

// The one-point line between the two columns.
class ColumnLine final : public QWidget
{
public:
    ColumnLine() { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), KitPalette::resolved(TovikStyle::line(), this, 0.72));
    }
};

// The navigation column's own surface.
class NavigationColumn final : public QWidget
{
public:
    NavigationColumn() { setFixedWidth(225); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), KitPalette::resolved(TovikStyle::surface(), this, 0.28));
    }
};

} // namespace

SettingsView::SettingsView(AppState &state, TovikUpdateController &updateController, QWidget *parent)
    : QWidget(parent), m_state(state), m_updateController(updateController)
{
    setObjectName(QStringLiteral("settings"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildNavigation());
    row->addWidget(new ColumnLine);
    row->addWidget(buildContent(), 1);

    connect(&m_state, &AppState::changed, this, &SettingsView::settingsChanged);
    connect(&preferences(), &Preferences::valueChanged, this, &SettingsView::preferenceChanged);
    if (SystemAppearance *appearance = m_state.ports().appearance)
        connect(appearance, &SystemAppearance::changed, this, &SettingsView::applyColorScheme);
    applyColorScheme();
    showPage(false);
}

SettingsView::~SettingsView() = default;

Preferences &SettingsView::preferences() const
{
    return *m_state.ports().preferences;
}

// MARK: Layout

QWidget *SettingsView::buildNavigation()
{
    auto *column = new NavigationColumn;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    // The header: the logo, the product and its version, "Settings".
    auto *header = new QVBoxLayout;
    const QMargins overhang = TovikSettingsLogo::overhang();
    // The logo's box is 58 points, the tile 62 centred in it; what the
    // shadow needs beyond the tile comes off the header's own margins.
    header->setContentsMargins(18, 24, 18, 0);
    header->setSpacing(8);
    auto *logo = new TovikSettingsLogo;
    logo->setObjectName(QStringLiteral("settings.logo"));
    auto *logoRow = new QHBoxLayout;
    logoRow->setContentsMargins(-overhang.left() - 2, -overhang.top() - 2, 0, -overhang.bottom() - 2);
    logoRow->addWidget(logo);
    logoRow->addStretch(1);
    header->addLayout(logoRow);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_productName = new KitText(SettingsStyle::literal("Amvo"), 16, QFont::Bold, TovikStyle::PaletteColor::text);
    names->addWidget(m_productName);
    names->addWidget(
        new KitText(TovikVersion::betaLabel(), 9, QFont::DemiBold, TovikStyle::PaletteColor::mutedText));
    header->addLayout(names);
    m_settingsTitle =
        new KitText(SettingsStyle::literal("Settings"), 22, QFont::Bold, TovikStyle::PaletteColor::text);
    m_settingsTitle->setContentsMargins(0, 8, 0, 0);
    header->addWidget(m_settingsTitle);
    layout->addLayout(header);

    // The page groups.
    auto *groups = new QWidget;
    auto *groupsLayout = new QVBoxLayout(groups);
    groupsLayout->setContentsMargins(10, 2, 10, 20);
    groupsLayout->setSpacing(18);
    for (const TovikSettingsPages::NavigationGroup &group : TovikSettingsPages::navigationGroups()) {
        auto *groupColumn = new QVBoxLayout;
        groupColumn->setSpacing(6);
        m_navigationGroupColumns.append(groupColumn);
        auto *title = new KitText(L10n::text(group.title, group.title), 12, QFont::Bold,
                                        TovikStyle::PaletteColor::mutedText);
        title->setContentsMargins(10, 0, 10, 0);
        m_navigationGroupTitles.append({title, group.title});
        groupColumn->addWidget(title);
        for (TovikSettingsPage page : group.pages) {
            auto *button = new SettingsNavigationButton(page);
            connect(button, &QAbstractButton::clicked, this, [this, page] { setSelectedPage(page, true); });
            m_navigationButtons.insert(page, button);
            groupColumn->addWidget(button);
        }
        groupsLayout->addLayout(groupColumn);
    }
    groupsLayout->addStretch(1);
    m_navigationGroups = groupsLayout;
    QScrollArea *scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("settings.navigation"));
    // Only when even the tightest rows cannot all show does the column
    // scroll, and then it says so.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTransparentContent(scroll, groups);
    groups->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    m_navigationScroll = scroll;
    scroll->viewport()->installEventFilter(this);
    return column;
}

QWidget *SettingsView::buildContent()
{
    m_contentScroll = transparentScrollArea();
    m_contentScroll->setObjectName(QStringLiteral("settings.content"));
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(44, 0, 44, 46);
    holderLayout->setSpacing(0);
    m_contentColumn = new QWidget;
    m_contentColumn->setObjectName(QStringLiteral("settings.column"));
    // As wide as the page allows, not only as wide as its rows ask.
    m_contentColumn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_contentLayout = new QVBoxLayout(m_contentColumn);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(26);
    m_pageTitle = new KitText(QString(), 30, QFont::Bold, TovikStyle::PaletteColor::text);
    m_pageTitle->setObjectName(QStringLiteral("settings.pageTitle"));
    m_pageTitle->setContentsMargins(0, 42, 0, 0);
    m_contentLayout->addWidget(m_pageTitle);
    // Leading, up to the page's width; the rest of the width stays empty.
    auto *columnRow = new QHBoxLayout;
    columnRow->setSpacing(0);
    columnRow->addWidget(m_contentColumn, 1);
    columnRow->addStretch(0);
    holderLayout->addLayout(columnRow);
    holderLayout->addStretch(1);
    // Sized by hand: the page is as tall as its rows need at the column's
    // width, and scrolls when that is taller than the window.
    m_contentScroll->setWidgetResizable(false);
    setTransparentContent(m_contentScroll, holder);
    m_contentScroll->viewport()->installEventFilter(this);
    holder->installEventFilter(this);
    return m_contentScroll;
}

bool SettingsView::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_contentScroll->viewport() && event->type() == QEvent::Resize)
        || (watched == m_contentScroll->widget() && event->type() == QEvent::LayoutRequest)) {
        // After the layouts have taken in the change.
        QMetaObject::invokeMethod(this, &SettingsView::fitContent, Qt::QueuedConnection);
    }
    if (m_navigationScroll && watched == m_navigationScroll->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &SettingsView::fitNavigation, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void SettingsView::fitContent()
{
    QWidget *holder = m_contentScroll->widget();
    const int width = m_contentScroll->viewport()->width();
    holder->layout()->activate();
    const int needed = holder->hasHeightForWidth() ? holder->heightForWidth(width) : holder->sizeHint().height();
    holder->resize(width, std::max({needed, holder->sizeHint().height(), m_contentScroll->viewport()->height()}));
}

void SettingsView::fitNavigation()
{
    // The pages' rows at their full size are taller than the 640-point
    // window leaves them under the header, so the last page would hide
    // below the edge with nothing to say the list scrolls. The rows close
    // up step by step, from the full size down to a still comfortable one,
    // until all of them show.
    struct Spacing
    {
        int row, gap, group, bottom;
    };
    static constexpr Spacing steps[] = {{34, 6, 18, 20}, {32, 5, 14, 14}, {30, 4, 12, 10}, {28, 3, 10, 8},
                                        {26, 2, 8, 6}};
    const int room = m_navigationScroll->viewport()->height();
    for (const Spacing &step : steps) {
        for (SettingsNavigationButton *button : std::as_const(m_navigationButtons))
            button->setFixedHeight(step.row);
        for (QVBoxLayout *column : std::as_const(m_navigationGroupColumns))
            column->setSpacing(step.gap);
        m_navigationGroups->setSpacing(step.group);
        QMargins margins = m_navigationGroups->contentsMargins();
        margins.setBottom(step.bottom);
        m_navigationGroups->setContentsMargins(margins);
        m_navigationGroups->invalidate();
        if (m_navigationGroups->sizeHint().height() <= room)
            break;
    }
}

SettingsNavigationButton *SettingsView::navigationButton(TovikSettingsPage page) const
{
    return m_navigationButtons.value(page);
}

void SettingsView::setSelectedPage(TovikSettingsPage page, bool animated)
{
    m_selectedPage = page;
    showPage(animated);
    Q_EMIT selectedPageChanged(page);
}

void SettingsView::showPage(bool animated)
{
    // The old page blends into the new one as a whole: its title, its body
    // and the navigation's selection change together, none ahead of the
    // others.
    if (m_pageContent)
        KitTransition::crossFade(this, TovikStyle::contentSwap(), !animated || reducesMotion());
    for (auto entry = m_navigationButtons.cbegin(); entry != m_navigationButtons.cend(); ++entry)
        entry.value()->setSelected(entry.key() == m_selectedPage);
    m_pageTitle->setText(TovikSettingsPages::title(m_selectedPage));
    if (m_pageContent) {
        m_contentLayout->removeWidget(m_pageContent);
        m_pageContent->hide();
        m_pageContent->deleteLater();
    }
    QWidget *content = makePage(m_selectedPage);
    content->setObjectName(QStringLiteral("page.") + rawValue(m_selectedPage));
    m_pageContent = content;
    m_contentLayout->addWidget(content);
    // Shown now rather than at the next turn of the event loop, so the
    // page's size is known at once.
    content->show();
    m_contentColumn->setMaximumWidth(TovikSettingsPages::contentMaximumWidth(m_selectedPage));
    fitContent();
    // The scroll bar shows or hides for the new page's height a turn of the
    // event loop later, and the page then fits the width that leaves: both
    // are done now, so the page's first frame is already its last.
    QCoreApplication::sendPostedEvents(m_contentScroll, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    m_contentScroll->verticalScrollBar()->setValue(0);
}

QWidget *SettingsView::makePage(TovikSettingsPage page)
{
    // A section card inside a titled group, as several pages show.
    const auto section = [](const QString &title, QWidget *content, bool wide = false) {
        auto *card = new SettingsSectionCard(wide);
        card->rows()->addWidget(content);
        return new SettingsGroup(title, card);
    };
    switch (page) {
    case TovikSettingsPage::general: return new SettingsGeneralPage(*this);
    case TovikSettingsPage::profile: return new SettingsProfilePage;
    case TovikSettingsPage::appearance:
        return section(QStringLiteral("Appearance"), new SettingsAppearanceSection(*this));
    case TovikSettingsPage::tabs:
        return section(QStringLiteral("Visible Features"), new SettingsFeaturesSection(*this), true);
    case TovikSettingsPage::alerts: return new SettingsAlertsPage(*this);
    case TovikSettingsPage::updates: return new SettingsUpdatesPage(*this);
    case TovikSettingsPage::soundscapes: return new SettingsSoundscapesPage(*this);
    case TovikSettingsPage::appleApps: return new SettingsSystemAppsPage(*this);
    case TovikSettingsPage::wallpapers: return new SettingsWallpapersPage(*this);
    case TovikSettingsPage::localData: return new SettingsLocalDataPage(*this);
    }
    return new QWidget;
}

// MARK: Stored settings

QString SettingsView::appearanceModeRaw() const
{
    return preferences().string(TovikAppearanceModes::settingKey).value_or(QStringLiteral("system"));
}

void SettingsView::setAppearanceModeRaw(const QString &raw)
{
    // Light or dark blends in over the old look, as a new theme does.
    if (raw != appearanceModeRaw())
        KitTransition::crossFade(this, TovikStyle::contentSwap(), reducesMotion());
    preferences().setValue(TovikAppearanceModes::settingKey, raw);
}

QString SettingsView::themeRaw() const
{
    return preferences().string(TovikThemes::settingKey).value_or(QStringLiteral("default"));
}

void SettingsView::setThemeRaw(const QString &raw)
{
    // A new theme blends in over the old one rather than snapping. Colours
    // read the stored theme as they paint, so the old look is pictured
    // before the new theme is stored.
    if (raw != themeRaw())
        KitTransition::crossFade(this, TovikStyle::contentSwap(), reducesMotion());
    preferences().setValue(TovikThemes::settingKey, raw);
}

QString SettingsView::heroColorHex() const
{
    return preferences().string(heroColorKey).value_or(TovikStyle::defaultHeroColorHex);
}

void SettingsView::setHeroColorHex(const QString &hex)
{
    preferences().setValue(heroColorKey, hex);
}

std::optional<TovikColorScheme> SettingsView::preferredColorScheme() const
{
    const TovikTheme theme = fromRawValue<TovikTheme>(themeRaw()).value_or(TovikTheme::default_);
    const TovikAppearanceMode mode =
        fromRawValue<TovikAppearanceMode>(appearanceModeRaw()).value_or(TovikAppearanceMode::system);
    return TovikColorSchemes::preferred(theme, mode);
}

TovikColorScheme SettingsView::colorScheme() const
{
    return preferredColorScheme().value_or(TovikColorSchemes::system(m_state.ports().appearance));
}

void SettingsView::applyColorScheme()
{
    const TovikColorScheme scheme = colorScheme();
    setProperty(RailPainting::colorSchemeProperty, int(scheme));
    // The desktop's own controls (menus, sliders, check boxes) in the
    // window's look, whatever the desktop's palette is.
    setPalette(KitPalette::controls(scheme));
    // Labels and blocks resolve their colours when they paint.
    update();
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
}

// MARK: Language

AppLanguage SettingsView::appLanguage() const
{
    return AppLanguages::current(&preferences());
}

void SettingsView::setAppLanguage(AppLanguage language)
{
    AppLanguages::save(language, preferences());
    preferences().setValue(AppLanguages::settingKey, rawValue(language));
    m_languageRestartRequired = true;
    Q_EMIT settingsChanged();
}

bool SettingsView::reducesMotion() const
{
    const SystemAppearance *appearance = m_state.ports().appearance;
    return appearance && appearance->prefersReducedMotion();
}

void SettingsView::retranslate()
{
    for (auto entry = m_navigationButtons.cbegin(); entry != m_navigationButtons.cend(); ++entry)
        entry.value()->retranslate();
    for (const auto &[label, english] : m_navigationGroupTitles)
        label->setText(L10n::text(english, english));
    // Pages are rebuilt in the new language; their state lives in the model.
    showPage(false);
}

void SettingsView::preferenceChanged(const QString &key)
{
    if (key == TovikThemes::settingKey || key == TovikAppearanceModes::settingKey || key == heroColorKey)
        applyColorScheme();
    if (key == AppLanguages::settingKey)
        retranslate();
    Q_EMIT settingsChanged();
}

// MARK: Shared switches and actions

bool SettingsView::wallpaperAllDisplays() const
{
    return m_state.wallpaperApplyToAllDisplays();
}

void SettingsView::setWallpaperAllDisplays(bool on)
{
    m_state.setWallpaperApplyToAllDisplays(on);
}

bool SettingsView::minimizeAllAppsButton() const
{
    return m_state.showMinimizeAllAppsButton();
}

void SettingsView::setMinimizeAllAppsButton(bool on)
{
    m_state.setShowMinimizeAllAppsButton(on);
}

bool SettingsView::isModuleVisible(RailModule module) const
{
    return !m_state.hiddenRailModules().contains(module);
}

void SettingsView::setModuleVisible(RailModule module, bool visible)
{
    m_state.setRailModule(module, visible);
    // A refused hide publishes nothing; the switch still has to read on.
    Q_EMIT settingsChanged();
}

void SettingsView::refreshAllModuleData()
{
    m_state.refreshCalendarEvents();
    m_state.refreshReminders();
    m_state.refreshAppleNoteFolders(true);
    m_state.refreshAppleNotes(false);
    m_state.refreshNowPlaying();
    m_state.refreshTodayWeather(true);
    m_state.refreshPrayerTimesIfNeeded();
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window system showing the window again (restored from the dock
    // or another desktop) is not the settings coming on screen: what is
    // being typed stays.
    if (event->spontaneous())
        return;
    // Whenever the settings come on screen, the radio form edits the
    // selected custom station.
    CustomRadioStationEditor(*this, m_state.quranAudioManager()).loadDraft();
    Q_EMIT settingsChanged();
}

// MARK: Painting

void SettingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SettingsStyle::paintWindowBackground(painter, rect(), colorScheme());
}
