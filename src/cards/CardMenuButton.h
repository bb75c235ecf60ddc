#pragma once

#include "kit/KitPalette.h"

#include <QToolButton>

// The button of a card's menu: an optional text and a small downward
// chevron, optionally on a rounded field; clicking it opens its menu at
// once. The menu's entries are made afresh each time it opens.
class CardMenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CardMenuButton(QWidget *parent = nullptr);

    // Called as the menu opens, to fill it.
    void setMenuBuilder(std::function<void(QMenu &)> builder);
    void setLabel(const QString &text);
    // Draws the button on a field of innerShade, outlined.
    void setField(bool field);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(QMenu &)> m_builder;
    bool m_field = false;
};
