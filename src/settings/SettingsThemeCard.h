#pragma once

#include "theme/TovikTheme.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>

class KitText;
class SettingsSymbol;

// One theme to choose: its swatches, name and description, and a mark
// while it is the stored theme. The whole card is the button.
class SettingsThemeCard : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SettingsThemeCard(TovikTheme theme, QWidget *parent = nullptr);

    // The swatch colours of a theme, in display order; heroLight shows the
    // hero colour and its blend towards white.
    static QList<QColor> swatches(TovikTheme theme, const QColor &heroColor);
    static constexpr double swatchSide = 18;
    static constexpr double swatchOverlap = 5;

    TovikTheme theme() const { return m_theme; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TovikTheme m_theme;
    bool m_selected = false;
    KitText *m_title;
    KitText *m_detail;
    SettingsSymbol *m_mark;
};
