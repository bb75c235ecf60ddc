#include "cards/filetray/ClipboardEntryText.h"

#include "core/TextIntake.h"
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
    const double title = RailPainting::lineHeight(text(), titleFont());
    const double detail = RailPainting::lineHeight(m_detail, detailFont());
    return QSize(120, int(std::ceil(title + 1 + detail)));
}

void ClipboardEntryText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QString title = fittingLine(text(), titleFont(), width());
    const QString detail = fittingLine(m_detail, detailFont(), width());
    const double titleHeight = RailPainting::lineHeight(title, titleFont());
    const double detailHeight = RailPainting::lineHeight(detail, detailFont());
    const double top = (height() - titleHeight - 1 - detailHeight) / 2;
    // Entries are shown as copied: one line each, never looked up.
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignTop;
    RailPainting::drawText(painter, QRectF(0, top, width(), titleHeight), title, titleFont(),
                           TovikStyle::text().resolved(scheme), 1, leading);
    RailPainting::drawText(painter, QRectF(0, top + titleHeight + 1, width(), detailHeight), detail, detailFont(),
                           TovikStyle::secondaryText().resolved(scheme), 1, leading);
}
