// The update feed as the server (or whoever stands in its place) sends it.
// A feed that is accepted names an HTTPS download of a bounded size and
// carries a whole signature, and its version orders consistently against
// the running one.
#include "platform/linux/UpdateFeed.h"

#include <cstddef>
#include <cstdint>

namespace {

int sign(int order)
{
    return (order > 0) - (order < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<UpdateFeed> feed = UpdateFeed::parse(document, &error);
    if (!feed) {
        // A refusal always says why.
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    const auto isHttps = [](const QUrl &url) {
        return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
    };
    if (!isHttps(feed->download) || (!feed->releaseNotes.isEmpty() && !isHttps(feed->releaseNotes))
        || feed->size < 1 || feed->size > UpdateFeed::maximumDownloadBytes || feed->signature.size() != 64)
        __builtin_trap();

    const QString version = feed->version;
    if (UpdateFeed::compareVersions(version, version) != 0)
        __builtin_trap();
    for (const QString &running : {QStringLiteral("0.1.0"), QStringLiteral("1.4"), QStringLiteral("1.4-rc1")}) {
        if (sign(UpdateFeed::compareVersions(version, running)) != -sign(UpdateFeed::compareVersions(running, version)))
            __builtin_trap();
    }
    return 0;
}
