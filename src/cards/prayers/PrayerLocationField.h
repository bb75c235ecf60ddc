#pragma once

#include "kit/KitBox.h"

#include <functional>

class CardMenuButton;
class QLineEdit;

// A field of the prayer location: free text with a menu of ready-made
// entries beside it. Picking an entry puts it in the field first and then
// tells onSelect, with the field's text as it stood before the pick.
class PrayerLocationField : public KitBox
{
    Q_OBJECT
public:
    using Options = std::function<QStringList()>;
    using OnSelect = std::function<void(const QString &picked, const QString &before)>;

    // title is the placeholder, shown as given.
    PrayerLocationField(const QString &title, Options options, OnSelect onSelect = {}, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    CardMenuButton *menuButton() const { return m_menu; }
    QString text() const;
    void setText(const QString &text);
    // Picks a menu entry as a click on it would.
    void pick(const QString &option);
    // The menu is usable only with entries to offer.
    void refresh();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyTextColor();

    Options m_options;
    OnSelect m_onSelect;
    QLineEdit *m_edit;
    CardMenuButton *m_menu;
};
