#pragma once

#include <QWidget>

// A column of tiles on the cards' glass, in a rounded rectangle of radius 16.
class GlassTilePanel : public QWidget
{
    Q_OBJECT
public:
    explicit GlassTilePanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
