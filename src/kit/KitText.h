#pragma once

#include "KitPalette.h"

#include "theme/TovikStyle.h"

#include <QFont>
#include <QWidget>

#include <utility>

// The one text of the cards and the settings: plain text (never markup:
// titles, notes and track names come from other programs) in a font and a
// colour of the current look, at most a number of lines (0: no limit).
//
// A one-line text too wide for its room first shrinks, down to its minimum
// scale; only then is it cut, and the ellipsis goes at the end of the text
// in the text's own direction (an Arabic title in a left-to-right window is
// cut on its left). A wrapped text is cut the same way on its last line.
// Whatever the length of the text, only what can show is laid out.
//
// The text is also the widget's accessible name, so assistive tools (and
// tests) read what the view shows.
class KitText : public QWidget
{
    Q_OBJECT
public:
    KitText(const QFont &font, KitColor color, int maxLines = 1, QWidget *parent = nullptr);
    KitText(const QString &text, const QFont &font, const TovikAdaptiveColor &color, QWidget *parent = nullptr);
    KitText(const QString &text, int pixelSize, QFont::Weight weight, TovikStyle::PaletteColor role,
            int maxLines = 1, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    void setColor(KitColor color);
    void setColor(const TovikAdaptiveColor &color);
    void setColor(const QColor &color);
    void setRole(TovikStyle::PaletteColor role);
    // The colour the text asks for in a look, and the one it is painted in
    // right now (made to read on its ground).
    QColor color(TovikColorScheme scheme) const;
    QColor shownColor() const;

    const QFont &textFont() const { return m_font; }
    void setTextFont(const QFont &font);
    void setOpacity(double opacity);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    // 0.82 lets a one-line text shrink to 82 % of its size before it is cut.
    double minimumScale() const { return m_minimumScale; }
    void setMinimumScale(double scale);
    // Leading by default; the vertical part only matters for one line.
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    void setCentered(bool centered);
    // A symbol before the text, in the text's colour; empty for none.
    void setSymbol(const QString &symbol);
    const QString &symbol() const { return m_symbol; }

    // The font the text is drawn in at a width, after shrinking.
    QFont fittedFont(double width) const;
    // The same rule for a text a widget paints by itself: the font made
    // smaller, down to minimumScale of its size, until the text fits the
    // width on one line.
    static QFont fitted(const QString &text, const QFont &font, double width, double minimumScale);
    // The lines as they show in a width, and in the current one.
    QStringList lines(double width) const;
    QStringList lines() const;
    // Whether what shows is cut.
    bool isElided() const;
    // The direction the text reads in by itself; the window's where the
    // text has no letters that say.
    Qt::LayoutDirection textDirection() const;

    bool hasHeightForWidth() const override { return m_maxLines != 1; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applySizePolicy();
    double symbolWidth() const;
    double lineHeight() const;
    // The text cut to what the width and the lines can ever show.
    QString shownPart(double width) const;

    QString m_text;
    QFont m_font;
    KitColor m_color;
    double m_opacity = 1;
    int m_maxLines = 1;
    double m_minimumScale = 1;
    Qt::Alignment m_alignment = Qt::AlignLeading | Qt::AlignVCenter;
    QString m_symbol;
};
