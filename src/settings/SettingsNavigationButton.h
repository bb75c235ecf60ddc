#pragma once

#include "TovikSettingsPage.h"

#include <QAbstractButton>

class KitText;
class SettingsSymbol;

// One page of the navigation column: its symbol and title, on a raised
// fill while it is the page shown.
class SettingsNavigationButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SettingsNavigationButton(TovikSettingsPage page, QWidget *parent = nullptr);

    TovikSettingsPage page() const { return m_page; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Texts again in the current language.
    void retranslate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TovikSettingsPage m_page;
    bool m_selected = false;
    SettingsSymbol *m_symbol;
    KitText *m_title;
};
