#include "FileDrag.h"

#include <QMimeData>

#include <utility>

namespace FileDrag {

namespace {

constexpr qsizetype maximumTextCharacters = 64 * 1024;

// Formats in which applications carry file addresses as data, and whether
// it is UTF-16 (Mozilla's "address, line break, title").
constexpr std::pair<const char *, bool> addressDataTypes[] = {
    {"text/x-moz-url", true},
    {"application/x-kde4-urilist", false},
    {"x-special/gnome-copied-files", false},
};

void appendFileAddresses(QStringView text, QList<QUrl> &files)
{
    for (QStringView line : text.left(maximumTextCharacters).split(u'\n')) {
        line = line.trimmed();
        if (!line.startsWith(u"file://", Qt::CaseInsensitive))
            continue;
        const QUrl url(line.toString(), QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile())
            files.append(url);
    }
}

} // namespace

QList<QUrl> fileUrls(const QMimeData *data)
{
    QList<QUrl> files;
    if (!data)
        return files;
    if (data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                files.append(url);
        }
        if (!files.isEmpty())
            return files;
    }
    if (data->hasText())
        appendFileAddresses(data->text(), files);
    for (const auto &[type, utf16] : addressDataTypes) {
        if (!files.isEmpty())
            break;
        const QString format = QString::fromLatin1(type);
        if (!data->hasFormat(format))
            continue;
        const QByteArray bytes = data->data(format);
        appendFileAddresses(utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                                       bytes.size() / 2)
                                  : QString::fromUtf8(bytes),
                            files);
    }
    return files;
}

bool carriesFiles(const QMimeData *data)
{
    return !fileUrls(data).isEmpty();
}

} // namespace FileDrag
