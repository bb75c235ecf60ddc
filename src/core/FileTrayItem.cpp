#include "FileTrayItem.h"

#include "L10n.h"

#include <QFileInfo>

QString FileTrayItem::displayType() const
{
    const QString extension = QFileInfo(url.path()).suffix().trimmed().toUpper();
    return extension.isEmpty() ? L10n::text(QStringLiteral("File"), QStringLiteral("File")) : extension;
}
