#pragma once

#include "theme/TovikAdaptiveColor.h"

#include <QFont>
#include <QWidget>

// A text of a tool card, painted in a colour that follows the rail's light
// or dark look, with an optional symbol before it and an alignment of its
// own. One line by default: a line too long for its width first shrinks
// down to its minimum scale (CardText::fitted), then ends in an ellipsis;
// with more lines allowed it wraps (0: as many as it needs). CardText is the
// plain, leading, top-aligned text of the other cards.
class FittedCardText : public QWidget
{
    Q_OBJECT
public:
    FittedCardText(const QString &text, const QFont &font, const TovikAdaptiveColor &color, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const TovikAdaptiveColor &color);
    const TovikAdaptiveColor &color() const { return m_color; }
    void setTextFont(const QFont &font);
    const QFont &textFont() const { return m_font; }
    void setOpacity(double opacity);
    void setMaxLines(int lines);
    void setMinimumScaleFactor(double factor);
    void setAlignment(Qt::Alignment alignment);
    // A symbol before the text, in the text's colour; empty for none.
    void setSymbol(const QString &symbol);
    const QString &symbol() const { return m_symbol; }

    // The font the text is drawn in at a width: smaller than its own when
    // one line must shrink to fit.
    QFont fittedFont(double width) const;
    // The lines the text takes in a width.
    QStringList lines(double width) const;

    bool hasHeightForWidth() const override { return m_maxLines != 1; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    TovikAdaptiveColor m_color;
    double m_opacity = 1;
    int m_maxLines = 1;
    double m_minimumScale = 1;
    Qt::Alignment m_alignment = Qt::AlignLeading | Qt::AlignVCenter;
    QString m_symbol;

    double symbolWidth() const;
};
