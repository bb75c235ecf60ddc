#pragma once

#include "theme/TovikStyle.h"

#include <QLabel>

// A plain-text label in one palette role of the current theme and the
// window's scheme, at a pixel size and weight, wrapped onto at most
// maximumLines lines (0: as many as it needs); what does not fit is cut.
class SettingsLabel : public QLabel
{
    Q_OBJECT
public:
    SettingsLabel(const QString &text, int pixelSize, QFont::Weight weight, TovikStyle::PaletteColor role,
                  int maximumLines = 1, QWidget *parent = nullptr);

    void setRole(TovikStyle::PaletteColor role);
    // A colour of its own instead of a palette role.
    void setColor(const QColor &color);
    int maximumLines() const { return m_maximumLines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maximumLines != 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int clampedHeight() const;
    void alignToLeadingEdge();

    TovikStyle::PaletteColor m_role;
    QColor m_color;
    int m_maximumLines;
};
