#pragma once

#include <QList>
#include <QUrl>

class QMimeData;

// Drags from other applications that the rail takes: those that carry at
// least one local file.
namespace FileDrag {

bool carriesFiles(const QMimeData *data);
QList<QUrl> fileUrls(const QMimeData *data);

} // namespace FileDrag
