#include "cards/filetray/ClipboardEntryText.h"

#include "core/TextIntake.h"
#include "kit/KitText.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont titleFont()
{
    return RailPainting::font(12, QFont::Bold);
}

QFont detailFont()
{
    return RailPainting::font(10, QFont::DemiBold);
}

// One line of the text that fills the width at most: only as many
// characters as could be seen are laid out and elided, however long the
// entry is (no glyph is narrower than a quarter of the font's average).
QString fittingLine(const QString &text, const QFont &font, double width)
{
    const QFontMetricsF metrics(font);
    const qsizetype visible =
        qsizetype(std::ceil(std::max(width, 0.0) / std::max(metrics.averageCharWidth() / 4, 0.5))) + 1;
    QString line = text.left(TextIntake::displayCharacters).simplified();
    if (line.size() > visible) {
        // Cut: the line ends in an ellipsis even where the cut part fits.
        line.truncate(visible);
        line.append(QChar(0x2026));
    }
    return metrics.elidedText(line, Qt::ElideRight, width);
}

} // namespace

ClipboardEntryText::ClipboardEntryText(const QString &title, const QString &detail, QWidget *parent)
    : QAbstractButton(parent)
    , m_detail(detail)
{
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize ClipboardEntryText::sizeHint() const
{
    // Each line as high as the faces that draw it and its marks need.
    const double title = KitText::lineHeight(text(), titleFont());
    const double detail = KitText::lineHeight(m_detail, detailFont());
    return QSize(120, int(std::ceil(title + 1 + detail)));
}

void ClipboardEntryText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QString title = fittingLine(text(), titleFont(), width());
    const QString detail = fittingLine(m_detail, detailFont(), width());
    const auto [titleAbove, titleBelow] = KitText::lineReach(title, titleFont());
    const auto [detailAbove, detailBelow] = KitText::lineReach(detail, detailFont());
    const double top = (height() - titleAbove - titleBelow - 1 - detailAbove - detailBelow) / 2;
    // Each line on its baseline, below the marks that stand above its
    // letters. Entries are shown as copied: one line each, never looked up.
    // The baseline is placed itself: a line laid out in a fallback face (an
    // Arabic entry in the Latin interface face) sits that face's ascent
    // below a top edge, which is not the ascent its reach was measured by.
    const auto drawLine = [&](const QString &line, const QFont &font, double baseline) {
        painter.setFont(font);
        const double advance = QFontMetricsF(font).horizontalAdvance(line);
        const double x = isRightToLeft() ? width() - advance : 0;
        painter.drawText(QPointF(x, baseline), line);
    };
    painter.setPen(TovikStyle::text().resolved(scheme));
    drawLine(title, titleFont(), top + titleAbove);
    painter.setPen(TovikStyle::secondaryText().resolved(scheme));
    drawLine(detail, detailFont(), top + titleAbove + titleBelow + 1 + detailAbove);
}
