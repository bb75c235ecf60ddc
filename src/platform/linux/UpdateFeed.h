#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

// The update feed: one small JSON object served over HTTPS that names the
// newest release and signs its download.
//
//   {
//     "version": "1.4.0",
//     "releaseNotes": "https://example.org/amvo/1.4.0.html",   (optional)
//     "url": "https://example.org/amvo/amvo_1.4.0_amd64.deb",   (.deb, .rpm, .flatpak, .AppImage)
//     "size": 7340032,
//     "ed25519": "<base64 of the 64-byte Ed25519 signature of the download>"
//   }
struct UpdateFeed
{
    QString version;
    QUrl releaseNotes;
    QUrl download;
    qint64 size = 0;
    QByteArray signature; // 64 raw bytes
    // The kind of package, from the download's name: "deb", "rpm",
    // "flatpak" or "AppImage".
    QString packageSuffix;

    // A feed is a few hundred bytes; anything far larger is not one.
    static constexpr qint64 maximumBytes = 64 * 1024;
    // No package Amvo ships comes near this; a feed that claims more is
    // refused rather than filling the user's disk.
    static constexpr qint64 maximumDownloadBytes = qint64(1) << 30;

    // The name the download is saved under: "amvo-<version>.<suffix>".
    // The signature covers the bytes only, so nothing else of the name
    // comes from the feed.
    QString fileName() const;
    // The version of a name fileName() gives; nothing for any other name.
    static std::optional<QString> versionOfFileName(const QString &name);

    // Nothing when the document is not a valid feed; error then says why.
    static std::optional<UpdateFeed> parse(const QByteArray &document, QString *error = nullptr);

    // Orders dotted versions numerically ("1.10" after "1.9"); a part that
    // is not a number compares as text. Negative, zero or positive.
    static int compareVersions(const QString &left, const QString &right);
};

Q_DECLARE_METATYPE(UpdateFeed)
