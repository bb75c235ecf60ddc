#pragma once

#include "theme/TovikAdaptiveColor.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>

// A text of a card drawn as plain text (never markup: titles, notes and
// track names come from other programs), in a font and a colour of the
// scheme the rail is drawn in, at most a number of lines and cut with an
// ellipsis after them. It lays out leading and follows the layout direction.
class CardText : public QWidget
{
    Q_OBJECT
public:
    using Colour = std::function<QColor(TovikColorScheme)>;

    CardText(const QFont &font, Colour colour, int maxLines, QWidget *parent = nullptr);

    // A palette colour of TovikStyle, resolved for the scheme at paint time.
    static Colour role(TovikAdaptiveColor (*paletteColour)(), double opacity = 1);
    // The font made smaller, down to minimumScale of its size, until the
    // text fits the width on one line; beyond that the text is cut.
    static QFont fitted(const QString &text, QFont font, double width, double minimumScale);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void setColour(Colour colour);
    int maxLines() const { return m_maxLines; }
    // The lines as they show in the current width.
    QStringList lines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    Colour m_colour;
    int m_maxLines;
    QString m_text;
};
