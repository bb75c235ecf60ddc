/*
 * Builds the page's widgets once and then mirrors the application state into them. Clicks write to
 * the state or open a module, and the view's settingsChanged signal runs refresh, which updates
 * texts and enabled states in place. The two lists, search providers and records that failed to
 * load, are rebuilt only when a string describing their rows differs from the last one shown. What
 * is typed into the search site form is kept in the view, not in the page, so a page built later
 * starts with the same text.
 */
#include "SettingsLocalDataPage.h"
#include "kit/KitPalette.h"

#include "kit/KitSegmentedControl.h"
#include "SettingsControlRow.h"
#include "SettingsGroup.h"
#include "SettingsInfoCard.h"
#include "kit/KitText.h"
#include "SettingsStatusRow.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "SettingsView.h"
#include "core/L10n.h"
#include "core/WebSearchProvider.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitButton.h"
#include "kit/KitTextField.h"
#include "state/AppState.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"
#include "core/LocaleNumbers.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The web search block's own rounded, outlined surface.
class WebSearchBlock final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        // The colours are resolved for this widget at each paint, so nothing has to be stored or
        // refreshed here.
        QPainter painter(this);
        SettingsStyle::paintRoundedShape(painter, rect(), 12, KitPalette::resolved(TovikStyle::surface(), this, 0.34),
                                         KitPalette::resolved(TovikStyle::hairline(), this, 0.24));
    }
};

// A provider's row: a click anywhere on it but its remove button selects
// the provider.
class ProviderRow final : public QWidget
{
public:
    explicit ProviderRow(std::function<void()> select) : m_select(std::move(select)) {}

protected:
    // Accepting the press makes this row receive the matching release; left ignored, as QWidget
    // does by default, the press would go on to the parent. The remove button takes its own
    // presses, so they do not select the provider.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row cancels the click, as with an ordinary button: in a row 26
        // pixels high, letting go at y = 40 selects nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_select();
    }

private:
    std::function<void()> m_select;
};

// The symbol's box is four pixels larger than the text size, so size 15 gives 19 by 19. The
// returned row has no parent until the caller adds it to another layout.
QHBoxLayout *headerRow(const QString &symbol, const QString &title, int size, const QString &trailing)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new SettingsSymbol(symbol, size, QSize(size + 4, size + 4)));
    row->addWidget(new KitText(title, size, QFont::Bold, TovikStyle::PaletteColor::text));
    row->addStretch(1);
    // Only a null string leaves the trailing label out; an empty one that is not null still adds a
    // label.
    if (!trailing.isNull())
        row->addWidget(new KitText(trailing, 12, QFont::Bold, TovikStyle::PaletteColor::secondaryText));
    return row;
}

} // namespace

SettingsLocalDataPage::SettingsLocalDataPage(SettingsView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    auto *card = new SettingsInfoCard;
    // This replaces the card's usual zero spacing: blocks stand 12 apart, while the rows inside
    // the nested layouts stand 8 apart.
    card->rows()->setSpacing(12);
    card->addRow(headerRow(QStringLiteral("tray.full"), SettingsStyle::literal("Local Holding Areas"), 15,
                           SettingsStyle::literal("Stored on this computer")));

    auto *counts = new QVBoxLayout;
    counts->setSpacing(8);
    // Both rows start without a detail text; refresh writes the counts.
    m_linksCount = new SettingsStatusRow(QStringLiteral("Copy & Links"), QString(), QStringLiteral("star"),
                                         RailModulePresentation::tint(RailModule::links));
    m_linksCount->setObjectName(QStringLiteral("localData.linksCount"));
    m_trayCount = new SettingsStatusRow(QStringLiteral("File Tray"), QString(), QStringLiteral("tray.and.arrow.down"),
                                        RailModulePresentation::tint(RailModule::fileTray));
    m_trayCount->setObjectName(QStringLiteral("localData.trayCount"));
    counts->addWidget(m_linksCount);
    counts->addWidget(m_trayCount);
    card->addRow(counts);

    // A record on disk that was not loaded is named here with the reason,
    // since it is kept as it is and changes to it are not saved.
    m_keptRecords = new QVBoxLayout;
    m_keptRecords->setSpacing(8);
    card->addRow(m_keptRecords);

    QList<KitSegmentedControl::Option> limits;
    // Each option's value is plain digits and only its label is formatted for display. The value
    // has to stay plain because the handler below reads it with toInt and refresh selects the
    // option by the same QString::number form.
    for (int limit : AppState::clipboardHistoryLimitOptions)
        limits.append({QString::number(limit), LocaleNumbers::count(limit)});
    m_limit = new KitSegmentedControl(limits);
    m_limit->setObjectName(QStringLiteral("localData.clipboardLimit"));
    m_limit->setAccessibleName(SettingsStyle::literal("Clipboard history"));
    connect(m_limit, &KitSegmentedControl::activated, this,
            [this](const QString &value) { m_view.state().setClipboardHistoryLimit(value.toInt()); });
    auto *limitRow = new SettingsControlRow(QStringLiteral("doc.on.clipboard"), SettingsStyle::literal("Clipboard history"),
                                            SettingsStyle::literal("Choose how many recent copied items Amvo keeps."),
                                            m_limit, 220);
    limitRow->setMinimumGap(12);
    limitRow->setContentsMargins(0, 4, 0, 4);
    card->addRow(limitRow);

    card->addRow(buildWebSearch());

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto *openLinks = new KitButton(KitButton::Kind::primary, QString(), SettingsStyle::literal("Open Copy & Links"));
    openLinks->setObjectName(QStringLiteral("localData.openLinks"));
    openLinks->setSymbol(QStringLiteral("doc.on.doc"));
    connect(openLinks, &QAbstractButton::clicked, this, [this] { m_view.state().openModule(RailModule::links); });
    auto *openTray = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Open File Tray"));
    openTray->setObjectName(QStringLiteral("localData.openFileTray"));
    openTray->setSymbol(QStringLiteral("tray.and.arrow.down"));
    connect(openTray, &QAbstractButton::clicked, this, [this] { m_view.state().openModule(RailModule::fileTray); });
    m_clearTray = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Clear Tray"));
    m_clearTray->setObjectName(QStringLiteral("localData.clearTray"));
    m_clearTray->setSymbol(QStringLiteral("trash"));
    connect(m_clearTray, &QAbstractButton::clicked, this, &SettingsLocalDataPage::clearTray);
    actions->addWidget(openLinks);
    actions->addWidget(openTray);
    actions->addWidget(m_clearTray);
    actions->addStretch(1);
    card->addRow(actions);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The group localises its title itself, so the bare text is passed here.
    layout->addWidget(new SettingsGroup(QStringLiteral("Local Holding Areas"), card));
    // With the page as receiver, the connection ends when the page is destroyed.
    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsLocalDataPage::refresh);
    // This comes last because refresh writes to the rows, layouts and buttons created above,
    // including those made in buildWebSearch.
    refresh();
}

// Called once, before the first refresh, which needs the provider layout and the selected
// provider's label made here. The block has no parent until the card takes it.
QWidget *SettingsLocalDataPage::buildWebSearch()
{
    auto *block = new WebSearchBlock;
    block->setObjectName(QStringLiteral("localData.webSearch"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new SettingsSymbol(QStringLiteral("magnifyingglass"), 12, QSize(16, 16)));
    header->addWidget(
        new KitText(SettingsStyle::literal("Web Search"), 12, QFont::Bold, TovikStyle::PaletteColor::text));
    header->addStretch(1);
    m_selectedProvider = new KitText(QString(), 11, QFont::Bold, TovikStyle::PaletteColor::secondaryText);
    m_selectedProvider->setObjectName(QStringLiteral("localData.selectedProvider"));
    header->addWidget(m_selectedProvider);
    column->addLayout(header);

    m_providerRows = new QVBoxLayout;
    m_providerRows->setSpacing(6);
    column->addLayout(m_providerRows);

    auto *form = new QHBoxLayout;
    form->setSpacing(8);
    m_providerTitle = new KitTextField;
    m_providerTitle->setObjectName(QStringLiteral("localData.providerTitle"));
    m_providerTitle->setPlaceholderText(SettingsStyle::literal("Site name"));
    // The fields start from the text held in the view, so an unfinished entry comes back when the
    // page is built again.
    m_providerTitle->setText(m_view.newSearchProviderTitle);
    m_providerTemplate = new KitTextField;
    m_providerTemplate->setObjectName(QStringLiteral("localData.providerTemplate"));
    m_providerTemplate->setPlaceholderText(SettingsStyle::literal("Search URL with {query}"));
    m_providerTemplate->setText(m_view.newSearchProviderTemplate);
    // Right to left, a web address still reads left to right.
    m_providerTemplate->setLayoutDirection(Qt::LeftToRight);
    // textEdited fires for the user's typing but not for setText or clear, so code that empties a
    // field must also empty the view's copy. The copy is updated before updateAddButton, which
    // reads it instead of the field.
    connect(m_providerTitle, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_view.newSearchProviderTitle = text;
        updateAddButton();
    });
    connect(m_providerTemplate, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_view.newSearchProviderTemplate = text;
        updateAddButton();
    });
    m_addProvider = new KitButton(KitButton::Kind::secondary, QString(), QString());
    m_addProvider->setObjectName(QStringLiteral("localData.addProvider"));
    m_addProvider->setSymbol(QStringLiteral("plus"));
    m_addProvider->setToolTip(SettingsStyle::literal("Add search site"));
    m_addProvider->setAccessibleName(SettingsStyle::literal("Add search site"));
    m_addProvider->setFixedSize(32, 32);
    connect(m_addProvider, &QAbstractButton::clicked, this, &SettingsLocalDataPage::addSearchProvider);
    // The stretch factors share the width left beside the button 2 to 3: of 250 pixels, the name
    // gets 100 and the address 150.
    form->addWidget(m_providerTitle, 2);
    form->addWidget(m_providerTemplate, 3);
    form->addWidget(m_addProvider);
    column->addLayout(form);

    m_formMessage = new KitText(QString(), 11, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 2);
    m_formMessage->setObjectName(QStringLiteral("localData.formMessage"));
    m_formMessage->setColor(TovikStyle::statusTint(StatusTint::failure, TovikColorScheme::light));
    // Stays hidden until an attempt to add a site is refused.
    m_formMessage->hide();
    column->addWidget(m_formMessage);
    // The view may already hold a complete entry, so the button's state is set now and not at the
    // first keystroke.
    updateAddButton();
    return block;
}

QWidget *SettingsLocalDataPage::providerRow(const WebSearchProvider &provider, bool selected)
{
    // The handlers below capture a copy of the id, since the provider reference may no longer be
    // valid by the time the row is clicked.
    const QString id = provider.id;
    auto *row = new ProviderRow([this, id] { m_view.state().setSelectedWebSearchProviderID(id); });
    row->setObjectName(QStringLiteral("localData.provider.") + id);
    row->setMinimumHeight(26);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *mark = new SettingsSymbol(selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), 12,
                                    QSize(16, 16));
    mark->setObjectName(QStringLiteral("mark"));
    mark->setTint(selected ? RailModulePresentation::tint(RailModule::links)
                           : KitPalette::resolved(TovikStyle::secondaryText(), this));
    layout->addWidget(mark);
    layout->addWidget(new KitText(provider.title, 12, QFont::DemiBold, TovikStyle::PaletteColor::text));
    layout->addStretch(1);
    // Built-in providers get no remove button, so this page offers no way to delete them.
    if (!provider.isBuiltIn) {
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("remove"));
        remove->setAutoRaise(true);
        remove->setFixedSize(26, 26);
        remove->setIconSize(QSize(14, 14));
        remove->setIcon(SymbolImage::icon(QStringLiteral("trash"),
                                             KitPalette::resolved(TovikStyle::secondaryText(), this)));
        remove->setToolTip(SettingsStyle::literal("Remove search site"));
        remove->setAccessibleName(SettingsStyle::literal("Remove search site"));
        connect(remove, &QToolButton::clicked, this, [this, id] { m_view.state().deleteWebSearchProvider(id); });
        layout->addWidget(remove);
    }
    return row;
}

bool SettingsLocalDataPage::canAddSearchProvider(const QString &title, const QString &searchURLTemplate)
{
    // A title of blanks alone fails, and so does a template without the placeholder, which would
    // leave no place for the search words. This is only the form's own check; the state can still
    // refuse an entry that passes it.
    return !title.trimmed().isEmpty() && searchURLTemplate.contains(WebSearchProvider::queryPlaceholder);
}

void SettingsLocalDataPage::addSearchProvider()
{
    // The same test that enables the button guards the handler, so an incomplete entry leaves both
    // the state and the message untouched.
    if (!canAddSearchProvider(m_view.newSearchProviderTitle, m_view.newSearchProviderTemplate))
        return;
    // An empty result means the site was added; otherwise it is the reason to show to the user.
    const QString refusal =
        m_view.state().addWebSearchProvider(m_view.newSearchProviderTitle, m_view.newSearchProviderTemplate);
    if (refusal.isEmpty()) {
        // The view's copies and the fields are cleared separately, because clearing a field does
        // not emit textEdited.
        m_view.newSearchProviderTitle.clear();
        m_view.newSearchProviderTemplate.clear();
        m_providerTitle->clear();
        m_providerTemplate->clear();
    }
    // What was typed stays for the user to correct; the reason says what.
    m_formMessage->setText(refusal);
    // A success also hides the message left by an earlier refusal.
    m_formMessage->setVisible(!refusal.isEmpty());
    // After a success the title is empty and the button goes off; after a refusal the kept text
    // still passes the check, so the user can try again.
    updateAddButton();
}

QString SettingsLocalDataPage::formMessage() const
{
    // isVisibleTo ignores whether the page itself is on screen, so the message is reported even
    // while the page is hidden; isVisible would then be false.
    return m_formMessage->isVisibleTo(this) ? m_formMessage->text() : QString();
}

void SettingsLocalDataPage::clearTray()
{
    // Only the references go; the files stay where they are.
    m_view.state().setFileTrayItems({});
    // The selection names items by id, so it is emptied too; otherwise it would go on naming items
    // that have left the tray.
    m_view.state().setSelectedFileTrayIDs({});
}

QString SettingsLocalDataPage::keptRecordDetail(LocalStore::LoadProblem problem)
{
    switch (problem) {
    case LocalStore::LoadProblem::tooLarge:
        // Whole-number division turns bytes into megabytes and drops any fraction: a limit of
        // 8388608 bytes would read as 8.
        return L10n::format(QStringLiteral("storage.recordTooLarge"),
                            QStringLiteral("Not loaded: the file is larger than %d MB. It is kept as it is, and "
                                           "changes to it are not saved."),
                            {static_cast<long long>(LocalStore::maximumRecordBytes / (1024 * 1024))});
    case LocalStore::LoadProblem::undecodable:
        return L10n::text(QStringLiteral("Not loaded: the file is damaged or from a newer version. It is kept as it "
                                         "is, and changes to it are not saved."),
                          QStringLiteral("Not loaded: the file is damaged or from a newer version. It is kept as it "
                                         "is, and changes to it are not saved."));
    case LocalStore::LoadProblem::unreadable:
        // Leaves the switch for the general text below, which also answers for a value outside the
        // three cases.
        break;
    }
    return L10n::text(QStringLiteral("Not loaded: the file cannot be read. It is kept as it is, and changes to it are "
                                     "not saved."),
                      QStringLiteral("Not loaded: the file cannot be read. It is kept as it is, and changes to it are "
                                     "not saved."));
}

void SettingsLocalDataPage::refreshKeptRecords()
{
    const LocalStore &store = m_view.state().store();
    QList<std::pair<LocalStore::Key, LocalStore::LoadProblem>> kept;
    // Describes the rows as text, one line for each kept record with its key name and problem
    // number, so one comparison shows whether a record or its reason changed. It is empty when
    // every record loaded.
    QString shown;
    for (const LocalStore::Key key : LocalStore::allKeys) {
        if (const std::optional<LocalStore::LoadProblem> problem = store.loadProblem(key)) {
            kept.append({key, *problem});
            shown += LocalStore::keyName(key) + u'\t' + QString::number(int(*problem)) + u'\n';
        }
    }
    if (shown == m_shownKeptRecords)
        return;
    m_shownKeptRecords = shown;
    // takeAt hands over the layout item but does not delete its widget, so the two are released
    // separately; it returns null once the layout is empty. Hiding the row at once matters because
    // deleteLater waits for the event loop, and until then the old row could show among the new
    // ones.
    while (QLayoutItem *item = m_keptRecords->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    const QColor tint = TovikStyle::statusTint(StatusTint::failure, TovikColorScheme::light);
    for (const auto &[key, problem] : std::as_const(kept)) {
        const QString file = store.fileOf(key);
        // Shows only the file name, the full path being in the tooltip: "data/a.json" gives
        // "a.json". Without a slash lastIndexOf returns -1, so mid starts at 0 and keeps the whole
        // string.
        auto *row = new SettingsStatusRow(file.mid(file.lastIndexOf(u'/') + 1), keptRecordDetail(problem),
                                          QStringLiteral("exclamationmark.triangle"), tint);
        row->setObjectName(QStringLiteral("localData.kept.") + LocalStore::keyName(key));
        row->setToolTip(file);
        m_keptRecords->addWidget(row);
    }
}

void SettingsLocalDataPage::updateAddButton()
{
    // Reads the view's copies, so they must be up to date before this is called.
    m_addProvider->setEnabled(canAddSearchProvider(m_view.newSearchProviderTitle, m_view.newSearchProviderTemplate));
}

// Runs at every settingsChanged, whatever the change was, so it reads everything afresh from the
// state. It leaves the search site form alone and so does not disturb typing.
void SettingsLocalDataPage::refresh()
{
    const AppState &state = m_view.state();
    // Two counts, each with its own noun and plural form.
    m_linksCount->setDetail(L10n::format(
        QStringLiteral("storage.linksAndCopies"), QStringLiteral("%@, %@"),
        {L10n::plural(QStringLiteral("storage.linksCount"), state.links().size(), QStringLiteral("%d link"),
                      QStringLiteral("%d links")),
         L10n::plural(QStringLiteral("storage.copiesCount"), state.clipboardItems().size(),
                      QStringLiteral("%d captured copy"), QStringLiteral("%d captured copies"))}));
    m_trayCount->setDetail(L10n::plural(
        QStringLiteral("storage.heldFilesCount"), state.fileTrayItems().size(),
        QStringLiteral("%d held file. References original files without moving them."),
        QStringLiteral("%d held files. References original files without moving them.")));
    m_limit->setCurrentValue(QString::number(state.clipboardHistoryLimit()));
    m_selectedProvider->setText(state.selectedWebSearchProvider().title);
    m_clearTray->setEnabled(!state.fileTrayItems().isEmpty());
    // Must stay above the provider comparison, whose early return would otherwise skip it.
    refreshKeptRecords();

    // Rows are rebuilt only when what they show changed.
    QString shown = state.selectedWebSearchProviderID();
    // The selected id comes first, since a new selection moves the check mark. With "a" selected
    // and providers a and b titled Alpha and Beta, the text has three lines: a, then a with Alpha,
    // then b with Beta. Order counts, so a reordered list is rebuilt too.
    for (const WebSearchProvider &provider : state.webSearchProviders())
        shown += u'\n' + provider.id + u'\t' + provider.title;
    // Whatever has to happen at every refresh belongs before this return.
    if (shown == m_shownProviders)
        return;
    m_shownProviders = shown;
    // A row can be replaced while its own click is still being handled, because selecting or
    // removing a provider may lead back here. deleteLater keeps the row alive until that handler
    // has returned.
    while (QLayoutItem *item = m_providerRows->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    // The mark follows the id, so if no provider has the selected id, no row is marked.
    for (const WebSearchProvider &provider : state.webSearchProviders())
        m_providerRows->addWidget(providerRow(provider, provider.id == state.selectedWebSearchProviderID()));
}
