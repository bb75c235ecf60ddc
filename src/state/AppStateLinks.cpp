// Saved links and web-search providers.
#include "state/AppState.h"

#include "core/L10n.h"
#include "base/Clock.h"
#include "base/Preferences.h"
#include "platform/UrlOpener.h"

#include <QUrl>

namespace {

// insertLink puts new links in front and cuts the list to this length, so an 81st link pushes out
// the last entry, the one saved longest ago.
constexpr qsizetype maximumLinks = 80;

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// An http or https address with a host; nothing else is a web address.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && isWebScheme(url) && !url.host().isEmpty();
}

} // namespace

// The address as the user typed it (a scheme typed in capitals stays so),
// with "https://" put in front when it names no web scheme. An address
// without a host is refused here too, as the start-up clean-up would drop
// it anyway.
std::optional<QString> AppState::normalizedWebURL(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl typed(trimmed, QUrl::StrictMode);
    // Text that already names a web scheme is settled here and never gets a prefix: "https:/page"
    // has no host and is refused, where a prefix would turn "https" into the host.
    if (typed.isValid() && isWebScheme(typed))
        return isWebAddress(typed) ? std::optional<QString>(trimmed) : std::nullopt;
    // Only inner spaces are left after trimming, so "two words" is refused instead of being tried
    // as a host.
    if (trimmed.contains(u' '))
        return std::nullopt;
    const QString prefixed = u"https://" + trimmed;
    if (!isWebAddress(QUrl(prefixed, QUrl::StrictMode)))
        return std::nullopt;
    return prefixed;
}

// The address is checked before insertLink, which drops a bad one silently; this way the caller
// gets false and nothing is written.
bool AppState::addLink(const QString &title, const QString &url)
{
    const std::optional<QString> normalized = normalizedWebURL(url);
    if (!normalized)
        return false;
    // The id and time given here do not last, as insertLink makes its own. The title, address and
    // favourite mark are what it takes over.
    insertLink(SavedLink{QUuid::createUuid(), title, *normalized, m_clock.now(), true});
    persist();
    return true;
}

// Changes the list without calling persist(); addLink does that afterwards, and another caller
// that wants the link on disk must do the same.
void AppState::insertLink(const SavedLink &link)
{
    const std::optional<QString> normalized = normalizedWebURL(link.url);
    if (!normalized)
        return;
    QString title = link.title;
    if (title.isEmpty())
        title = QUrl(*normalized).host();
    if (title.isEmpty())
        title = *normalized;
    QList<SavedLink> links = m_links;
    // Saving an address again moves it to the front with the new title and mark instead of listing
    // it twice. The text must match exactly: with and without a final slash are two links.
    links.removeIf([&](const SavedLink &saved) { return saved.url == *normalized; });
    links.prepend(SavedLink{QUuid::createUuid(), title, *normalized, m_clock.now(), link.isFavorite});
    // Cutting after the prepend means the new link is never the one dropped.
    if (links.size() > maximumLinks)
        links.resize(maximumLinks);
    setLinks(links);
}

// Matches by id, so a link that insertLink has since replaced under a new id is not removed by an
// old copy.
void AppState::deleteLink(const SavedLink &link)
{
    QList<SavedLink> links = m_links;
    links.removeIf([&](const SavedLink &saved) { return saved.id == link.id; });
    setLinks(links);
    persist();
}

void AppState::cleanInvalidFavoriteLinks()
{
    // Counted before both clean-ups. They only remove links, so a changed size is enough to tell
    // that either one did something and the list needs saving.
    const qsizetype before = m_links.size();
    QList<SavedLink> valid = m_links;
    valid.removeIf([](const SavedLink &link) { return !isWebAddress(QUrl(link.url, QUrl::StrictMode)); });
    setLinks(valid);
    removeLegacyClipboardLinksIfNeeded();
    if (m_links.size() != before)
        m_store.saveListInBackground(LocalStore::Key::links, m_links);
}

// Earlier versions saved every copied link; only the favourites were the
// user's own. Runs on the first start only.
void AppState::removeLegacyClipboardLinksIfNeeded()
{
    const QString key = QStringLiteral("didCleanLegacyAutoCapturedFavoriteLinks");
    if (m_preferences.boolean(key))
        return;
    QList<SavedLink> favorites = m_links;
    favorites.removeIf([](const SavedLink &link) { return !link.isFavorite; });
    setLinks(favorites);
    // Without this flag, links added later with isFavorite false would be dropped at the next
    // start.
    writeSetting(key, true);
}

// MARK: Web search

WebSearchProvider AppState::selectedWebSearchProvider() const
{
    for (const WebSearchProvider &provider : m_webSearchProviders) {
        if (provider.id == m_selectedWebSearchProviderID)
            return provider;
    }
    // Reached when the selected id matches no provider, so a search still has a template to use.
    return WebSearchProvider::google();
}

QUrl AppState::webSearchURL(const WebSearchProvider &provider, const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The characters a query may hold unencoded, less "&", "+", "=" and "?",
    // which would change what the result page is asked for.
    const QByteArray encoded = QUrl::toPercentEncoding(trimmed, "!$'()*,;:@/");
    QString address = provider.searchURLTemplate;
    address.replace(WebSearchProvider::queryPlaceholder, QString::fromLatin1(encoded));
    // The query is already percent-encoded, so the address is parsed as encoded: "a b" went in as
    // "a%20b" and its "%" must not be encoded again.
    const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
    // Stored templates are checked again: only a web page is opened.
    return isWebAddress(url) ? url : QUrl();
}

void AppState::openWebSearch(const QString &query)
{
    const QUrl url = webSearchURL(selectedWebSearchProvider(), query);
    // A blank query or a template that gives no web address comes back as an empty, invalid QUrl,
    // and nothing is opened.
    if (url.isValid() && m_ports.urlOpener)
        m_ports.urlOpener->open(url);
}

// Built-in providers come from the code at each start and only custom ones from the store, so a
// changed default replaces its saved copy.
void AppState::loadWebSearchProviders()
{
    QList<WebSearchProvider> providers = WebSearchProvider::defaults();
    if (const auto stored = m_store.loadList<WebSearchProvider>(LocalStore::Key::webSearchProviders)) {
        for (const WebSearchProvider &provider : *stored) {
            if (!provider.isBuiltIn)
                providers.append(provider);
        }
    }
    setWebSearchProviders(providers);
    const bool known = std::any_of(providers.cbegin(), providers.cend(), [&](const WebSearchProvider &provider) {
        return provider.id == m_selectedWebSearchProviderID;
    });
    // The selected id is kept apart from the list and may name a provider that is no longer in it.
    if (!known)
        setSelectedWebSearchProviderID(QStringLiteral("google"));
    m_store.saveListInBackground(LocalStore::Key::webSearchProviders, m_webSearchProviders);
}

// Returns the message to show, or an empty string on success. All checks come before the first
// change, so a refused provider leaves list and selection as they were.
QString AppState::addWebSearchProvider(const QString &title, const QString &searchURLTemplate)
{
    const QString name = title.trimmed();
    const QString address = searchURLTemplate.trimmed();
    if (name.isEmpty())
        return L10n::text(QStringLiteral("Give the search provider a name."),
                          QStringLiteral("Give the search provider a name."));
    if (!address.contains(WebSearchProvider::queryPlaceholder))
        return L10n::text(QStringLiteral("The address needs {query} where the search words go."),
                          QStringLiteral("The address needs {query} where the search words go."));
    QString sample = address;
    sample.replace(WebSearchProvider::queryPlaceholder, QStringLiteral("test"));
    if (!isWebAddress(QUrl(sample, QUrl::StrictMode)))
        return L10n::text(QStringLiteral("The address must be an http or https web address."),
                          QStringLiteral("The address must be an http or https web address."));
    const WebSearchProvider provider{u"custom-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name,
                                     address, false};
    // The provider joins the list before it is selected, so its id can be found once the selection
    // changes.
    setWebSearchProviders(m_webSearchProviders + QList<WebSearchProvider>{provider});
    setSelectedWebSearchProviderID(provider.id);
    m_store.saveListInBackground(LocalStore::Key::webSearchProviders, m_webSearchProviders);
    return {};
}

void AppState::deleteWebSearchProvider(const QString &shownID)
{
    // A copy: the caller's identifier may belong to a row that the publish
    // rebuilds.
    const QString providerID = shownID;
    QList<WebSearchProvider> providers = m_webSearchProviders;
    const qsizetype removed = providers.removeIf([&](const WebSearchProvider &provider) {
        return provider.id == providerID && !provider.isBuiltIn;
    });
    // An unknown id or a built-in provider removes nothing, and the selection and the store are
    // left alone.
    if (removed == 0)
        return;
    setWebSearchProviders(providers);
    if (m_selectedWebSearchProviderID == providerID)
        setSelectedWebSearchProviderID(QStringLiteral("google"));
    m_store.saveListInBackground(LocalStore::Key::webSearchProviders, m_webSearchProviders);
}
