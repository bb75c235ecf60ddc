#pragma once

#include "core/SavedLink.h"
#include "theme/TovikAdaptiveColor.h"

#include <QWidget>

// A favourite link's 52-point icon: the brand's artwork for well-known
// sites, else one or two letters in a colour chosen from the link's name.
class LargeLinkIcon : public QWidget
{
    Q_OBJECT
public:
    explicit LargeLinkIcon(const SavedLink &link, QWidget *parent = nullptr);

    void setLink(const SavedLink &link);

    // The text the letters and the colour come from: the title, else the
    // host, else the address as stored.
    static QString displaySource(const SavedLink &link);
    static QString monogram(const SavedLink &link);
    // 0 to 6: cyan, mint, blue, purple, pink, orange, yellow.
    static int colorIndex(const SavedLink &link);
    static TovikAdaptiveColor iconColor(const SavedLink &link);
    // The monogram's type size: larger for a single letter.
    static double monogramPointSize(const QString &monogram) { return monogram.size() < 2 ? 24 : 20; }

    static constexpr int side = 52;
    static constexpr double cornerRadius = 18;
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SavedLink m_link;
};
