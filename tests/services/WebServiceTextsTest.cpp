/*
 * Collects English texts and looks each one up in Arabic, taking an unchanged result as a missing
 * translation. Most texts come from the functions that produce them, so a reworded message is
 * looked up under its new wording without an edit here.
 */
#include "core/L10n.h"
#include "platform/PlatformError.h"
#include "services/PrayerTimesError.h"
#include "services/QuranCustomStationError.h"
#include "services/WallpaperServiceError.h"
#include "services/WeatherServiceError.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Every text the web and media services show has its Arabic form, under
// exactly the key the code asks for.
TEST(WebServiceTexts, HaveArabicTranslations)
{
    // The list is kept by hand and nothing checks that it is complete: a new error value is
    // covered only once it is added here. The descriptions have to come back in English, since
    // each serves as the lookup key.
    QStringList english{
        errorDescription(PrayerTimesError::invalidURL),
        errorDescription(PrayerTimesError::requestFailed),
        errorDescription(PrayerTimesError::emptyResponse),
        errorDescription(WeatherServiceError::locationNotFound),
        errorDescription(WeatherServiceError::unavailable),
        errorDescription(QuranCustomStationError::missingName),
        errorDescription(QuranCustomStationError::invalidStreamURL),
        errorDescription(QuranCustomStationError::stationLimitReached),
        errorDescription(QuranCustomStationError::stationNotFound),
        errorDescription(QuranCustomStationError::notStored),
        errorDescription(WallpaperServiceError::noImageFound),
        errorDescription(WallpaperServiceError::invalidImageData),
        errorDescription(WallpaperServiceError::screenUnavailable),
        errorDescription(WallpaperServiceError::libraryDownloadFailed),
        errorDescription(WallpaperServiceError::libraryServerRefused),
        errorDescription(WallpaperServiceError::librarySaveFailed),
        errorDescription(WallpaperServiceError::archiveTooLarge),
        errorDescription(WallpaperServiceError::archiveNotZip),
        errorDescription(WallpaperServiceError::archiveDamaged),
        errorDescription(WallpaperServiceError::archiveLeavesFolder),
        errorDescription(WallpaperServiceError::archiveHasLink),
        errorDescription(WallpaperServiceError::archiveNotPlainFile),
        errorDescription(WallpaperServiceError::archiveNameTooLong),
        errorDescription(WallpaperServiceError::archiveTooDeep),
        errorDescription(WallpaperServiceError::archiveSameName),
        errorDescription(WallpaperServiceError::archiveTooManyFiles),
        errorDescription(WallpaperServiceError::archiveTooManyBytes),
        errorDescription(WallpaperServiceError::archiveTooSlow),
        errorDescription(WallpaperServiceError::archiveHasNoPictures),
        errorDescription(WallpaperServiceError::archiveModuleMissing),
        PlatformError::missingValue().description,
        PlatformError::wrongFormat().description,
    };
    // These are copied as literals, so they must follow the wording in use character for
    // character, including the placeholders %d and %@. A stale copy would test a key that no
    // longer matters.
    english << QStringLiteral("Message field exceeds %d characters.") << QStringLiteral("Expected an ISO 8601 date.")
            << QStringLiteral("The wallpaper folder could not be created.") << QStringLiteral("Local Folder")
            << QStringLiteral("Web Library") << QStringLiteral("Choose Wallpaper Folder") << QStringLiteral("Use Folder")
            << QStringLiteral("%@ could not set the desktop picture.");
    // The text is passed in twice, so getting it back means no Arabic form was found; a
    // translation identical to its English would fail too. EXPECT lets one run list all the gaps,
    // each with its text. std::as_const keeps the loop from detaching the shared list.
    for (const QString &text : std::as_const(english))
        EXPECT_NE(L10n::text(text, text, QStringLiteral("ar")), text) << text.toStdString();
}

} // namespace
