#pragma once

#include "core/SavedLink.h"

#include <QList>
#include <QWidget>

class AdaptiveTileGrid;
class AppState;
class KitText;
class EmptyState;
class LinkComposerButton;
class LinkComposerHeader;
class ProviderMenuButton;
class QLineEdit;
class WebSearchButton;

// The links module's card: a web search with a choice of search site, a
// composer that adds a favourite website, and the newest nine favourites
// as tiles. The links and the sites live in the state.
class LinksCard : public QWidget
{
    Q_OBJECT
public:
    explicit LinksCard(AppState &state, QWidget *parent = nullptr);

    enum class ComposerField { none, title, url };

    // The favourites shown: newest first (equal dates keep their order), at
    // most nine.
    static QList<SavedLink> visibleLinks(const QList<SavedLink> &links);

    bool isComposing() const { return m_isComposing; }
    bool canSave() const;
    ComposerField focusedComposerField() const;
    // Why the last address was not saved; empty when it was, or before any.
    QString rejection() const;
    // The status line: shown while the links or the search sites could not
    // be written.
    QString saveStatus() const;

    void beginComposing();
    void composerAction();
    void addLink();
    void search();
    // A tile's click and its "Copy URL".
    void openLink(const SavedLink &link);
    void copyLink(const SavedLink &link);

    QLineEdit *searchField() const { return m_searchField; }
    WebSearchButton *searchButton() const { return m_searchButton; }
    ProviderMenuButton *providerMenu() const { return m_providerMenu; }
    LinkComposerHeader *composerHeader() const { return m_composerHeader; }
    LinkComposerButton *composerButton() const { return m_composerButton; }
    QLineEdit *titleField() const { return m_titleField; }
    QLineEdit *urlField() const { return m_urlField; }
    AdaptiveTileGrid *grid() const { return m_grid; }
    EmptyState *emptyState() const { return m_empty; }

    static constexpr int maximumTiles = 9;

private:
    void refresh();
    void refreshComposer();
    void focusComposerField(ComposerField field);

    AppState &m_state;
    QLineEdit *m_searchField;
    ProviderMenuButton *m_providerMenu;
    WebSearchButton *m_searchButton;
    LinkComposerHeader *m_composerHeader;
    QWidget *m_composerFields;
    QLineEdit *m_titleField;
    QLineEdit *m_urlField;
    LinkComposerButton *m_composerButton;
    KitText *m_rejection;
    KitText *m_saveStatus;
    AdaptiveTileGrid *m_grid;
    EmptyState *m_empty;
    QList<SavedLink> m_shown;
    bool m_isComposing = false;
};
