/*
 * Turns the bytes of an update feed into a checked UpdateFeed, and names and compares versions.
 * parse() tests the fields one after another and stops at the first that fails, so a feed it
 * returns has passed each test; only the release notes may be absent. The same version pattern
 * serves parse() and versionOfFileName(), which lets a name built from a parsed feed be read back.
 * Of the signature only the form is tested here; UpdateFeedWorker checks it against the downloaded
 * bytes.
 */
#include "UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

bool isHttpsWithHost(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty();
}

// Digits and dots (at most four numbers of at most nine digits), then at
// most a short pre-release tag: the version is shown to the user, compared
// as numbers and names the downloaded file.
const QString versionPattern = QStringLiteral("[0-9]{1,9}(?:\\.[0-9]{1,9}){0,3}(?:[-+~][0-9A-Za-z.]{1,20})?");

// The package kinds the desktop's installers take, as their files are
// spelled.
const QStringList packageSuffixes{QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("flatpak"),
                                  QStringLiteral("AppImage")};

// Returns the list's spelling, not the name's: "amvo.DEB" gives "deb", which versionOfFileName()
// can match again, as it is case-sensitive. A bare ".deb" is refused, since its 4 characters are
// not more than the suffix and its dot.
QString knownPackageSuffix(const QString &fileName)
{
    for (const QString &suffix : packageSuffixes) {
        if (fileName.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive) && fileName.size() > suffix.size() + 1)
            return suffix;
    }
    return {};
}

std::optional<UpdateFeed> refuse(QString *error, const char *why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return std::nullopt;
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray &document, QString *error)
{
    if (document.size() > maximumBytes)
        return refuse(error, "feed too large");
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        return refuse(error, "feed is not a JSON object");
    const QJsonObject object = json.object();

    UpdateFeed feed;
    feed.version = object.value(QLatin1String("version")).toString().trimmed();
    // Without the anchors a longer text with a version somewhere inside would pass, and the
    // version becomes part of a file name.
    static const QRegularExpression versionShape(QLatin1Char('^') + versionPattern + QLatin1Char('$'));
    if (!versionShape.match(feed.version).hasMatch())
        return refuse(error, "feed version missing or malformed");

    feed.download = QUrl(object.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    if (!isHttpsWithHost(feed.download))
        return refuse(error, "download address is not https");
    // Looks at the last part of the path only, so a query after it plays no role.
    feed.packageSuffix = knownPackageSuffix(feed.download.fileName());
    if (feed.packageSuffix.isEmpty())
        return refuse(error, "download is not a known kind of package");

    // A missing, empty or non-text value means no notes. An address that is given but fails the
    // test refuses the whole feed.
    const QString notes = object.value(QLatin1String("releaseNotes")).toString();
    if (!notes.isEmpty()) {
        feed.releaseNotes = QUrl(notes, QUrl::StrictMode);
        if (!isHttpsWithHost(feed.releaseNotes))
            return refuse(error, "release notes address is not https");
    }

    const QJsonValue size = object.value(QLatin1String("size"));
    // The range is tested before the conversion to qint64, which is undefined for a double too
    // large for it. 7340032 passes; 0, 1.5 and the text "7340032" do not.
    const double sizeValue = size.toDouble(-1);
    if (!size.isDouble() || sizeValue < 1 || sizeValue > double(maximumDownloadBytes) || sizeValue != qint64(sizeValue))
        return refuse(error, "download size missing or out of range");
    feed.size = qint64(sizeValue);

    // A character outside Base64 empties the result, as a missing field does, and the length test
    // refuses both.
    feed.signature = QByteArray::fromBase64(object.value(QLatin1String("ed25519")).toString().toLatin1(),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (feed.signature.size() != 64)
        return refuse(error, "signature missing or malformed");
    return feed;
}

int UpdateFeed::compareVersions(const QString &left, const QString &right)
{
    static const QRegularExpression separators(QStringLiteral("[.\\-+~]"));
    const QStringList a = left.split(separators);
    const QStringList b = right.split(separators);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        QString x = i < a.size() ? a.at(i) : QString();
        QString y = i < b.size() ? b.at(i) : QString();
        bool xIsNumber = false;
        bool yIsNumber = false;
        // An empty part, or one too large for 64 bits, leaves the flag false.
        x.toULongLong(&xIsNumber);
        y.toULongLong(&yIsNumber);
        // A missing number is a zero ("1.4" is "1.4.0"); a missing part
        // outranks a tag ("1.4" is newer than "1.4-rc1").
        if (x.isEmpty() && yIsNumber)
            x = QStringLiteral("0"), xIsNumber = true;
        if (y.isEmpty() && xIsNumber)
            y = QStringLiteral("0"), yIsNumber = true;
        if (xIsNumber && yIsNumber) {
            const qulonglong xNumber = x.toULongLong();
            const qulonglong yNumber = y.toULongLong();
            if (xNumber != yNumber)
                return xNumber < yNumber ? -1 : 1;
            // Equal numbers move on to the next part here, so "07" equals "7"; the text comparison
            // below would tell them apart.
            continue;
        }
        if (x.isEmpty() != y.isEmpty())
            return x.isEmpty() ? 1 : -1;
        if (const int order = x.compare(y); order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

QString UpdateFeed::fileName() const
{
    return QStringLiteral("amvo-") + version + QLatin1Char('.') + packageSuffix;
}

std::optional<QString> UpdateFeed::versionOfFileName(const QString &name)
{
    // A tag may contain dots, so in "amvo-1.4.0-rc1.deb" the pattern first takes ".deb" into the
    // tag, then gives it back to match the suffix. The captured version is "1.4.0-rc1".
    static const QRegularExpression shape(QStringLiteral("^amvo-(") + versionPattern + QStringLiteral(")\\.(")
                                          + packageSuffixes.join(QLatin1Char('|')) + QStringLiteral(")$"));
    const QRegularExpressionMatch match = shape.match(name);
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}
