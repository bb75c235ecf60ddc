#pragma once

#include "core/RailEnums.h"

#include <QWidget>

// The glass bubble behind a tool strip button while files are dragged over
// it: the selection bubble's glass with a stronger outline, a little larger
// than the button. It lies beside the button, under it, so it may overflow
// the button's own bounds; it takes no pointer input.
class FileDropBubble : public QWidget
{
    Q_OBJECT
public:
    explicit FileDropBubble(RailModule module, QWidget *parent = nullptr);

    static constexpr double scale = 1.08;
    static constexpr double cornerRadius = 18;

    // The bubble's frame for a button's frame: scaled about its centre.
    static QRectF frameFor(const QRectF &buttonFrame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RailModule m_module;
};
