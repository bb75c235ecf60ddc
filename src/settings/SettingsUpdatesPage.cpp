/*
 * Shows the state of the update service, offers checks, downloads and installation, and lists
 * fixed release notes. The page keeps no update state: button and switch handlers call the Updater
 * held by the controller and then announce a change. refresh() runs on the controller's changed
 * signal and on the view's settingsChanged, and reads everything back into the widgets. The
 * Updater may be null, so each handler and query fetches it anew and tests it first. The static
 * text functions depend only on the controller passed in.
 */
#include "SettingsUpdatesPage.h"

#include "SettingLine.h"
#include "SettingsDivider.h"
#include "SettingsGroup.h"
#include "SettingsInfoCard.h"
#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "SettingsToggleRow.h"
#include "SettingsView.h"
#include "services/TovikUpdateController.h"
#include "core/L10n.h"
#include "core/LocaleDates.h"
#include "core/LocaleNumbers.h"
#include "core/TovikVersion.h"
#include "kit/KitButton.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// The English text is passed both as the key and as the fallback, so rewording it here also
// changes the key that is looked up.
QString localised(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

// Returns a label without a parent; the toggle row that receives it takes it over through its
// layout.
QWidget *switchLabel(const char *title, const char *detail)
{
    auto *label = new QWidget;
    auto *column = new QVBoxLayout(label);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new KitText(SettingsStyle::literal(title), 13, QFont::Bold, TovikStyle::PaletteColor::text));
    column->addWidget(new KitText(SettingsStyle::literal(detail), 12, QFont::DemiBold,
                                        TovikStyle::PaletteColor::secondaryText, 0));
    return label;
}

} // namespace

// The controller is kept by reference from the view, so it must outlive this page.
SettingsUpdatesPage::SettingsUpdatesPage(SettingsView &view, QWidget *parent)
    : QWidget(parent), m_view(view), m_updates(view.updateController())
{
    auto *card = new SettingsInfoCard;
    card->addRow(new SettingLine(TovikVersion::appDisplayName(),
                                 L10n::format(QStringLiteral("updates.versionBuild"),
                                              QStringLiteral("Version %@ • Build %@"),
                                              {TovikVersion::version(), TovikVersion::build()}),
                                 QStringLiteral("app.badge"), TovikThemes::accent()));
    card->addRow(new SettingsDivider);

    auto *status = new QHBoxLayout;
    status->setContentsMargins(0, 8, 0, 8);
    status->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    // Title and detail stay empty until the refresh() at the end of the constructor.
    m_statusTitle = new KitText(QString(), 13, QFont::Bold, TovikStyle::PaletteColor::text);
    m_statusTitle->setObjectName(QStringLiteral("updates.status"));
    m_statusDetail = new KitText(QString(), 12, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0);
    m_statusDetail->setObjectName(QStringLiteral("updates.detail"));
    texts->addWidget(m_statusTitle);
    texts->addWidget(m_statusDetail);
    status->addLayout(texts, 1);
    m_checkNow = new KitButton(KitButton::Kind::primary, QString(), SettingsStyle::literal("Check Now"));
    m_checkNow->setObjectName(QStringLiteral("updates.checkNow"));
    m_checkNow->setSymbol(QStringLiteral("arrow.clockwise"));
    connect(m_checkNow, &QAbstractButton::clicked, this, &SettingsUpdatesPage::checkNow);
    status->addWidget(m_checkNow);
    card->addRow(status);

    // What a check found: shown only once there is something to say.
    m_offer = new QWidget;
    m_offer->setObjectName(QStringLiteral("updates.offer"));
    auto *offerColumn = new QVBoxLayout(m_offer);
    offerColumn->setContentsMargins(0, 0, 0, 0);
    offerColumn->setSpacing(0);
    offerColumn->addWidget(new SettingsDivider);
    auto *offerRow = new QHBoxLayout;
    offerRow->setContentsMargins(0, 8, 0, 8);
    offerRow->setSpacing(12);
    auto *offerTexts = new QVBoxLayout;
    offerTexts->setSpacing(3);
    m_offerTitle = new KitText(QString(), 13, QFont::Bold, TovikStyle::PaletteColor::text);
    m_offerTitle->setObjectName(QStringLiteral("updates.offerTitle"));
    m_offerDetail = new KitText(QString(), 12, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0);
    m_offerDetail->setObjectName(QStringLiteral("updates.offerDetail"));
    offerTexts->addWidget(m_offerTitle);
    offerTexts->addWidget(m_offerDetail);
    offerRow->addLayout(offerTexts, 1);
    m_releaseNotes = new KitButton(KitButton::Kind::secondary, QString(), localised("Release Notes"));
    m_releaseNotes->setObjectName(QStringLiteral("updates.releaseNotes"));
    // The updater is fetched at click time instead of being captured, because it can be null.
    connect(m_releaseNotes, &QAbstractButton::clicked, this, [this] {
        if (Updater *updater = m_updates.updaterController())
            updater->showReleaseNotes();
    });
    offerRow->addWidget(m_releaseNotes);
    // The label is left empty because it depends on the phase; refresh() sets it to install, or to
    // download and install.
    m_install = new KitButton(KitButton::Kind::primary, QString(), QString());
    m_install->setObjectName(QStringLiteral("updates.install"));
    connect(m_install, &QAbstractButton::clicked, this, &SettingsUpdatesPage::installUpdate);
    offerRow->addWidget(m_install);
    offerColumn->addLayout(offerRow);
    // Hidden from the start; refresh() shows it as soon as offerTitle() returns a text.
    m_offer->setVisible(false);
    card->addRow(m_offer);
    card->addRow(new SettingsDivider);

    m_automaticChecks = new SettingsToggleRow(
        switchLabel("Automatically check for updates", "Amvo checks once per day when this option is enabled."));
    m_automaticChecks->setObjectName(QStringLiteral("updates.automaticChecks"));
    // The row's clicked signal comes from the user alone. The setChecked() calls in refresh()
    // therefore don't come back here and write the value to the updater again.
    connect(m_automaticChecks, &SettingsToggleRow::clicked, this, &SettingsUpdatesPage::setAutomaticUpdateChecks);
    card->addRow(m_automaticChecks);
    card->addRow(new SettingsDivider);
    m_automaticDownloads = new SettingsToggleRow(
        switchLabel("Download updates automatically", "Downloaded updates are still installed with your approval."));
    m_automaticDownloads->setObjectName(QStringLiteral("updates.automaticDownloads"));
    connect(m_automaticDownloads, &SettingsToggleRow::clicked, this, &SettingsUpdatesPage::setAutomaticUpdateDownloads);
    card->addRow(m_automaticDownloads);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(26);
    layout->addWidget(new SettingsGroup(QStringLiteral("Software Update"), card));
    layout->addWidget(new SettingsGroup(QStringLiteral("Version History"),
                                        releaseNotesCard(L10n::format(QStringLiteral("version.betaLabel"),
                                                                                      QStringLiteral("Beta %@"),
                                                                                      {QStringLiteral("1.3")}),
                                                         localised("Release notes"), releaseNotes())));
    // Both signals lead to the same full refresh, which sets values outright, so running it twice
    // for one change does no harm.
    connect(&m_view, &SettingsView::settingsChanged, this, &SettingsUpdatesPage::refresh);
    connect(&m_updates, &TovikUpdateController::changed, this, &SettingsUpdatesPage::refresh);
    refresh();
}

QStringList SettingsUpdatesPage::releaseNotes()
{
    return {
        localised("Added the top rail layout with a compact width that follows enabled tabs."),
        localised("Added clipboard history limits and refined the centered copy notification."),
        localised("Added Anghami and SoundCloud app recognition to Now Playing."),
        localised("Added Bahrain Radio controls and one custom radio station."),
        localised("Prepared signed updates from an update feed and reduced background work while the rail is closed."),
    };
}

// Builds a card from its arguments alone and hands it to the caller without a parent. Each note
// becomes a row with a mark and a text; an empty list leaves just the header and the divider.
QWidget *SettingsUpdatesPage::releaseNotesCard(const QString &version, const QString &label, const QStringList &notes)
{
    auto *card = new SettingsInfoCard;
    auto *header = new QHBoxLayout;
    header->addWidget(new KitText(version, 15, QFont::Bold, TovikStyle::PaletteColor::text), 0, Qt::AlignBaseline);
    header->addStretch(1);
    auto *tag = new KitText(label, 10, QFont::Bold, TovikStyle::PaletteColor::text);
    tag->setColor(TovikThemes::accent());
    header->addWidget(tag, 0, Qt::AlignBaseline);
    card->addRow(header);
    card->addRow(new SettingsDivider);
    auto *list = new QVBoxLayout;
    list->setContentsMargins(0, 5, 0, 5);
    list->setSpacing(9);
    for (const QString &note : notes) {
        auto *row = new QHBoxLayout;
        row->setSpacing(9);
        auto *mark = new SettingsSymbol(QStringLiteral("checkmark.circle.fill"), 11, QSize(14, 16));
        mark->setTint(TovikThemes::accent());
        // The mark stays level with the first line of a note that wraps.
        row->addWidget(mark, 0, Qt::AlignTop);
        row->addWidget(new KitText(note, 12, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0), 1);
        list->addLayout(row);
    }
    card->addRow(list);
    return card;
}

QString SettingsUpdatesPage::statusTitle(const TovikUpdateController &updates)
{
    return updates.isConfigured() ? localised("Update service configured") : localised("Update service unavailable");
}

// Tries the cases in order: no configuration, then no recorded check, then the date. A missing
// updater counts as no recorded check, so the date is read only when it exists.
QString SettingsUpdatesPage::lastUpdateCheckDetail(const TovikUpdateController &updates)
{
    if (!updates.isConfigured())
        return localised("The update feed has not been configured.");
    const Updater *updater = updates.updaterController();
    const std::optional<QDateTime> last = updater ? updater->lastUpdateCheckDate() : std::nullopt;
    if (!last)
        return localised("No update check has been completed yet.");
    return L10n::format(QStringLiteral("updates.lastCheck"), QStringLiteral("Last check attempted %@"),
                        {LocaleDates::abbreviatedDateTime(*last)});
}

// A missing updater reads as off, which is what the switch then shows.
bool SettingsUpdatesPage::automaticUpdateChecks() const
{
    const Updater *updater = m_updates.updaterController();
    return updater && updater->automaticallyChecksForUpdates();
}

// The click has already moved the switch by the time this runs. The change is announced even
// without an updater, outside the null test, because the switch has to be set again from the value
// that really holds.
void SettingsUpdatesPage::setAutomaticUpdateChecks(bool on)
{
    if (Updater *updater = m_updates.updaterController())
        updater->setAutomaticallyChecksForUpdates(on);
    m_updates.announceChange();
}

// Reports the stored choice even while automatic checks are off; refresh() then disables the row
// but leaves its value visible.
bool SettingsUpdatesPage::automaticUpdateDownloads() const
{
    const Updater *updater = m_updates.updaterController();
    return updater && updater->automaticallyDownloadsUpdates();
}

void SettingsUpdatesPage::setAutomaticUpdateDownloads(bool on)
{
    if (Updater *updater = m_updates.updaterController())
        updater->setAutomaticallyDownloadsUpdates(on);
    m_updates.announceChange();
}

// Starts the check and returns; progress and result are read from the updater's status in later
// refreshes.
void SettingsUpdatesPage::checkNow()
{
    if (Updater *updater = m_updates.updaterController())
        updater->checkForUpdates();
    m_updates.announceChange();
}

// Serves both labels of the button: the same call is made whether the update still has to be
// downloaded or is ready to install.
void SettingsUpdatesPage::installUpdate()
{
    if (Updater *updater = m_updates.updaterController())
        updater->installUpdate();
    m_updates.announceChange();
}

// An empty result hides the whole offer block in refresh(), so a new phase needs a text here
// before the user can see it.
QString SettingsUpdatesPage::offerTitle(const TovikUpdateController &updates)
{
    const Updater *updater = updates.updaterController();
    if (!updater)
        return {};
    const UpdateStatus status = updater->status();
    // An offer takes precedence over the phase: if a version is known and the phase is failed, the
    // title still names the version and offerDetail() explains the failure.
    if (status.offer)
        return L10n::format(QStringLiteral("updates.available"), QStringLiteral("Amvo %@ is available"),
                            {status.offer->version});
    switch (status.phase) {
    case UpdateStatus::Phase::checking: return localised("Checking for updates…");
    case UpdateStatus::Phase::upToDate: return localised("Amvo is up to date.");
    case UpdateStatus::Phase::failed: return localised("The update check failed.");
    // The remaining phases have nothing to say without an offer.
    default: return {};
    }
}

QString SettingsUpdatesPage::offerDetail(const TovikUpdateController &updates)
{
    const Updater *updater = updates.updaterController();
    if (!updater)
        return {};
    const UpdateStatus status = updater->status();
    // A failure text comes before everything else and needs no offer, so a failed check can
    // explain itself under its title.
    if (!status.failure.isEmpty())
        return status.failure;
    if (!status.offer)
        return {};
    // The traditional format counts in steps of 1024 with the familiar unit names, to one decimal:
    // 1572864 bytes give 1.5 MB. The digits are then converted so that they match the other
    // numbers in the line.
    const QString size = LocaleNumbers::latinDigits(
        QLocale().formattedDataSize(status.offer->size, 1, QLocale::DataSizeTraditionalFormat));
    switch (status.phase) {
    case UpdateStatus::Phase::downloading: {
        // Multiplying before dividing keeps the integer percentage from dropping to zero: 25 of
        // 100 bytes gives 2500 / 100 = 25. The result rounds down, so 999 of 1000 shows 99%. A
        // size of zero divides by 1 instead.
        const qint64 percent = status.received * 100 / std::max<qint64>(1, status.offer->size);
        return L10n::format(QStringLiteral("updates.downloading"), QStringLiteral("Downloading… %@ of %@"),
                            {LocaleNumbers::count(percent) + QLatin1Char('%'), size});
    }
    case UpdateStatus::Phase::readyToInstall:
        return localised("Downloaded and verified. Install it when you are ready.");
    // An offer in any other phase shows how large the download is.
    default:
        return L10n::format(QStringLiteral("updates.downloadSize"), QStringLiteral("Download size: %@"), {size});
    }
}

// Brings every changing widget in line with the controller. It must stay free of calls that
// announce a change, since those would lead straight back here.
void SettingsUpdatesPage::refresh()
{
    const Updater *updater = m_updates.updaterController();
    m_statusTitle->setText(statusTitle(m_updates));
    m_statusDetail->setText(lastUpdateCheckDetail(m_updates));
    // A configured service is not enough: the updater must exist and accept a check at this
    // moment.
    m_checkNow->setEnabled(m_updates.isConfigured() && updater && updater->canCheckForUpdates());
    m_automaticChecks->setChecked(automaticUpdateChecks());
    m_automaticChecks->setEnabled(m_updates.isConfigured());
    m_automaticDownloads->setChecked(automaticUpdateDownloads());
    // Automatic downloads depend on automatic checks, so this row is disabled while those are off.
    m_automaticDownloads->setEnabled(m_updates.isConfigured() && updater && updater->automaticallyChecksForUpdates());

    // The default status stands in for a missing updater, so the lines below need no null test of
    // their own.
    const UpdateStatus status = updater ? updater->status() : UpdateStatus{};
    const QString title = offerTitle(m_updates);
    m_offer->setVisible(!title.isEmpty());
    m_offerTitle->setText(title);
    m_offerDetail->setText(offerDetail(m_updates));
    // The block can be visible without an offer, for example while checking, so each button has
    // its own condition. Release notes also need a valid address.
    m_releaseNotes->setVisible(status.offer && status.offer->releaseNotes.isValid());
    m_install->setVisible(status.offer.has_value());
    const bool ready = status.phase == UpdateStatus::Phase::readyToInstall;
    m_install->setLabel(QString(), ready ? localised("Install") : localised("Download and Install"));
    m_install->setBusy(status.phase == UpdateStatus::Phase::downloading);
    // Blocks a second click while a download or a check is running; the busy look above applies to
    // the download alone.
    m_install->setEnabled(status.phase != UpdateStatus::Phase::downloading && status.phase != UpdateStatus::Phase::checking);
}
