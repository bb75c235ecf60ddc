// Saved links and web-search providers.
#include "state/AppState.h"

#include <QUrl>

void AppState::cleanInvalidFavoriteLinks()
{
    QList<SavedLink> valid = m_links;
    const qsizetype removed = valid.removeIf([](const SavedLink &link) {
        const QUrl url(link.url, QUrl::StrictMode);
        const bool web = url.scheme() == u"http" || url.scheme() == u"https";
        return !url.isValid() || !web || url.host().isEmpty();
    });
    if (removed == 0)
        return;
    setLinks(valid);
    m_store.saveList(LocalStore::Key::links, m_links);
}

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
    if (!known)
        setSelectedWebSearchProviderID(QStringLiteral("google"));
    m_store.saveList(LocalStore::Key::webSearchProviders, m_webSearchProviders);
}

QString AppState::addWebSearchProvider(const QString &title, const QString &searchURLTemplate)
{
    WebSearchProvider provider{u"custom-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), title,
                               searchURLTemplate, false};
    setWebSearchProviders(m_webSearchProviders + QList<WebSearchProvider>{provider});
    setSelectedWebSearchProviderID(provider.id);
    m_store.saveList(LocalStore::Key::webSearchProviders, m_webSearchProviders);
    return {};
}

void AppState::deleteWebSearchProvider(const QString &providerID)
{
    QList<WebSearchProvider> providers = m_webSearchProviders;
    const qsizetype removed = providers.removeIf([&](const WebSearchProvider &provider) {
        return provider.id == providerID && !provider.isBuiltIn;
    });
    if (removed == 0)
        return;
    setWebSearchProviders(providers);
    if (m_selectedWebSearchProviderID == providerID)
        setSelectedWebSearchProviderID(QStringLiteral("google"));
    m_store.saveList(LocalStore::Key::webSearchProviders, m_webSearchProviders);
}

void AppState::addLink(const QString &, const QString &) {}

void AppState::deleteLink(const SavedLink &) {}

void AppState::openWebSearch(const QString &) {}

WebSearchProvider AppState::selectedWebSearchProvider() const
{
    for (const WebSearchProvider &provider : m_webSearchProviders) {
        if (provider.id == m_selectedWebSearchProviderID)
            return provider;
    }
    return WebSearchProvider::google();
}
