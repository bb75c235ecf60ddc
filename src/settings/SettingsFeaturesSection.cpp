/*
 * Shows one switch per listed module and keeps the switches, the count and the icons in step with
 * AppState. A click goes to SettingsView::setModuleVisible(), and refresh() reads the result back
 * when the view emits settingsChanged. featureToggleRow() records each switch in m_switches and
 * the Today icon in m_todayIcon, and refresh() works from these, so the rows have to be built
 * before it first runs.
 */
#include "SettingsFeaturesSection.h"
#include "kit/KitPalette.h"

#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "kit/KitSwitch.h"
#include "SettingsSymbol.h"
#include "SettingsView.h"
#include "core/L10n.h"
#include "core/TodayVisuals.h"
#include "base/Clock.h"
#include "theme/RailModulePresentation.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A module's switch row on its own rounded surface.
class FeatureRow final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        SettingsStyle::paintRoundedShape(painter, rect(), 18,
                                         KitPalette::resolved(TovikStyle::surfaceRaised(), this, 0.62),
                                         KitPalette::resolved(TovikStyle::hairline(), this, 0.34));
    }
};

} // namespace

SettingsFeaturesSection::SettingsFeaturesSection(SettingsView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(22);

    auto *header = new QHBoxLayout;
    auto *symbol = new SettingsSymbol(QStringLiteral("slider.horizontal.3"), 20, QSize(28, 28));
    header->addWidget(symbol);
    header->addSpacing(6);
    header->addWidget(
        new KitText(SettingsStyle::literal("Amvo Tabs"), 22, QFont::Bold, TovikStyle::PaletteColor::text), 1);
    m_count = new KitText(QString(), 16, QFont::Bold, TovikStyle::PaletteColor::secondaryText);
    m_count->setObjectName(QStringLiteral("tabs.count"));
    // The count is kept to the width of its text, which leaves the rest of the header to the title
    // with its stretch of 1.
    m_count->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    header->addWidget(m_count);
    rows->addLayout(header);

    rows->addWidget(new KitText(
        SettingsStyle::literal("Drag icons in the Amvo rail to reorder them. Hide anything you do not use here."), 15,
        QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 2));

    auto *columns = new QHBoxLayout;
    columns->setSpacing(42);
    // Both columns have the same stretch and so share the width equally. Six rows of 56 with gaps
    // of 10 make 386 pixels and five make 320, so the closing stretch takes up the right column's
    // spare 66 and keeps its rows at the top.
    for (const QList<RailModule> &modules : {leftColumn(), rightColumn()}) {
        auto *column = new QVBoxLayout;
        column->setSpacing(10);
        for (RailModule module : modules)
            column->addWidget(featureToggleRow(module));
        column->addStretch(1);
        columns->addLayout(column, 1);
    }
    rows->addLayout(columns);

    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsFeaturesSection::refresh);
    refresh();
}

// A module belongs in just one of the two lists. One missing from both would get no switch, and
// one listed twice would have its first switch replaced in m_switches, so refresh() would no
// longer update it.
QList<RailModule> SettingsFeaturesSection::leftColumn()
{
    return {RailModule::today, RailModule::reminders, RailModule::links,
            RailModule::nowPlaying, RailModule::notes, RailModule::prayers};
}

QList<RailModule> SettingsFeaturesSection::rightColumn()
{
    return {RailModule::focus, RailModule::keepAwake, RailModule::calendar, RailModule::fileTray,
            RailModule::wallpapers};
}

// Builds the row of one module and registers its switch. The switch has to be a direct child of
// the row, because refresh() starts from the switch's parent to find the icon.
QWidget *SettingsFeaturesSection::featureToggleRow(RailModule module)
{
    auto *row = new FeatureRow;
    row->setObjectName(QStringLiteral("tabs.") + rawValue(module));
    row->setFixedHeight(56);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(18, 0, 14, 0);
    layout->setSpacing(8);
    auto *icon = new SettingsSymbol(RailModulePresentation::symbol(module), 16, QSize(24, 24));
    // refresh() looks the icon up by this exact name to tint it, so the prefix must be the same in
    // both places.
    icon->setObjectName(QStringLiteral("tabs.icon.") + rawValue(module));
    // Only this icon is kept, because its symbol depends on the time as well as on the module.
    if (module == RailModule::today)
        m_todayIcon = icon;
    layout->addWidget(icon);
    auto *title = new KitText(RailModulePresentation::title(module), 15, QFont::Bold,
                                    TovikStyle::PaletteColor::text);
    title->setObjectName(QStringLiteral("tabs.title.") + rawValue(module));
    title->setMinimumScale(0.82);
    // Ignored keeps a long title from widening its column: the title gets the width left by the
    // icon and the switch.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(title, 1);
    auto *toggle = new KitSwitch;
    toggle->setObjectName(QStringLiteral("tabs.switch.") + rawValue(module));
    toggle->setTint(QColor::fromRgbF(1.0f, 0.74f, 0.02f));
    // Connected to clicked and not to toggled, so only a user's click writes the setting, never
    // the setChecked() in refresh().
    connect(toggle, &QAbstractButton::clicked, this, [this, module](bool on) { m_view.setModuleVisible(module, on); });
    m_switches.insert(module, toggle);
    layout->addWidget(toggle);
    return row;
}

// Runs once at construction and then on each settingsChanged. The Today symbol is also chosen
// here, from the clock in the state's ports, so it moves on to a new hour's symbol when this next
// runs.
void SettingsFeaturesSection::refresh()
{
    const AppState &state = m_view.state();
    const qsizetype visibleCount = state.visibleRailModules().size();
    m_count->setText(
        L10n::format(QStringLiteral("tabs.visibleCount"), QStringLiteral("%d visible"), {qint64(visibleCount)}));
    for (auto entry = m_switches.cbegin(); entry != m_switches.cend(); ++entry) {
        const RailModule module = entry.key();
        KitSwitch *toggle = entry.value();
        // Decides both the check mark and the lock. With one module visible, its switch is on and
        // disabled while the hidden ones stay enabled; showing a second raises the count to 2 and
        // frees both.
        const bool hidden = state.hiddenRailModules().contains(module);
        {
            // Keeps the switch from announcing a change that came from the model.
            const QSignalBlocker blocker(toggle);
            toggle->setChecked(!hidden);
        }
        // The last visible module cannot be switched off from here.
        toggle->setEnabled(!(visibleCount <= 1 && !hidden));
        toggle->update();
        if (auto *icon = toggle->parentWidget()->findChild<SettingsSymbol *>(QStringLiteral("tabs.icon.") + rawValue(module)))
            icon->setTint(RailModulePresentation::tint(module));
    }
    // The hour's own symbol, so Today changes with the time of day.
    if (auto *today = static_cast<SettingsSymbol *>(m_todayIcon))
        today->setSymbol(TodayVisuals::symbol(state.ports().clock->now()));
}
