#pragma once

#include "PaintCache.h"
#include "core/RailEnums.h"
#include "theme/TovikGlassShadow.h"

#include <QFont>
#include <QWidget>

// The animated icon tile of the collapsed rail's alerts and clipboard
// pulse: a glass tile in the module's tint with its symbol, drawn centred
// in the widget so its shadow has room. It takes no pointer input.
class EdgeAlertTile : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        RailModule module;
        QString symbol;
        QSizeF tileSize;
        TovikGlassShadow shadow;
        double strokeOpacity;
        double strokeWidth;
        QFont::Weight symbolWeight;
    };
    EdgeAlertTile(const Look &look, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    const PaintCache &drawing() const { return m_drawing; }
    QRectF tileRect() const;

    static constexpr double cornerRadius = 24;
    static constexpr double symbolSize = 25;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    PaintCache m_drawing;
};
