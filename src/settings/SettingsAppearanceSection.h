#pragma once

#include "theme/TovikTheme.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class KitCheckBox;
class QColorDialog;
class QPushButton;
class KitSegmentedControl;
class KitText;
class SettingsThemeCard;
class SettingsView;

// How the windows follow the desktop's appearance, the edge handle, the
// colour theme and, under Hero Light, the hero colour. Every control
// writes at once.
class SettingsAppearanceSection : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsAppearanceSection(SettingsView &view, QWidget *parent = nullptr);
    ~SettingsAppearanceSection() override;

    // The hero colour as stored ("#0D6CE8" when absent).
    QColor heroColor() const;
    // Stores a chosen colour as "#RRGGBB"; a colour without an sRGB form
    // writes the stored text back unchanged.
    void setHeroColor(const QColor &color);
    // The colour well's dialog; opened by the well, kept while the page
    // lives.
    QColorDialog *colorDialog();

private:
    QWidget *header(const QString &symbol, const QString &title, KitText *&value);
    void refresh();

    SettingsView &m_view;
    KitText *m_modeTitle = nullptr;
    KitSegmentedControl *m_mode = nullptr;
    KitCheckBox *m_edgeHandle = nullptr;
    KitText *m_themeTitle = nullptr;
    QList<SettingsThemeCard *> m_themeCards;
    QWidget *m_heroRow = nullptr;
    QPushButton *m_heroWell = nullptr;
    QPointer<QColorDialog> m_colorDialog;
};
