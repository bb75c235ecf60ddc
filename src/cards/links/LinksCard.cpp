/*
 * Builds the links card and keeps it in step with the application state. Search, provider choice,
 * adding and deleting are passed to the state, and refresh() reads the state back into the widgets
 * whenever it reports a change. The composer is separate: whether it is open is known only here,
 * and refreshComposer() derives its visible parts from that flag and the address field. Tiles are
 * rebuilt when the list of shown links differs from the last one, and their signals come back to
 * this card.
 */
#include "cards/links/LinksCard.h"

#include "cards/links/AdaptiveTileGrid.h"
#include "cards/CardFonts.h"
#include "cards/links/FavoriteLinkTile.h"
#include "kit/KitPalette.h"
#include "kit/KitText.h"
#include "cards/links/LinkComposerButton.h"
#include "cards/links/LinkComposerHeader.h"
#include "cards/links/ProviderMenuButton.h"
#include "cards/links/WebSearchButton.h"
#include "core/L10n.h"
#include "platform/Clipboard.h"
#include "platform/UrlOpener.h"
#include "rail/EmptyState.h"
#include "rail/ModuleCard.h"
#include "kit/KitTextField.h"
#include "state/AppState.h"
#include "theme/NamedColor.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString englishKeyed(const QString &text)
{
    return L10n::text(text, text);
}

} // namespace

QList<SavedLink> LinksCard::visibleLinks(const QList<SavedLink> &links)
{
    QList<SavedLink> favourites;
    for (const SavedLink &link : links) {
        if (link.isFavorite)
            favourites.append(link);
    }
    // Sorted before the cut, so the newest links are the ones kept. The stable sort leaves links
    // with equal dates in their stored order, which keeps tiles from swapping places between
    // refreshes.
    std::stable_sort(favourites.begin(), favourites.end(),
                     [](const SavedLink &a, const SavedLink &b) { return a.dateAdded > b.dateAdded; });
    if (favourites.size() > maximumTiles)
        favourites.resize(maximumTiles);
    return favourites;
}

LinksCard::LinksCard(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_searchField(new KitTextField)
    , m_providerMenu(new ProviderMenuButton)
    , m_searchButton(new WebSearchButton)
    , m_composerHeader(new LinkComposerHeader)
    , m_composerFields(new QWidget)
    , m_titleField(new KitTextField)
    , m_urlField(new KitTextField)
    , m_composerButton(new LinkComposerButton)
    , m_rejection(new KitText(QString(), CardFonts::caption(QFont::DemiBold), NamedColor::orange()))
    , m_saveStatus(new KitText(CardFonts::caption(QFont::DemiBold), KitPalette::status(StatusTint::failure), 2))
    , m_grid(new AdaptiveTileGrid(78, 10))
    , m_empty(new EmptyState(QStringLiteral("star"), QStringLiteral("No favorite links"),
                             QStringLiteral("Add websites you open often.")))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The member widgets are created without a parent; adding them to these layouts makes them
    // children of the card, which then deletes them.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new ModuleCard(L10n::text(QStringLiteral("module.links.title"), QStringLiteral("Favorites Links")),
                                QStringLiteral("star"));
    outer->addWidget(card);
    QVBoxLayout *column = card->contentLayout();

    // The search bar.
    auto *searchBar = new QVBoxLayout;
    searchBar->setSpacing(10);
    m_searchField->setPlaceholderText(englishKeyed(QStringLiteral("Web search")));
    searchBar->addWidget(m_searchField);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(10);
    searchRow->addWidget(m_providerMenu);
    searchRow->addWidget(m_searchButton, 1);
    searchBar->addLayout(searchRow);
    column->addLayout(searchBar);

    // The composer.
    auto *composer = new QHBoxLayout;
    composer->setSpacing(8);
    auto *composerColumn = new QVBoxLayout;
    composerColumn->setSpacing(8);
    composerColumn->addWidget(m_composerHeader);
    auto *fields = new QVBoxLayout(m_composerFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    m_titleField->setPlaceholderText(englishKeyed(QStringLiteral("Site name")));
    m_urlField->setPlaceholderText(englishKeyed(QStringLiteral("URL")));
    fields->addWidget(m_titleField);
    fields->addWidget(m_urlField);
    composerColumn->addWidget(m_composerFields);
    composer->addLayout(composerColumn, 1);
    composer->addWidget(m_composerButton, 0, Qt::AlignVCenter);
    column->addLayout(composer);
    m_rejection->setMaxLines(0);
    m_rejection->hide();
    column->addWidget(m_rejection);
    m_saveStatus->setObjectName(QStringLiteral("links.saveStatus"));
    m_saveStatus->hide();
    column->addWidget(m_saveStatus);

    // The favourites.
    column->addWidget(m_grid);
    column->addWidget(m_empty);

    connect(m_searchField, &QLineEdit::returnPressed, this, &LinksCard::search);
    // Typing goes through the full refresh so that the search button follows the text; the tiles
    // are left alone because the shown links have not changed.
    connect(m_searchField, &QLineEdit::textChanged, this, &LinksCard::refresh);
    connect(m_searchButton, &QAbstractButton::clicked, this, &LinksCard::search);
    connect(m_providerMenu, &ProviderMenuButton::providerChosen, this,
            [this](const QString &id) { m_state.setSelectedWebSearchProviderID(id); });
    connect(m_composerHeader, &QAbstractButton::clicked, this, &LinksCard::beginComposing);
    connect(m_composerButton, &QAbstractButton::clicked, this, &LinksCard::composerAction);
    connect(m_urlField, &QLineEdit::returnPressed, this, [this] {
        if (canSave())
            addLink();
        else
            focusComposerField(ComposerField::url);
    });
    connect(m_urlField, &QLineEdit::textChanged, this, &LinksCard::refreshComposer);
    connect(&m_state, &AppState::changed, this, &LinksCard::refresh);
    // Both are needed once here, since no signal has yet fired to set visibility, button states
    // and tiles.
    refreshComposer();
    refresh();
}

bool LinksCard::canSave() const
{
    // Checks just that something was typed. Whether it is an acceptable address is decided by the
    // state in addLink().
    return !m_urlField->text().trimmed().isEmpty();
}

LinksCard::ComposerField LinksCard::focusedComposerField() const
{
    if (m_titleField->hasFocus())
        return ComposerField::title;
    if (m_urlField->hasFocus())
        return ComposerField::url;
    return ComposerField::none;
}

QString LinksCard::rejection() const
{
    // isHidden() reports an explicit hide, whereas isVisible() would also be false while the
    // card's window is not on screen, and the message would seem to be missing.
    return m_rejection->isHidden() ? QString() : m_rejection->text();
}

QString LinksCard::saveStatus() const
{
    return m_saveStatus->isHidden() ? QString() : m_saveStatus->text();
}

void LinksCard::focusComposerField(ComposerField field)
{
    QLineEdit *target = field == ComposerField::title ? m_titleField : field == ComposerField::url ? m_urlField : nullptr;
    if (!target) {
        // With no target, focus is taken away only from a composer field, so a user typing in the
        // search field is not interrupted.
        if (QWidget *focused = focusWidget(); focused == m_titleField || focused == m_urlField)
            focused->clearFocus();
        return;
    }
    // Key presses go to the active window, so focus inside an inactive one would not let the user
    // type yet.
    if (window())
        window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

void LinksCard::beginComposing()
{
    m_isComposing = true;
    refreshComposer();
    // One turn later, once the fields are laid out.
    QTimer::singleShot(0, this, [this] {
        // The composer may have closed again before this turn comes, and focus must not go to a
        // hidden field. Passing the card as context drops the call if the card is destroyed first.
        if (m_isComposing)
            focusComposerField(ComposerField::title);
    });
}

void LinksCard::composerAction()
{
    // One button, three outcomes: it opens a closed composer, saves when there is an address, and
    // otherwise moves focus to what is lacking. With both fields empty that is the title; with
    // "News" as the title and no address it is the address.
    if (!m_isComposing) {
        beginComposing();
        return;
    }
    if (canSave()) {
        addLink();
        return;
    }
    focusComposerField(m_titleField->text().trimmed().isEmpty() ? ComposerField::title : ComposerField::url);
}

void LinksCard::addLink()
{
    const QString address = m_urlField->text().trimmed();
    if (address.isEmpty())
        return;
    if (!m_state.addLink(m_titleField->text(), address)) {
        // Nothing typed is lost: the fields stay with the reason beside them.
        m_rejection->setText(englishKeyed(QStringLiteral("That is not a web address. Try one like example.com.")));
        m_rejection->show();
        focusComposerField(ComposerField::url);
        return;
    }
    m_rejection->hide();
    // Clearing the address field triggers refreshComposer() while the composer still counts as
    // open. The flag is therefore followed by an explicit refreshComposer() at the end, which
    // closes it.
    m_titleField->clear();
    m_urlField->clear();
    m_isComposing = false;
    focusComposerField(ComposerField::none);
    refreshComposer();
}

void LinksCard::openLink(const SavedLink &link)
{
    // An address that does not parse opens nothing.
    const QUrl url(link.url, QUrl::StrictMode);
    // A text such as "example.com" is a valid relative URL, so validity alone is not enough;
    // without a scheme nothing is opened.
    if (url.isValid() && !url.scheme().isEmpty() && m_state.ports().urlOpener)
        m_state.ports().urlOpener->open(url);
}

void LinksCard::copyLink(const SavedLink &link)
{
    // The stored address, not the tile's name, replacing what was there.
    if (m_state.ports().clipboard)
        m_state.ports().clipboard->setText(link.url);
}

void LinksCard::search()
{
    // Return in the search field comes here even when the text is blank, since disabling the
    // button does not stop that key. The text is passed on as typed.
    m_state.openWebSearch(m_searchField->text());
}

void LinksCard::refreshComposer()
{
    // Header and fields share one place in the column, so exactly one of them is shown.
    m_composerHeader->setVisible(!m_isComposing);
    m_composerFields->setVisible(m_isComposing);
    m_composerButton->setSaving(m_isComposing && canSave());
    m_composerButton->setToolTip(m_isComposing ? englishKeyed(QStringLiteral("Save link"))
                                               : englishKeyed(QStringLiteral("Add link")));
    // Closing the composer clears away an old rejection. While it is open the message stays
    // through further typing, until a save succeeds.
    if (!m_isComposing)
        m_rejection->hide();
}

void LinksCard::refresh()
{
    m_searchButton->setEnabled(!m_searchField->text().trimmed().isEmpty());
    const QString unsaved = m_state.unsavedRecordMessage(RailModule::links);
    m_saveStatus->setText(unsaved);
    // An empty message means there is nothing to report, and hiding the label also gives its space
    // back to the column.
    m_saveStatus->setVisible(!unsaved.isEmpty());

    QList<std::pair<QString, QString>> providers;
    for (const WebSearchProvider &provider : m_state.webSearchProviders())
        providers.append({provider.id, provider.title});
    m_providerMenu->setProviders(providers, m_state.selectedWebSearchProviderID());

    const QList<SavedLink> shown = visibleLinks(m_state.links());
    // Rebuilding on every refresh would destroy the tiles, and with them an open context menu, at
    // each keystroke in the search field. The comparison covers order too, so a reordered list is
    // rebuilt.
    if (shown != m_shown) {
        m_shown = shown;
        QList<QWidget *> tiles;
        for (const SavedLink &link : shown) {
            // Created without a parent because setTiles() takes the tiles over. A delete request
            // can lead back here while that tile is still emitting its signal, which is why the
            // grid delays the deletion of old tiles.
            auto *tile = new FavoriteLinkTile(link);
            connect(tile, &FavoriteLinkTile::openRequested, this, &LinksCard::openLink);
            connect(tile, &FavoriteLinkTile::copyRequested, this, &LinksCard::copyLink);
            connect(tile, &FavoriteLinkTile::deleteRequested, this,
                    [this](const SavedLink &each) { m_state.deleteLink(each); });
            tiles.append(tile);
        }
        m_grid->setTiles(tiles);
    }
    // Set outside the comparison so that the first refresh with no links also shows the empty
    // state; exactly one of the two is shown.
    m_grid->setVisible(!shown.isEmpty());
    m_empty->setVisible(shown.isEmpty());
}
