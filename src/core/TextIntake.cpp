#include "TextIntake.h"

#include <QTextBoundaryFinder>

namespace TextIntake {

QString forDisplay(const QString &text)
{
    if (text.size() <= displayCharacters)
        return text;
    // Only the neighbourhood of the cut is looked at: a boundary finder
    // over the whole text would cost as much as the text is long.
    const QString start = text.left(displayCharacters + 32);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, start);
    finder.setPosition(displayCharacters);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return start.left(std::max<qsizetype>(finder.position(), 0));
}

} // namespace TextIntake
