#pragma once

#include <QList>
#include <QUrl>

class QMimeData;

// Drags from other applications that the rail takes: those that carry at
// least one local file, as file addresses or as text that holds them.
namespace FileDrag {

bool carriesFiles(const QMimeData *data);
// The local files of a drag: its file addresses (text/uri-list), else the
// file:// addresses, one a line, of its plain text or of the data items
// some applications carry them in. A path without the file scheme is not
// taken. Only the first 64 KiB of a text are looked at.
QList<QUrl> fileUrls(const QMimeData *data);

} // namespace FileDrag
