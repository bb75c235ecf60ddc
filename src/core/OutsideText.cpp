#include "OutsideText.h"

#include <QTextBoundaryFinder>

namespace OutsideText {

namespace {

QString cutAt(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // Only the neighbourhood of the cut is looked at: the finder reads the
    // whole string it is given.
    const QString head = text.left(limit + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    finder.setPosition(limit);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return head.left(std::max<qsizetype>(0, finder.position()));
}

} // namespace

QString capped(const QString &text)
{
    return cutAt(text, displayLimit);
}

QStringList capped(const QStringList &texts)
{
    QStringList kept;
    qsizetype left = displayLimit;
    for (const QString &text : texts) {
        if (left <= 0)
            break;
        kept.append(cutAt(text, left));
        left -= kept.last().size();
    }
    return kept;
}

} // namespace OutsideText
