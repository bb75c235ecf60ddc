/*
 * Shows the state of two audio services and edits the custom radio stations, holding no draft of
 * its own. Typing goes into the view's customRadio fields, and the buttons act through a
 * CustomRadioStationEditor made for that one action. Each of these paths ends in refresh, which
 * reads the view and the services again and brings the widgets into line. The services' changed
 * signals and the view's settingsChanged lead to the same refresh, so a change made elsewhere
 * shows here too. The constructor must have built every widget before the first refresh.
 */
#include "SettingsSoundscapesPage.h"
#include "kit/KitPalette.h"

#include "CustomRadioStationEditor.h"
#include "SettingsDivider.h"
#include "SettingsGroup.h"
#include "kit/KitText.h"
#include "SettingsSectionCard.h"
#include "SettingsStatusRow.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "SettingsToggleRow.h"
#include "SettingsView.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitButton.h"
#include "kit/KitTextField.h"
#include "services/QuranAudioManager.h"
#include "services/SoundscapeAudioManager.h"
#include "state/AppState.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The English string is passed for both arguments, so rewording it at a call site also changes
// what is looked up.
QString localised(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

QColor soundscapesTint()
{
    return RailModulePresentation::tint(RailModule::nowPlaying);
}

// The button has no parent yet, so its icon colour is resolved against the palette widget instead.
// It shows no text, which is why the help string also becomes its accessible name.
QToolButton *plainSymbolButton(const QString &symbol, const QString &help, const QWidget *palette)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setFixedSize(28, 28);
    button->setIconSize(QSize(15, 15));
    button->setIcon(SymbolImage::icon(symbol, KitPalette::resolved(TovikStyle::text(), palette)));
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

// A stream address on one line, shortened in its middle when too long.
class AddressLabel final : public KitText
{
public:
    explicit AddressLabel(const QString &address)
        : KitText(address, 10, QFont::Normal, TovikStyle::PaletteColor::secondaryText), m_address(address)
    {
        // An address reads from left to right even when the interface runs the other way.
        setLayoutDirection(Qt::LeftToRight);
        setMinimumWidth(40);
        // The tooltip keeps the full address within reach when the label shows a shortened one.
        setToolTip(address);
    }
    // The minimum width is 40 however long the address is, so the layout can squeeze the label and
    // leave the rest to the shortening in resizeEvent.
    QSize minimumSizeHint() const override { return QSize(40, KitText::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        KitText::resizeEvent(event);
        // Shortens from the stored address, not from the text on show; otherwise a label once
        // narrowed could not regain the lost characters when widened.
        setText(fontMetrics().elidedText(m_address, Qt::ElideMiddle, width()));
    }

private:
    QString m_address;
};

} // namespace

SettingsSoundscapesPage::SettingsSoundscapesPage(SettingsView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    auto *card = new SettingsSectionCard;
    QVBoxLayout *rows = card->rows();

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SettingsSymbol(QStringLiteral("speaker.wave.2"), 15, QSize(20, 20)));
    header->addWidget(
        new KitText(SettingsStyle::literal("Soundscapes"), 15, QFont::Bold, TovikStyle::PaletteColor::text));
    header->addStretch(1);
    m_badge = new KitText(QString(), 12, QFont::Bold, TovikStyle::PaletteColor::secondaryText);
    m_badge->setObjectName(QStringLiteral("soundscapes.badge"));
    header->addWidget(m_badge);
    rows->addLayout(header);

    rows->addWidget(new SettingsStatusRow(QStringLiteral("Now Playing"),
                                          QStringLiteral("Controls radio and ambient sounds inside Soundscapes."),
                                          QStringLiteral("music.note"), soundscapesTint()));
    auto *open = new KitButton(KitButton::Kind::primary, QString(), SettingsStyle::literal("Open Soundscapes"));
    open->setObjectName(QStringLiteral("soundscapes.open"));
    open->setSymbol(QStringLiteral("sidebar.right"));
    connect(open, &QAbstractButton::clicked, this, [this] { m_view.state().openModule(RailModule::nowPlaying); });
    rows->addWidget(open, 0, Qt::AlignLeading);
    rows->addWidget(new SettingsDivider);

    m_bahrain = new SettingsToggleRow(new SettingsStatusRow(QStringLiteral("Bahrain Quran Radio"),
                                                            QStringLiteral("Show the built-in Bahrain station in Radio."),
                                                            QStringLiteral("radio"), soundscapesTint()));
    m_bahrain->setObjectName(QStringLiteral("soundscapes.bahrain"));
    // The switch only writes to the service; its shown state is set from the service in refresh.
    connect(m_bahrain, &SettingsToggleRow::clicked, this,
            [this](bool on) { m_view.state().quranAudioManager().setIsBahrainStationEnabled(on); });
    rows->addWidget(m_bahrain);
    rows->addWidget(new SettingsDivider);
    rows->addWidget(buildEditor());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsGroup(QStringLiteral("Audio"), card));

    // The handlers use the view through a reference, so the view has to outlive the page. The
    // connections themselves end when the page is destroyed.
    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsSoundscapesPage::refresh);
    // The badge and the stations follow the two services themselves.
    connect(&m_view.state().quranAudioManager(), &QuranAudioManager::changed, this, &SettingsSoundscapesPage::refresh);
    connect(&m_view.state().soundscapeAudioManager(), &SoundscapeAudioManager::changed, this,
            &SettingsSoundscapesPage::refresh);
    // Has to come last: it dereferences the badge, the switch and the widgets assigned in
    // buildEditor, and fills the labels that were created empty.
    refresh();
}

// Builds the station list, the form and the message line, and stores in members the parts that
// refresh updates. The returned widget has no parent until the caller adds it to a layout.
QWidget *SettingsSoundscapesPage::buildEditor()
{
    auto *editor = new QWidget;
    auto *column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(new SettingsSymbol(QStringLiteral("dot.radiowaves.left.and.right"), 13, QSize(18, 18)));
    title->addWidget(new KitText(localised("Custom Radio Stations"), 13, QFont::Bold,
                                       TovikStyle::PaletteColor::text));
    header->addLayout(title);
    header->addStretch(1);
    m_count = new KitText(QString(), 11, QFont::Bold, TovikStyle::PaletteColor::secondaryText);
    m_count->setObjectName(QStringLiteral("soundscapes.count"));
    header->addWidget(m_count);
    m_add = plainSymbolButton(QStringLiteral("plus"), SettingsStyle::literal("Add Station"), this);
    m_add->setObjectName(QStringLiteral("soundscapes.add"));
    // Add and Cancel run the same reset. The editor object is gone when the handler ends, so
    // anything that must last between clicks has to live in the view or the service.
    connect(m_add, &QToolButton::clicked, this, [this] {
        CustomRadioStationEditor(m_view, m_view.state().quranAudioManager()).reset();
        refresh();
    });
    header->addWidget(m_add);
    column->addLayout(header);

    // Left empty here; refresh fills it with one row per station.
    m_stationRows = new QVBoxLayout;
    m_stationRows->setSpacing(0);
    column->addLayout(m_stationRows);

    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("soundscapes.form"));
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    m_name = new KitTextField;
    m_name->setObjectName(QStringLiteral("soundscapes.name"));
    m_name->setPlaceholderText(SettingsStyle::literal("Station name"));
    // textEdited fires for the user's typing but not for setText, so the setText calls in refresh
    // do not come back here and start another refresh. The draft is stored first because refresh
    // copies it back into the field.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_view.customRadioName = text;
        refresh();
    });
    m_address = new KitTextField;
    m_address->setObjectName(QStringLiteral("soundscapes.address"));
    m_address->setPlaceholderText(SettingsStyle::literal("https://stream.example.com/live.mp3"));
    m_address->setLayoutDirection(Qt::LeftToRight);
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_view.customRadioStreamURL = text;
        refresh();
    });
    // Return saves whatever the form holds; the service says what is wrong.
    connect(m_address, &QLineEdit::returnPressed, this, &SettingsSoundscapesPage::save);
    form->addWidget(m_name);
    form->addWidget(m_address);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Has no text or symbol yet, since both depend on whether a station is being edited; refresh
    // sets them.
    m_save = new KitButton(KitButton::Kind::secondary, QString(), QString());
    m_save->setObjectName(QStringLiteral("soundscapes.save"));
    connect(m_save, &QAbstractButton::clicked, this, &SettingsSoundscapesPage::save);
    m_cancel = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Cancel"));
    m_cancel->setObjectName(QStringLiteral("soundscapes.cancel"));
    m_cancel->setSymbol(QStringLiteral("xmark"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        CustomRadioStationEditor(m_view, m_view.state().quranAudioManager()).reset();
        refresh();
    });
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    form->addLayout(buttons);
    column->addWidget(m_form);

    m_message = new KitText(QString(), 12, QFont::DemiBold, TovikStyle::PaletteColor::text, 0);
    m_message->setObjectName(QStringLiteral("soundscapes.message"));
    column->addWidget(m_message);
    return editor;
}

// Builds one station's row. The row's object name ends in the station's id, while its buttons are
// called edit and remove in every row, so a button has to be looked up within its row.
QWidget *SettingsSoundscapesPage::stationRow(const QuranRadioStation &station)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("soundscapes.station.") + station.id);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(new KitText(station.nameEnglish, 12, QFont::DemiBold, TovikStyle::PaletteColor::text));
    texts->addWidget(new AddressLabel(station.streamURL.toString(QUrl::FullyEncoded)));
    layout->addLayout(texts, 1);
    auto *edit = plainSymbolButton(QStringLiteral("pencil"), SettingsStyle::literal("Edit"), this);
    edit->setObjectName(QStringLiteral("edit"));
    auto *remove = plainSymbolButton(QStringLiteral("trash"), SettingsStyle::literal("Remove"), this);
    remove->setObjectName(QStringLiteral("remove"));
    // The station is captured by value because the reference passed in need not last until a
    // click. The refresh that follows may replace this very row while its button is still handling
    // the click.
    connect(edit, &QToolButton::clicked, this, [this, station] {
        CustomRadioStationEditor(m_view, m_view.state().quranAudioManager()).edit(station);
        refresh();
    });
    connect(remove, &QToolButton::clicked, this, [this, station] {
        CustomRadioStationEditor(m_view, m_view.state().quranAudioManager()).remove(station);
        refresh();
    });
    layout->addWidget(edit);
    layout->addWidget(remove);
    return row;
}

// Serves both the button and the Return key. The refresh shows the message and whatever draft the
// attempt left in the view.
void SettingsSoundscapesPage::save()
{
    CustomRadioStationEditor(m_view, m_view.state().quranAudioManager()).save();
    refresh();
}

QString SettingsSoundscapesPage::badgeText() const
{
    const QuranAudioManager &radio = m_view.state().quranAudioManager();
    // Either source is enough: the radio's status or the ambient sounds.
    const bool playing = radio.status().kind == QuranPlayerStatus::Kind::playing
        || m_view.state().soundscapeAudioManager().isPlaying();
    return playing ? localised("Playing") : localised("Ready");
}

// Brings the page into line with the view and the services, and can be called at any time once the
// widgets exist. It runs on every typed character, so the steps that would disturb the user,
// rebuilding rows and setting field text, first check for a difference.
void SettingsSoundscapesPage::refresh()
{
    QuranAudioManager &radio = m_view.state().quranAudioManager();
    const CustomRadioStationEditor editor(m_view, radio);
    // The colour is derived from the same translated word the badge shows, so word and colour
    // cannot disagree.
    const bool playing = badgeText() == localised("Playing");
    m_badge->setText(badgeText());
    if (playing)
        m_badge->setColor(TovikStyle::statusTint(StatusTint::success, KitPalette::scheme(this)));
    else
        m_badge->setRole(TovikStyle::PaletteColor::secondaryText);
    m_bahrain->setChecked(radio.isBahrainStationEnabled());

    const QList<QuranRadioStation> &stations = radio.customStations();
    // With two stations saved and a limit of three, the English text reads 2 of 3.
    m_count->setText(L10n::format(QStringLiteral("radio.customCount"), QStringLiteral("%d of %d"),
                                  {static_cast<long long>(stations.size()),
                                   static_cast<long long>(QuranAudioManager::maximumCustomStations)}));
    m_add->setEnabled(editor.canAddStation());
    QString shown;
    // Joins id, name and address of each station into one string to compare with the last one
    // built. The separators keep neighbouring fields apart: without them, ab followed by c would
    // equal a followed by bc. The order of stations counts as well.
    for (const QuranRadioStation &station : stations)
        shown += station.id + u'\t' + station.nameEnglish + u'\t' + station.streamURL.toString() + u'\n';
    // Rows are rebuilt only when a station was added, removed, changed or moved, so typing in the
    // form leaves them alone. On the first call an empty list equals the empty stored string, and
    // there is nothing to build.
    if (shown != m_shownStations) {
        m_shownStations = shown;
        while (QLayoutItem *item = m_stationRows->takeAt(0)) {
            if (QWidget *row = item->widget()) {
                // The row may hold the button whose click led here, so it cannot be deleted on the
                // spot. Hiding it removes it from sight until the event loop deletes it.
                row->hide();
                row->deleteLater();
            }
            // takeAt hands over the layout item, which does not own its widget, so the two are
            // released separately.
            delete item;
        }
        for (const QuranRadioStation &station : stations)
            m_stationRows->addWidget(stationRow(station));
    }

    m_form->setVisible(editor.isFormShown());
    // setText moves the cursor to the end. Setting an equal text would make it jump after each
    // character typed in the middle.
    if (m_name->text() != m_view.customRadioName)
        m_name->setText(m_view.customRadioName);
    if (m_address->text() != m_view.customRadioStreamURL)
        m_address->setText(m_view.customRadioStreamURL);
    m_save->setText(editor.isEditing() ? localised("Update Station") : localised("Add Station"));
    m_save->setSymbol(editor.isEditing() ? QStringLiteral("checkmark") : QStringLiteral("plus"));
    m_save->setEnabled(editor.isFormComplete());
    // The two labels differ in length, so the layout is told to ask for the button's size again.
    m_save->updateGeometry();
    m_cancel->setVisible(editor.isEditing());

    m_message->setText(m_view.customRadioMessage);
    // An empty message hides the line, so it takes no space in the column.
    m_message->setVisible(!m_view.customRadioMessage.isEmpty());
    m_message->setColor(TovikStyle::statusTint(m_view.customRadioMessageIsError ? StatusTint::failure : StatusTint::success,
                                               KitPalette::scheme(this)));
}
