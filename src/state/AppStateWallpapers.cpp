// Wallpapers module: the candidates, stepping, the folder and applying.
#include "state/AppState.h"

#include "core/L10n.h"
#include "base/Preferences.h"
#include "services/WallpaperService.h"

#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>

// Stores the choice and drops the pictures of the previous library. No load starts here: the list
// is now empty, so the next moveWallpaperSelection fetches from the new library instead of
// stepping.
void AppState::setWallpaperLibrary(WallpaperLibrary value)
{
    assign(m_wallpaperLibrary, value);
    writeSetting(QStringLiteral("wallpaperLibrary"), rawValue(m_wallpaperLibrary));
    setWallpaperCandidate(std::nullopt);
    setWallpaperItems({});
    setWallpaperStatusMessage(QString());
}

// Gives an index from 0 up to but not including bound. m_wallpaperRandom, when set, replaces the
// system generator and must keep to the same range, because the result goes straight into a list
// lookup. The bound must be above zero, so the caller checks for an empty list first.
quint32 AppState::randomWallpaperIndex(quint32 bound)
{
    return m_wallpaperRandom ? m_wallpaperRandom(bound) : QRandomGenerator::system()->bounded(bound);
}

void AppState::refreshWallpaper(bool force)
{
    // One load at a time: the flag set below stays up until the service answers, so each path
    // through the callback has to lower it, or no later refresh would get past this line.
    if (isHidden(RailModule::wallpapers) || m_isLoadingWallpaper)
        return;
    setIsLoadingWallpaper(true);
    // The folder's name while the pictures may come from it; once the
    // service knows the chosen folder is gone, the status names the web
    // library it reads instead.
    const auto webLibraryStatus = [force] {
        return force ? L10n::text(QStringLiteral("Refreshing web library..."), QStringLiteral("Refreshing web library..."))
                     : L10n::text(QStringLiteral("Loading web library..."), QStringLiteral("Loading web library..."));
    };
    if (!m_wallpaperLocalFolderName.isEmpty())
        setWallpaperStatusMessage(L10n::format(QStringLiteral("wallpaper.readingFolder"), QStringLiteral("Reading %@..."),
                                               {m_wallpaperLocalFolderName}));
    else
        setWallpaperStatusMessage(webLibraryStatus());
    setWallpaperStatusTint(StatusTint::secondary);
    QPointer<AppState> self(this);
    // Shared by the two callbacks: sourceKnown records where the pictures come from, and the
    // result callback reads it to word the count. It stays false, meaning the web, until
    // sourceKnown says otherwise.
    auto fromFolder = std::make_shared<bool>(false);
    const auto sourceKnown = [self, fromFolder, webLibraryStatus](bool folder) {
        *fromFolder = folder;
        // The loading check keeps a late call from writing a loading message over the final
        // status.
        if (self && !folder && self->m_isLoadingWallpaper)
            self->setWallpaperStatusMessage(webLibraryStatus());
    };
    wallpaperService().wallpapers(m_wallpaperLibrary, force, [self, fromFolder](WallpaperService::ListOutcome outcome) {
        if (!self)
            return;
        // A failure changes only the status and the flag; the list and the candidate from an
        // earlier load stay as they were.
        if (!outcome.ok()) {
            self->setWallpaperStatusMessage(outcome.errorDescription());
            self->setWallpaperStatusDetail(outcome.errorDetail());
            self->setWallpaperStatusTint(StatusTint::failure);
            self->setIsLoadingWallpaper(false);
            return;
        }
        // The module may have been hidden while the service worked. The result is then dropped,
        // but the flag still has to go down.
        if (self->isHidden(RailModule::wallpapers)) {
            self->setIsLoadingWallpaper(false);
            return;
        }
        const std::optional<QString> shownID =
            self->m_wallpaperCandidate ? std::optional<QString>(self->m_wallpaperCandidate->id) : std::nullopt;
        const QList<WallpaperCandidate> items = outcome.takeValue();
        self->setWallpaperItems(items);
        // Every refresh shows another picture than before, when there is one.
        QList<WallpaperCandidate> others = items;
        // With A, B and C listed and B shown, the pick is between A and C, so the bound is 2. With
        // A alone listed and already shown, nothing is left here and the fallback keeps A. An
        // empty list clears the candidate.
        if (shownID)
            others.removeIf([&](const WallpaperCandidate &candidate) { return candidate.id == *shownID; });
        std::optional<WallpaperCandidate> choice;
        if (!others.isEmpty())
            choice = others.at(self->randomWallpaperIndex(quint32(others.size())));
        else if (!items.isEmpty())
            choice = items.first();
        self->setWallpaperCandidate(choice);
        const long long count = items.size();
        self->setWallpaperStatusMessage(
            *fromFolder ? L10n::plural(QStringLiteral("wallpaper.localCount"), count, QStringLiteral("%d local image"),
                                       QStringLiteral("%d local images"))
                        : L10n::plural(QStringLiteral("wallpaper.webCount"), count, QStringLiteral("%d web wallpaper"),
                                       QStringLiteral("%d web wallpapers")));
        self->setWallpaperStatusTint(StatusTint::success);
        self->setIsLoadingWallpaper(false);
    }, sourceKnown);
}

// Steps by any amount, negative included. The remainder can be negative in C++, hence the added
// count: with 5 items at index 1, a step of -7 gives -6, then -1, then 4. With nothing loaded yet,
// the step becomes a load, which picks its own candidate.
void AppState::moveWallpaperSelection(int step)
{
    if (m_wallpaperItems.isEmpty()) {
        refreshWallpaper(false);
        return;
    }
    const qsizetype count = m_wallpaperItems.size();
    qsizetype current = 0;
    // Items are matched by id. A candidate that is absent from the list, or no candidate at all,
    // counts as standing at index 0.
    if (m_wallpaperCandidate) {
        for (qsizetype index = 0; index < count; ++index) {
            if (m_wallpaperItems.at(index).id == m_wallpaperCandidate->id) {
                current = index;
                break;
            }
        }
    }
    // Wraps at both ends, whatever the step.
    const qsizetype next = ((current + step) % count + count) % count;
    setWallpaperCandidate(m_wallpaperItems.at(next));
}

void AppState::chooseWallpaperFolder()
{
    const std::optional<QString> folder = wallpaperService().chooseLocalFolder();
    if (!folder)
        return;
    // The last part of the path, so /data/Pictures shows as Pictures. It has to be set before
    // refreshWallpaper, which puts it into the status.
    setWallpaperLocalFolderName(QFileInfo(*folder).fileName());
    setWallpaperCandidate(std::nullopt);
    setWallpaperItems({});
    refreshWallpaper(false);
}

void AppState::clearWallpaperFolder()
{
    // Both stored keys and the name in memory go before the reload, so that refreshWallpaper
    // announces the web library rather than the folder.
    m_preferences.remove(WallpaperService::localFolderPathKey);
    m_preferences.remove(WallpaperService::localFolderNameKey);
    setWallpaperLocalFolderName(QString());
    setWallpaperCandidate(std::nullopt);
    setWallpaperItems({});
    refreshWallpaper(false);
}

void AppState::applyCurrentWallpaper()
{
    if (!m_wallpaperCandidate || m_isApplyingWallpaper)
        return;
    setIsApplyingWallpaper(true);
    setWallpaperStatusMessage(L10n::text(QStringLiteral("Setting wallpaper..."), QStringLiteral("Setting wallpaper...")));
    setWallpaperStatusTint(StatusTint::secondary);
    // A copy, because the user can step to another picture before the service answers. The
    // callback compares its id with the candidate shown by then.
    const WallpaperCandidate applied = *m_wallpaperCandidate;
    QPointer<AppState> self(this);
    wallpaperService().apply(applied, m_wallpaperApplyToAllDisplays, [self, applied](WallpaperService::ApplyOutcome outcome) {
        if (!self)
            return;
        if (!outcome.ok()) {
            self->setWallpaperStatusMessage(outcome.errorDescription());
            self->setWallpaperStatusDetail(outcome.errorDetail());
            self->setWallpaperStatusTint(StatusTint::failure);
            self->setIsApplyingWallpaper(false);
            return;
        }
        // The file names the applied candidate's picture: it is kept only
        // while that candidate is still the one shown.
        if (self->m_wallpaperCandidate && self->m_wallpaperCandidate->id == applied.id) {
            // Starts from the candidate as it is now and changes only the file, so other fields
            // updated in the meantime are kept.
            WallpaperCandidate shown = *self->m_wallpaperCandidate;
            shown.localFileURL = outcome.value();
            self->setWallpaperCandidate(shown);
        }
        self->setWallpaperStatusMessage(L10n::text(QStringLiteral("Wallpaper set."), QStringLiteral("Wallpaper set.")));
        self->setWallpaperStatusTint(StatusTint::success);
        self->setIsApplyingWallpaper(false);
    });
}
