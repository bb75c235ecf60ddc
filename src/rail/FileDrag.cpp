#include "FileDrag.h"

#include <QMimeData>

namespace FileDrag {

QList<QUrl> fileUrls(const QMimeData *data)
{
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

bool carriesFiles(const QMimeData *data)
{
    return !fileUrls(data).isEmpty();
}

} // namespace FileDrag
