#include "TextIntake.h"

#include <QTextBoundaryFinder>

namespace TextIntake {

namespace {

QString cutAt(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // Only the neighbourhood of the cut is looked at: a boundary finder
    // over the whole text would cost as much as the text is long.
    const QString start = text.left(limit + 32);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, start);
    finder.setPosition(limit);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return start.left(std::max<qsizetype>(finder.position(), 0));
}

} // namespace

QString forDisplay(const QString &text)
{
    return cutAt(text, displayCharacters);
}

QStringList forDisplay(const QStringList &texts)
{
    QStringList kept;
    qsizetype left = displayCharacters;
    for (const QString &text : texts) {
        if (left <= 0)
            break;
        kept.append(cutAt(text, left));
        left -= kept.last().size();
    }
    return kept;
}

} // namespace TextIntake
