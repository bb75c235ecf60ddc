/*
 * Limits a QLabel to a number of lines by capping the heights it reports to its layout, and picks
 * its colour while painting. The size methods share one cap, so hints and height-for-width agree.
 */
#include "SettingsLabel.h"

#include "SettingsStyle.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

SettingsLabel::SettingsLabel(const QString &text, int pixelSize, QFont::Weight weight, TovikStyle::PaletteColor role,
                             int maximumLines, QWidget *parent)
    : QLabel(parent), m_role(role), m_maximumLines(maximumLines)
{
    // Texts here may come from outside (folder names, station names):
    // never read as markup.
    setTextFormat(Qt::PlainText);
    setFont(SettingsStyle::font(pixelSize, weight));
    setWordWrap(maximumLines != 1);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    alignToLeadingEdge();
}

void SettingsLabel::alignToLeadingEdge()
{
    // The leading edge of the layout, whatever the script of the text: an
    // English fallback in a right-to-left window still starts at the right.
    const Qt::Alignment horizontal = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // Without AlignAbsolute Qt would mirror left and right itself in a right-to-left label. The
    // vertical part is carried over.
    setAlignment(horizontal | Qt::AlignAbsolute | (alignment() & Qt::AlignVertical_Mask));
}

void SettingsLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToLeadingEdge();
    QLabel::changeEvent(event);
}

void SettingsLabel::setRole(TovikStyle::PaletteColor role)
{
    m_role = role;
    // An invalid colour hands the choice back to the role.
    m_color = QColor();
    update();
}

void SettingsLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

int SettingsLabel::clampedHeight() const
{
    const QMargins margins = contentsMargins();
    // With a line spacing of 16, two lines and no margins the cap is 32.
    return fontMetrics().lineSpacing() * m_maximumLines + margins.top() + margins.bottom();
}

QSize SettingsLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    if (m_maximumLines > 0)
        size.setHeight(std::min(size.height(), clampedHeight()));
    return size;
}

QSize SettingsLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (m_maximumLines > 0)
        size.setHeight(std::min(size.height(), clampedHeight()));
    // A label that may wrap can shrink to 80 pixels, so a long word does not hold the window wide.
    if (m_maximumLines != 1)
        size.setWidth(std::min(size.width(), 80));
    return size;
}

int SettingsLabel::heightForWidth(int width) const
{
    const int natural = QLabel::heightForWidth(width);
    if (m_maximumLines <= 0)
        return natural;
    return std::min(natural, clampedHeight());
}

void SettingsLabel::paintEvent(QPaintEvent *event)
{
    const QColor wanted =
        m_color.isValid() ? m_color : SettingsStyle::resolved(TovikStyle::color(m_role, TovikThemes::current()), this);
    // Setting a palette asks for another repaint, so it is set only when the colour really
    // differs, for instance after a theme change.
    if (palette().color(QPalette::WindowText) != wanted) {
        QPalette adjusted = palette();
        adjusted.setColor(QPalette::WindowText, wanted);
        adjusted.setColor(QPalette::Text, wanted);
        setPalette(adjusted);
    }
    QLabel::paintEvent(event);
}
