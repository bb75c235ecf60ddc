#include "ProgramModule.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ProgramModule {

QStringList standardCandidates(const QString &fileName)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + u'/' + fileName, programFolder + QStringLiteral("/../lib/amvo/") + fileName};
}

QFunctionPointer load(QLibrary &library, const QStringList &candidates, const char *entry, QString &failure)
{
    for (const QString &candidate : candidates) {
        if (!QFileInfo(candidate).isFile())
            continue;
        library.setFileName(candidate);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (const QFunctionPointer function = library.resolve(entry))
            return function;
        failure = library.errorString();
        return nullptr;
    }
    failure = QStringLiteral("not found in %1").arg(candidates.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace ProgramModule
