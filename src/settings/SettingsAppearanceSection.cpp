/*
 * Lets the user pick the mode, edge handle, theme and hero colour, with the stored settings as the
 * one source of what is displayed. Handlers write through SettingsView or its AppState, and
 * refresh() reads the values back whenever the view emits settingsChanged. The constructor ends
 * with its own refresh() call, so the first display takes the same path as later ones. The hero
 * colour travels from the dialog through setHeroColor() as hex text, and heroColor() parses it
 * again for the dialog and for each paint of the well.
 */
#include "SettingsAppearanceSection.h"
#include "kit/KitPalette.h"

#include "kit/KitSegmentedControl.h"
#include "SettingsDivider.h"
#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "SettingsThemeCard.h"
#include "SettingsView.h"
#include "state/AppState.h"
#include "theme/TovikAppearanceMode.h"
#include "theme/TovikStyle.h"

#include "kit/KitCheckBox.h"
#include <QColorDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The hero colour's well: a swatch of the stored colour that opens the
// colour chooser.
class ColorWell final : public QPushButton
{
public:
    // Takes a function instead of a colour, so each paint fetches the value current at that moment
    // and the well holds no copy that could go stale. The function must stay callable for as long
    // as the well can paint.
    explicit ColorWell(std::function<QColor()> color) : m_color(std::move(color))
    {
        setFixedSize(44, 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        SettingsStyle::paintRoundedShape(painter, rect(), 6, KitPalette::resolved(TovikStyle::surfaceRaised(), this),
                                         KitPalette::resolved(TovikStyle::hairline(), this, 0.5));
        // Inset by 4 on each side, the 44 by 24 button leaves a 36 by 16 swatch, so the frame
        // stays visible around a colour close to the surface's own.
        SettingsStyle::paintRoundedShape(painter, QRectF(rect()).adjusted(4, 4, -4, -4), 4, m_color());
    }

private:
    std::function<QColor()> m_color;
};

// The hero colour row's own rounded surface.
class HeroRow final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor outline = TovikThemes::accent();
        // Scales the accent's own alpha instead of replacing it: an opaque accent gives 0.24, one
        // at 0.5 gives 0.12.
        outline.setAlphaF(float(outline.alphaF() * 0.24));
        SettingsStyle::paintRoundedShape(painter, rect(), 12, KitPalette::resolved(TovikStyle::surface(), this, 0.42),
                                         outline);
    }
};

} // namespace

SettingsAppearanceSection::SettingsAppearanceSection(SettingsView &view, QWidget *parent)
    : QWidget(parent), m_view(view)
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    // header() hands its value label back through the last argument, so m_modeTitle is set here
    // and refresh() can write the mode's title into it.
    rows->addWidget(header(QStringLiteral("circle.lefthalf.filled"), SettingsStyle::literal("Appearance"), m_modeTitle));
    QList<KitSegmentedControl::Option> modes;
    // Each option pairs the raw value with a title. The raw value is what activated passes on to
    // be stored, so the title can change with the language without affecting the setting.
    for (TovikAppearanceMode mode : allCases<TovikAppearanceMode>())
        modes.append({rawValue(mode), TovikAppearanceModes::title(mode)});
    m_mode = new KitSegmentedControl(modes);
    m_mode->setObjectName(QStringLiteral("appearance.mode"));
    connect(m_mode, &KitSegmentedControl::activated, this, [this](const QString &raw) { m_view.setAppearanceModeRaw(raw); });
    rows->addWidget(m_mode);
    rows->addWidget(new SettingsDivider);

    auto *handleRow = new QHBoxLayout;
    auto *handleTitle = new QWidget;
    auto *handleTitleLayout = new QHBoxLayout(handleTitle);
    handleTitleLayout->setContentsMargins(0, 0, 0, 0);
    handleTitleLayout->setSpacing(6);
    handleTitleLayout->addWidget(new SettingsSymbol(QStringLiteral("rectangle.portrait.and.arrow.right"), 15, QSize(20, 20)));
    handleTitleLayout->addWidget(
        new KitText(SettingsStyle::literal("Edge Handle"), 15, QFont::Bold, TovikStyle::PaletteColor::text), 1);
    handleRow->addWidget(handleTitle, 1);
    m_edgeHandle = new KitCheckBox;
    m_edgeHandle->setObjectName(QStringLiteral("appearance.edgeHandle"));
    m_edgeHandle->setAccessibleName(SettingsStyle::literal("Show Edge Handle"));
    // clicked comes from the user's action and not from setChecked(), so refresh() can set the box
    // without writing the setting again.
    connect(m_edgeHandle, &QAbstractButton::clicked, this, [this](bool on) { m_view.state().setShowEdgeHandle(on); });
    handleRow->addWidget(m_edgeHandle);
    rows->addLayout(handleRow);
    rows->addWidget(new KitText(
        SettingsStyle::literal(
            "Show or hide the handle at the screen edge. The edge remains active when the handle is hidden."),
        11, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0));
    rows->addWidget(new SettingsDivider);

    QWidget *themeHeader = header(QStringLiteral("paintpalette"), SettingsStyle::literal("Theme"), m_themeTitle);
    themeHeader->setContentsMargins(0, 2, 0, 0);
    rows->addWidget(themeHeader);
    auto *cards = new QVBoxLayout;
    cards->setSpacing(8);
    for (TovikTheme theme : allCases<TovikTheme>()) {
        auto *card = new SettingsThemeCard(theme);
        // The theme is captured by value because the loop variable is gone by the time a card is
        // clicked.
        connect(card, &QAbstractButton::clicked, this, [this, theme] { m_view.setThemeRaw(rawValue(theme)); });
        m_themeCards.append(card);
        cards->addWidget(card);
    }
    rows->addLayout(cards);

    // The row is built whatever the theme is, and refresh() decides its visibility. While hidden
    // it takes no room in the layout.
    m_heroRow = new HeroRow;
    m_heroRow->setObjectName(QStringLiteral("appearance.heroColor"));
    auto *hero = new QHBoxLayout(m_heroRow);
    hero->setContentsMargins(10, 10, 10, 10);
    hero->setSpacing(12);
    auto *heroTexts = new QVBoxLayout;
    heroTexts->setSpacing(2);
    heroTexts->addWidget(
        new KitText(SettingsStyle::literal("Hero Color"), 12, QFont::Bold, TovikStyle::PaletteColor::text));
    heroTexts->addWidget(
        new KitText(SettingsStyle::literal("Active controls, selected tabs, and icons follow this color."), 11,
                          QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 2));
    hero->addLayout(heroTexts, 1);
    m_heroWell = new ColorWell([this] { return heroColor(); });
    m_heroWell->setObjectName(QStringLiteral("appearance.heroWell"));
    // The dialog is reused between openings, so it is given the stored colour before it is shown;
    // otherwise it could reopen with an older one. raise() brings forward a dialog that is already
    // open behind another window.
    connect(m_heroWell, &QAbstractButton::clicked, this, [this] {
        QColorDialog *dialog = colorDialog();
        dialog->setCurrentColor(heroColor());
        dialog->show();
        dialog->raise();
    });
    hero->addWidget(m_heroWell);
    rows->addWidget(m_heroRow);

    // refresh() uses the controls without null checks, so the connection and the first call come
    // after all of them have been created.
    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsAppearanceSection::refresh);
    refresh();
}

SettingsAppearanceSection::~SettingsAppearanceSection()
{
    // The dialog has no parent, so Qt's parent-child cleanup would not delete it. If it was never
    // opened, or is already gone, the QPointer is null and the delete does nothing.
    delete m_colorDialog.data();
}

// Returns a row with no parent, which the caller must add to a layout. The label placed in value
// belongs to that row and starts empty; its Maximum policy keeps it no wider than its text while
// the title takes the remaining width.
QWidget *SettingsAppearanceSection::header(const QString &symbol, const QString &title, KitText *&value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SettingsSymbol(symbol, 15, QSize(20, 20)));
    layout->addWidget(new KitText(title, 15, QFont::Bold, TovikStyle::PaletteColor::text), 1);
    value = new KitText(QString(), 12, QFont::Bold, TovikStyle::PaletteColor::secondaryText);
    value->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addWidget(value);
    return row;
}

QColorDialog *SettingsAppearanceSection::colorDialog()
{
    // Created on the first request only. The QPointer turns null if the dialog is destroyed, so a
    // later call makes a new one instead of using a dangling pointer.
    if (!m_colorDialog) {
        // A window of its own, like the desktop's colour panel; no opacity.
        m_colorDialog = new QColorDialog;
        m_colorDialog->setObjectName(QStringLiteral("appearance.colorDialog"));
        m_colorDialog->setOption(QColorDialog::ShowAlphaChannel, false);
        // Without buttons there is no step to accept or cancel: each change of the current colour
        // goes straight to setHeroColor().
        m_colorDialog->setOption(QColorDialog::NoButtons, true);
        m_colorDialog->setWindowTitle(SettingsStyle::literal("Hero Color"));
        connect(m_colorDialog, &QColorDialog::currentColorChanged, this, &SettingsAppearanceSection::setHeroColor);
    }
    return m_colorDialog;
}

QColor SettingsAppearanceSection::heroColor() const
{
    return TovikStyle::colorFromHex(m_view.heroColorHex());
}

void SettingsAppearanceSection::setHeroColor(const QColor &color)
{
    m_view.setHeroColorHex(TovikStyle::hexString(color).value_or(m_view.heroColorHex()));
}

void SettingsAppearanceSection::refresh()
{
    const QString modeRaw = m_view.appearanceModeRaw();
    // Text that matches no mode gets the title of the system mode, while the segmented control
    // below still receives the raw text as stored.
    m_modeTitle->setText(TovikAppearanceModes::title(
        fromRawValue<TovikAppearanceMode>(modeRaw).value_or(TovikAppearanceMode::system)));
    m_mode->setCurrentValue(modeRaw);
    {
        // setChecked() emits toggled when the value changes; the blocker keeps this update from
        // the model silent.
        const QSignalBlocker blocker(m_edgeHandle);
        m_edgeHandle->setChecked(m_view.state().showEdgeHandle());
    }
    const QString themeRaw = m_view.themeRaw();
    const std::optional<TovikTheme> theme = fromRawValue<TovikTheme>(themeRaw);
    m_themeTitle->setText(TovikThemes::title(theme.value_or(TovikTheme::default_)));
    // Cards are compared by raw text, so an unknown stored theme selects none of them, although
    // the title above falls back to the default theme.
    for (SettingsThemeCard *card : m_themeCards)
        card->setSelected(rawValue(card->theme()) == themeRaw);
    // An empty optional equals no theme, so an unknown stored value hides the hero row too.
    m_heroRow->setVisible(theme == TovikTheme::heroLight);
    // The well has no colour to set; repainting makes it ask heroColor() again.
    m_heroWell->update();
}
