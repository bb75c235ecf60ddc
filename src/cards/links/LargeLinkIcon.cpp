/*
 * Paints a link's square icon, asking the brand library for artwork first and falling back to
 * letters when the image is null. Letters and colour both derive from displaySource(), so they
 * stay the same for the same link and change when its title does. The static helpers keep no
 * state; the widget stores just the link and works out the rest on each paint.
 */
#include "cards/links/LargeLinkIcon.h"

#include "cards/links/BrandIconLibrary.h"
#include "kit/RailPainting.h"
#include "theme/NamedColor.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <cstdlib>

namespace {

// The first count user-perceived characters of a text.
QString firstCharacters(const QString &text, int count)
{
    // Steps by grapheme, so an accent made of a combining mark or an emoji of several code points
    // is not split. A text with fewer characters than asked for is returned whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

bool isLetterOrNumber(char32_t codePoint)
{
    return QChar::isLetterOrNumber(codePoint);
}

} // namespace

LargeLinkIcon::LargeLinkIcon(const SavedLink &link, QWidget *parent) : QWidget(parent), m_link(link)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(side, side);
}

void LargeLinkIcon::setLink(const SavedLink &link)
{
    m_link = link;
    update();
}

QString LargeLinkIcon::displaySource(const SavedLink &link)
{
    const QString title = link.title.trimmed();
    if (!title.isEmpty())
        return title;
    const QUrl url(link.url);
    if (url.isValid() && !url.host().isEmpty())
        return url.host();
    return link.url;
}

QString LargeLinkIcon::monogram(const SavedLink &link)
{
    QString cleaned = displaySource(link);
    cleaned.remove(QStringLiteral("www."));
    cleaned.remove(QStringLiteral("https://"));
    cleaned.remove(QStringLiteral("http://"));

    // Words: runs of letters and numbers.
    QStringList words;
    QString word;
    // Goes by code point, not by UTF-16 unit, so letters outside the basic plane are recognised
    // and kept in one piece.
    for (const char32_t c : cleaned.toUcs4()) {
        if (isLetterOrNumber(c)) {
            word.append(QString::fromUcs4(&c, 1));
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);

    const QString letters = words.size() < 2 ? firstCharacters(cleaned, 2)
                                             : firstCharacters(words[0], 1) + firstCharacters(words[1], 1);
    return letters.toUpper();
}

int LargeLinkIcon::colorIndex(const SavedLink &link)
{
    // A plain sum of code points gives the same colour on every run, which Qt's seeded hashes do
    // not promise. "ab" gives 97 + 98 = 195, and 195 % 7 = 6, yellow; "ba" gives the same, and an
    // empty text gives 0.
    qint64 sum = 0;
    for (const char32_t c : displaySource(link).toUcs4())
        sum += qint64(c);
    return int(std::llabs(sum % 7));
}

TovikAdaptiveColor LargeLinkIcon::iconColor(const SavedLink &link)
{
    switch (colorIndex(link)) {
    case 0: return NamedColor::cyan();
    case 1: return NamedColor::mint();
    case 2: return NamedColor::blue();
    case 3: return NamedColor::purple();
    case 4: return NamedColor::pink();
    case 5: return NamedColor::orange();
    default: return NamedColor::yellow();
    }
}

void LargeLinkIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor color = iconColor(m_link).resolved(scheme);
    const QRectF bounds(0, 0, side, side);
    const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), cornerRadius);
    painter.setClipPath(RailPainting::roundedRect(bounds, cornerRadius));
    // Fetched before the fill because its presence decides how strong the background is. The side
    // of 52 - 20 = 32 matches the rectangle inset by 10 on each edge below, so at the matching
    // pixel ratio the artwork is not rescaled.
    const QImage artwork = BrandIconLibrary::image(m_link, side - 20, devicePixelRatioF(),
                                                   scheme == TovikColorScheme::dark);
    painter.fillPath(shape, RailPainting::withOpacity(color, artwork.isNull() ? 0.22 : 0.12));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(color, 0.32), 0.8));
    if (!artwork.isNull()) {
        painter.drawImage(bounds.adjusted(10, 10, -10, -10), artwork);
        return;
    }
    const QString letters = monogram(m_link);
    painter.setFont(RailPainting::font(monogramPointSize(letters), QFont::Bold));
    painter.setPen(color);
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, letters);
}
