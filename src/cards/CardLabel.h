#pragma once

#include "CardColor.h"

#include <QFont>
#include <QWidget>

// A painted text of a card: one font, a colour resolved at paint time, at
// most a number of lines (cut with an ellipsis), aligned to the leading
// edge. A one-line text may first shrink to a share of its size to fit.
// The text is also the widget's accessible name, so assistive tools (and
// tests) read what the card shows.
class CardLabel : public QWidget
{
    Q_OBJECT
public:
    CardLabel(const QFont &font, CardColor color, int maxLines = 1, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    void setColor(CardColor color);
    void setFont(const QFont &font);
    // 0.74 lets a one-line text shrink to 74 % of its size before it is cut.
    void setMinimumScale(double scale);
    void setCentered(bool centered);

    // The font the text is drawn in at a width, after shrinking.
    QFont fittedFont(double width) const;
    QStringList lines(double width) const;

    bool hasHeightForWidth() const override { return m_maxLines != 1; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    CardColor m_color;
    int m_maxLines;
    double m_minimumScale = 1;
    bool m_centered = false;
};
