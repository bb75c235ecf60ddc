/*
 * Offers the language, the rail's placement and behaviour, and a few quick actions. Handlers write
 * through SettingsView or AppState, and refresh() copies the stored values into the controls when
 * the view emits settingsChanged. Choices travel as raw values, and one that fromRawValue() cannot
 * parse is dropped without a write. The group builders set the member pointers that refresh() uses
 * unchecked, so they have to run before it. The text helpers at the end serve both the controls
 * and the summary line, which keeps the two in agreement.
 */
#include "SettingsGeneralPage.h"

#include "kit/KitComboBox.h"
#include "kit/KitSegmentedControl.h"
#include "SettingLine.h"
#include "SettingsControlRow.h"
#include "SettingsDivider.h"
#include "SettingsGroup.h"
#include "SettingsInfoCard.h"
#include "kit/KitSlider.h"
#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "SettingsToggleRow.h"
#include "SettingsView.h"
#include "core/AppRequests.h"
#include "core/L10n.h"
#include "core/LocaleNumbers.h"
#include "core/TovikVersion.h"
#include "kit/KitButton.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The English text is passed both as the key and as the text beside it, so rewording a string here
// also changes the key it is looked up by.
QString localised(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an edge is added. A value outside the enum gives an empty string.
QString edgeWord(RailEdge edge)
{
    switch (edge) {
    case RailEdge::left: return localised("Left");
    case RailEdge::right: return localised("Right");
    case RailEdge::top: return localised("Top");
    }
    return {};
}

// The words differ from the enumerators: top reads "Upper" and bottom "Lower", which keeps a
// position apart from the edge called "Top".
QString positionWord(RailVerticalPosition position)
{
    switch (position) {
    case RailVerticalPosition::top: return localised("Upper");
    case RailVerticalPosition::center: return localised("Middle");
    case RailVerticalPosition::bottom: return localised("Lower");
    }
    return {};
}

// Only large is tested, so any other size reads "Standard".
QString sizeWord(RailSize size)
{
    return size == RailSize::large ? localised("Larger") : localised("Standard");
}

// Builds the options of a segmented control in the order of allCases(). The raw value in each pair
// is what the control's activated handler receives and parses back, and word supplies just the
// visible text.
template <typename E>
QList<KitSegmentedControl::Option> options(QString (*word)(E))
{
    QList<KitSegmentedControl::Option> result;
    for (E value : allCases<E>())
        result.append({rawValue(value), word(value)});
    return result;
}

} // namespace

// Each group builder creates its widgets and stores the ones refresh() needs. Connecting and
// refreshing come last, since refresh() would otherwise reach null pointers. The quick actions are
// aligned to the leading side so that they do not stretch across the page.
SettingsGeneralPage::SettingsGeneralPage(SettingsView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(26);
    layout->addWidget(languageGroup());
    layout->addWidget(applicationGroup());
    layout->addWidget(quickActionsGroup(), 0, Qt::AlignLeading);
    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsGeneralPage::refresh);
    refresh();
}

// MARK: Groups

QWidget *SettingsGeneralPage::languageGroup()
{
    auto *card = new SettingsInfoCard;
    m_language = new KitComboBox;
    m_language->setObjectName(QStringLiteral("general.language"));
    // The raw value is stored as item data, so reading and selecting an entry do not depend on its
    // position or its text. The two language names are not translated, so readers can find their
    // own language whatever the current one is.
    m_language->addItem(localised("Follow System"), rawValue(AppLanguage::system));
    m_language->addItem(QStringLiteral("English"), rawValue(AppLanguage::english));
    m_language->addItem(QStringLiteral("العربية"), rawValue(AppLanguage::arabic));
    m_language->setAccessibleName(localised("App Language"));
    // activated is emitted when the user picks an entry, not when refresh() sets the index, so
    // showing the stored language does not store it again.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        const auto language = fromRawValue<AppLanguage>(m_language->itemData(index).toString());
        if (language)
            m_view.setAppLanguage(*language);
    });
    auto *row = new SettingsControlRow(QStringLiteral("globe"), localised("App Language"),
                                       localised("Choose the language used throughout Amvo."), m_language, 170);
    row->setTextSpacing(3);
    row->setMinimumGap(16);
    card->addRow(row);

    // The divider is kept as a member alongside the hint because refresh() hides both together;
    // hiding the hint alone would leave a line at the bottom of the card.
    m_restartDivider = new SettingsDivider;
    card->addRow(m_restartDivider);
    m_restartHint = new QWidget;
    m_restartHint->setObjectName(QStringLiteral("general.restartHint"));
    auto *hint = new QHBoxLayout(m_restartHint);
    hint->setContentsMargins(0, 10, 0, 10);
    hint->setSpacing(10);
    auto *symbol = new SettingsSymbol(QStringLiteral("arrow.clockwise"), 13, QSize(16, 16));
    symbol->setTint(TovikThemes::accent());
    hint->addWidget(symbol);
    hint->addWidget(new KitText(localised("Quit and reopen Amvo to apply the language everywhere."), 12,
                                      QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0),
                    1);
    hint->addSpacing(8);
    auto *quit = new KitButton(KitButton::Kind::secondary, QString(), localised("Quit Amvo"));
    quit->setObjectName(QStringLiteral("general.quit"));
    // The regular quit: the shell saves the records on its way out.
    connect(quit, &QAbstractButton::clicked, this, [] { QCoreApplication::quit(); });
    hint->addWidget(quit);
    card->addRow(m_restartHint);
    return new SettingsGroup(QStringLiteral("Language"), card);
}

QWidget *SettingsGeneralPage::applicationGroup()
{
    auto *card = new SettingsInfoCard;
    card->addRow(new SettingLine(localised("Amvo App"), TovikVersion::betaLabel(), QStringLiteral("app.badge"),
                                 TovikThemes::accent()));
    card->addRow(new SettingsDivider);
    // The detail is left empty here and filled by refresh() with railSummary(), since it depends
    // on several settings that can change.
    m_summary = new SettingLine(QStringLiteral("Floating edge utility"), QString(), QStringLiteral("sidebar.right"),
                                TovikStyle::statusTint(StatusTint::success, TovikColorScheme::light));
    m_summary->setObjectName(QStringLiteral("general.summary"));
    card->addRow(m_summary);
    card->addRow(new SettingsDivider);

    m_display = new KitComboBox;
    m_display->setObjectName(QStringLiteral("general.display"));
    // Entries carry the raw mode as data, which the handler below parses and refresh() searches
    // for.
    for (RailDisplayMode mode : allCases<RailDisplayMode>())
        m_display->addItem(displayWord(mode), rawValue(mode));
    m_display->setAccessibleName(SettingsStyle::literal("Display"));
    connect(m_display, &QComboBox::activated, this, [this](int index) {
        if (const auto mode = fromRawValue<RailDisplayMode>(m_display->itemData(index).toString()))
            m_view.state().setRailDisplayMode(*mode);
    });
    // Starts without a detail because the sentence depends on the chosen mode; refresh() supplies
    // it through displayDetail(), and the row then shows its detail label.
    m_displayRow = new SettingsControlRow(QStringLiteral("display.2"), SettingsStyle::literal("Display"), QString(),
                                          m_display, 170);
    card->addRow(m_displayRow);
    card->addRow(new SettingsDivider);

    m_edge = new KitSegmentedControl(options<RailEdge>(edgeWord));
    m_edge->setObjectName(QStringLiteral("general.edge"));
    connect(m_edge, &KitSegmentedControl::activated, this, [this](const QString &value) {
        if (const auto edge = fromRawValue<RailEdge>(value))
            m_view.state().setRailEdge(*edge);
    });
    card->addRow(new SettingsControlRow(QStringLiteral("rectangle.inset.filled"), SettingsStyle::literal("Rail edge"),
                                        QString(), m_edge, 246));

    // This divider belongs to the position row below it. refresh() hides the two as a pair when
    // the rail is at the top; otherwise two dividers would meet there.
    m_positionDivider = new SettingsDivider;
    card->addRow(m_positionDivider);
    m_position = new KitSegmentedControl(options<RailVerticalPosition>(positionWord));
    m_position->setObjectName(QStringLiteral("general.position"));
    connect(m_position, &KitSegmentedControl::activated, this, [this](const QString &value) {
        if (const auto position = fromRawValue<RailVerticalPosition>(value))
            m_view.state().setRailVerticalPosition(*position);
    });
    m_positionRow = new SettingsControlRow(
        QStringLiteral("rectangle.inset.filled.and.person.filled"), SettingsStyle::literal("Rail position"),
        SettingsStyle::literal("Move the edge handle to the upper, middle, or lower corner."), m_position, 250);
    card->addRow(m_positionRow);
    card->addRow(new SettingsDivider);

    m_size = new KitSegmentedControl(options<RailSize>(sizeWord));
    m_size->setObjectName(QStringLiteral("general.size"));
    connect(m_size, &KitSegmentedControl::activated, this, [this](const QString &value) {
        if (const auto size = fromRawValue<RailSize>(value))
            m_view.state().setRailSize(*size);
    });
    card->addRow(new SettingsControlRow(QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                        SettingsStyle::literal("Rail size"),
                                        SettingsStyle::literal("Choose Standard or Larger for the edge rail."), m_size,
                                        250));
    card->addRow(new SettingsDivider);

    // SettingsControlRow accepts a single control, so the slider and its value text share this
    // wrapper.
    auto *holdControl = new QWidget;
    auto *holdLayout = new QHBoxLayout(holdControl);
    holdLayout->setContentsMargins(0, 0, 0, 0);
    holdLayout->setSpacing(10);
    m_hold = new KitSlider;
    m_hold->setObjectName(QStringLiteral("general.hold"));
    // The same limits appear in the width measurement below and in the clamp in refresh(). A
    // change to this range has to be made in all three places, or the text may be cut off or the
    // slider may show the wrong end.
    m_hold->setRange(1, 10);
    m_hold->setSingleStep(1);
    m_hold->setPageStep(1);
    m_hold->setFixedWidth(160);
    // valueChanged is also emitted for changes made by code, unlike the clicked and activated
    // signals of the buttons and combo boxes. That is why refresh() has to block signals while it
    // sets this slider.
    connect(m_hold, &QSlider::valueChanged, this,
            [this](int seconds) { m_view.state().setStatusMenuOpenHoldDuration(seconds); });
    m_holdText = new KitText(QString(), 12, QFont::Bold, TovikStyle::PaletteColor::text);
    m_holdText->setObjectName(QStringLiteral("general.holdText"));
    // In the window's own face: a monospaced face of this system would set
    // the value apart and widen its space into a gap. Wide enough for the
    // widest of the values, so the text does not move the slider.
    double widest = 46;
    // Measures the finished text for each of the ten values, because a translation can change the
    // wording with the number and digits can differ in width. The starting value of 46 is the
    // least width used, however short the texts are.
    for (int seconds = 1; seconds <= 10; ++seconds)
        widest = std::max(widest, QFontMetricsF(m_holdText->textFont())
                                      .horizontalAdvance(L10n::format(QStringLiteral("duration.seconds"),
                                                                      QStringLiteral("%d sec"), {seconds})));
    // Rounds up and adds one pixel, so a fractional width is not cut off: 46 becomes 47 and 51.3
    // becomes 53.
    const int valueWidth = int(std::ceil(widest)) + 1;
    m_holdText->setFixedWidth(valueWidth);
    m_holdText->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    holdLayout->addWidget(m_hold);
    holdLayout->addWidget(m_holdText);
    // The row fixes the wrapper to the width given here, so it must be the sum of its parts:
    // slider 160, spacing 10 and the value text. With a text width of 47 that is 217.
    card->addRow(new SettingsControlRow(QStringLiteral("timer"), SettingsStyle::literal("Menu open time"),
                                        SettingsStyle::literal(
                                            "Keep Amvo visible after choosing an item from the tray menu."),
                                        holdControl, m_hold->width() + holdLayout->spacing() + valueWidth));
    card->addRow(new SettingsDivider);

    // A single text serves as the label here; SettingsToggleRow takes a whole widget, which the
    // next row uses for a title with a description.
    auto *animationLabel = new KitText(SettingsStyle::literal("Clipboard Animation"), 13, QFont::Normal,
                                             TovikStyle::PaletteColor::text);
    m_clipboardAnimation = new SettingsToggleRow(animationLabel);
    m_clipboardAnimation->setObjectName(QStringLiteral("general.clipboardAnimation"));
    connect(m_clipboardAnimation, &SettingsToggleRow::clicked, this,
            [this](bool on) { m_view.state().setClipboardAnimationEnabled(on); });
    card->addRow(m_clipboardAnimation);
    card->addRow(new SettingsDivider);

    // The title and its description are wrapped in one widget because the toggle row takes a
    // single label.
    auto *minimizeLabel = new QWidget;
    auto *minimizeTexts = new QVBoxLayout(minimizeLabel);
    minimizeTexts->setContentsMargins(0, 0, 0, 0);
    minimizeTexts->setSpacing(2);
    minimizeTexts->addWidget(new KitText(SettingsStyle::literal("Minimize All Apps Button"), 13, QFont::Bold,
                                               TovikStyle::PaletteColor::text));
    minimizeTexts->addWidget(
        new KitText(SettingsStyle::literal("Show the minimize shortcut in the rail above Refresh and Settings."),
                          12, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0));
    m_minimizeButton = new SettingsToggleRow(minimizeLabel);
    m_minimizeButton->setObjectName(QStringLiteral("general.minimizeButton"));
    // This setting goes through SettingsView and not AppState, and refresh() reads it from the
    // same place. The two calls have to stay on the same side.
    connect(m_minimizeButton, &SettingsToggleRow::clicked, this,
            [this](bool on) { m_view.setMinimizeAllAppsButton(on); });
    card->addRow(m_minimizeButton);
    return new SettingsGroup(QStringLiteral("Application"), card);
}

QWidget *SettingsGeneralPage::quickActionsGroup()
{
    auto *card = new SettingsInfoCard;
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *refresh = new KitButton(KitButton::Kind::primary, QString(), SettingsStyle::literal("Refresh Amvo"));
    refresh->setObjectName(QStringLiteral("general.refresh"));
    refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    // The page does no refreshing of module data itself; it passes the request to the view.
    connect(refresh, &QAbstractButton::clicked, this, [this] { m_view.refreshAllModuleData(); });
    auto *manageTabs = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Manage Tabs"));
    manageTabs->setObjectName(QStringLiteral("general.manageTabs"));
    manageTabs->setSymbol(QStringLiteral("square.grid.2x2"));
    connect(manageTabs, &QAbstractButton::clicked, this,
            [this] { m_view.setSelectedPage(TovikSettingsPage::tabs, false); });
    auto *highlights =
        new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Show Highlights"));
    highlights->setObjectName(QStringLiteral("general.highlights"));
    highlights->setSymbol(QStringLiteral("sparkles"));
    connect(highlights, &QAbstractButton::clicked, this, &SettingsGeneralPage::showHighlights);
    row->addWidget(refresh);
    row->addWidget(manageTabs);
    row->addWidget(highlights);
    card->addRow(row);
    // Both the card and its group are fixed to their natural width. Together with the leading
    // alignment given in the constructor, this keeps the card wrapped closely around its three
    // buttons.
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *group = new SettingsGroup(QStringLiteral("Quick Actions"), card);
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return group;
}

// Posts a request through the shared AppRequests object and does not open the tour itself, so this
// page needs no knowledge of the tour's window.
void SettingsGeneralPage::showHighlights()
{
    // To the front first, so the tour's window does not open behind
    // another application's.
    if (QWidget *settingsWindow = window()) {
        settingsWindow->raise();
        settingsWindow->activateWindow();
    }
    AppRequests::instance().postShowOnboarding();
}

// MARK: Model to controls

void SettingsGeneralPage::refresh()
{
    // Copies the model into the controls and must not write anything back. Handlers that could
    // react to a change made by code are held off by the blockers below, each limited to its own
    // small scope so that the user's next action is heard again.
    const AppState &state = m_view.state();
    {
        const QSignalBlocker blocker(m_language);
        // The entry is found by raw value. With no match findData() returns -1, and setting that
        // index leaves the box with no selection instead of a wrong one.
        m_language->setCurrentIndex(m_language->findData(rawValue(m_view.appLanguage())));
    }
    m_restartDivider->setVisible(m_view.languageRestartRequired());
    m_restartHint->setVisible(m_view.languageRestartRequired());

    // The summary is built from the same stored values as the controls below, including the hold
    // time before it is fitted to the slider's range.
    m_summary->setDetail(railSummary(int(state.visibleRailModules().size()), state.railDisplayMode(), state.railEdge(),
                                     state.railVerticalPosition(), state.railSize(),
                                     state.statusMenuOpenHoldDuration()));
    {
        const QSignalBlocker blocker(m_display);
        m_display->setCurrentIndex(m_display->findData(rawValue(state.railDisplayMode())));
    }
    // The sentence under the title changes with the mode, so it is set again on each refresh.
    m_displayRow->setDetail(displayDetail(state.railDisplayMode()));
    m_edge->setCurrentValue(rawValue(state.railEdge()));
    // A position along the edge applies to the left and right edges only. The stored position is
    // kept while the row is hidden, and the control is still updated, so it is correct when the
    // rail returns to a side.
    const bool sideEdge = state.railEdge() != RailEdge::top;
    m_positionDivider->setVisible(sideEdge);
    m_positionRow->setVisible(sideEdge);
    m_position->setCurrentValue(rawValue(state.railVerticalPosition()));
    m_size->setCurrentValue(rawValue(state.railSize()));

    const double hold = state.statusMenuOpenHoldDuration();
    // Converted once for both the slider and the text. railSummary() uses the same conversion, so
    // the summary shows the same whole number.
    const std::optional<long long> seconds = wholeSeconds(hold);
    {
        // A stored time outside the slider's range shows at its end and is
        // written only when the user moves the slider.
        const QSignalBlocker blocker(m_hold);
        // Clamps while the value is still a long long, because a count of up to 1e12 would not fit
        // an int. A stored 15 puts the slider at 10, 0.4 becomes 0 and puts it at 1, and a time
        // with no whole count also puts it at 1.
        m_hold->setValue(seconds ? int(std::clamp<long long>(*seconds, 1, 10)) : 1);
    }
    // The text shows the stored count and not the slider's place: for a stored 15 the slider
    // stands at 10 while the text gives 15.
    m_holdText->setText(seconds ? L10n::format(QStringLiteral("duration.seconds"), QStringLiteral("%d sec"), {*seconds})
                                : QStringLiteral("–"));
    m_clipboardAnimation->setChecked(state.clipboardAnimationEnabled());
    m_minimizeButton->setChecked(m_view.minimizeAllAppsButton());
}

// MARK: Texts

std::optional<long long> SettingsGeneralPage::wholeSeconds(double seconds)
{
    // Only a hand-edited settings file holds a time that is no number or
    // too large for a whole count; it shows as a dash.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12)
        return std::nullopt;
    // Drops the fraction towards zero, so 2.9 gives 2 and -0.5 gives 0. The check above has to
    // come first, since converting a NaN or a double too large for the integer type is undefined
    // behaviour.
    return static_cast<long long>(std::trunc(seconds));
}

// Used for the menu entries and for the summary, so a mode has the same name in both. A value
// outside the enum gives an empty string.
QString SettingsGeneralPage::displayWord(RailDisplayMode mode)
{
    switch (mode) {
    case RailDisplayMode::primary: return localised("Primary");
    case RailDisplayMode::secondary: return localised("Secondary");
    case RailDisplayMode::activeDisplay: return localised("Current");
    case RailDisplayMode::allDisplays: return localised("All Displays");
    }
    return {};
}

// The longer counterpart of displayWord(), shown as the display row's detail. An empty result, for
// a value outside the enum, would hide the detail label.
QString SettingsGeneralPage::displayDetail(RailDisplayMode mode)
{
    switch (mode) {
    case RailDisplayMode::primary: return localised("Show Amvo on the main display.");
    case RailDisplayMode::secondary: return localised("Prefer the first secondary display when one is connected.");
    case RailDisplayMode::activeDisplay: return localised("Move Amvo to the display under the pointer.");
    case RailDisplayMode::allDisplays: return localised("Show Amvo on every connected display.");
    }
    return {};
}

QString SettingsGeneralPage::railSummary(int visibleModules, RailDisplayMode display, RailEdge edge,
                                         RailVerticalPosition position, RailSize size, double holdSeconds)
{
    // Each part is a sentence of its own language, so the parts keep their
    // order and their numbers their place in either direction.
    const std::optional<long long> seconds = wholeSeconds(holdSeconds);
    // The list always has five parts. At the top edge the third is just "Top", because the
    // position does not apply there, and a hold time without a whole count appears as a dash
    // instead of dropping its part.
    const QStringList parts{
        L10n::plural(QStringLiteral("settings.visibleTabs"), visibleModules, QStringLiteral("%d visible tab"),
                     QStringLiteral("%d visible tabs")),
        displayWord(display),
        edge == RailEdge::top ? edgeWord(edge)
                              : L10n::format(QStringLiteral("settings.edgeAndPosition"), QStringLiteral("%@ %@"),
                                             {edgeWord(edge), positionWord(position)}),
        L10n::format(QStringLiteral("settings.railScale"), QStringLiteral("%d%%"), {size == RailSize::large ? 125 : 100}),
        L10n::format(QStringLiteral("settings.menuHold"), QStringLiteral("%@s menu hold"),
                     {seconds ? LocaleNumbers::count(*seconds) : QStringLiteral("–")}),
    };
    // The bullet is added between finished parts, so a translation handles one part at a time and
    // never the separator.
    return parts.join(QStringLiteral(" • "));
}
