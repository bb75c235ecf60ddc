#pragma once

#include "core/LocalStore.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;
class KitSegmentedControl;
class KitText;
class SettingsStatusRow;
class KitButton;

// What the application holds on this computer: counts of links, copies and
// held files, the clipboard history limit, the web search providers with a
// form to add one, and shortcuts to the Links and File Tray modules and to
// empty the tray. The form's text is the settings view's, so it survives a
// change of page.
class SettingsLocalDataPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsLocalDataPage(class SettingsView &view, QWidget *parent = nullptr);

    // The add button's enablement: a name that is not blank and a template
    // holding the exact placeholder.
    static bool canAddSearchProvider(const QString &title, const QString &searchURLTemplate);

    // Adds the typed provider. Accepted, the form empties; refused, the
    // form keeps what was typed and the reason shows under it.
    void addSearchProvider();
    void clearTray();

    QString formMessage() const;

    // Why a record on disk was not loaded, as its row says it.
    static QString keptRecordDetail(LocalStore::LoadProblem problem);

private:
    QWidget *buildWebSearch();
    QWidget *providerRow(const struct WebSearchProvider &provider, bool selected);
    void refresh();
    void updateAddButton();
    void refreshKeptRecords();

    SettingsView &m_view;
    SettingsStatusRow *m_linksCount = nullptr;
    SettingsStatusRow *m_trayCount = nullptr;
    QVBoxLayout *m_keptRecords = nullptr;
    QString m_shownKeptRecords; // what the kept-record rows were last built from
    KitSegmentedControl *m_limit = nullptr;
    KitText *m_selectedProvider = nullptr;
    QVBoxLayout *m_providerRows = nullptr;
    QLineEdit *m_providerTitle = nullptr;
    QLineEdit *m_providerTemplate = nullptr;
    KitButton *m_addProvider = nullptr;
    KitText *m_formMessage = nullptr;
    KitButton *m_clearTray = nullptr;
    QString m_shownProviders; // what the provider rows were last built from
};
