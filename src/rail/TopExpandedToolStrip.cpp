#include "TopExpandedToolStrip.h"

#include "kit/RailPainting.h"
#include "ToolStripButton.h"
#include "state/AppState.h"
#include "core/RailLayout.h"
#include "theme/TovikStyle.h"

#include <QPainter>

#include <algorithm>

TopExpandedToolStrip::TopExpandedToolStrip(AppState &state, QWidget *parent)
    : ToolStrip(state, Qt::Horizontal, parent)
{
    rebuild(false);
}

double TopExpandedToolStrip::contentWidth(int buttonCount, int controlCount, double scale)
{
    const int n = std::max(buttonCount, 1);
    const double row = ToolStripButton::width * n + 8 * scale * (n - 1) + 2 * rowInset;
    const double controls = 1 + controlSide * controlCount;
    // One gap before the divider and one before each control.
    return row + controls + gap * (controlCount + 1);
}

int TopExpandedToolStrip::controlCount() const
{
    return state().showMinimizeAllAppsButton() ? 3 : 2;
}

double TopExpandedToolStrip::rowStart(int buttonCount, int controls) const
{
    const QRectF glass = glassRect();
    const double width = contentWidth(buttonCount, controls, RailLayout::scaleFactor());
    // Centred, also where a narrow screen leaves the glass narrower than the
    // row and its insets.
    return glass.center().x() - width / 2;
}

QRectF TopExpandedToolStrip::mirrored(const QRectF &rect) const
{
    if (layoutDirection() != Qt::RightToLeft)
        return rect;
    const QRectF glass = glassRect();
    return QRectF(glass.left() + glass.right() - rect.right(), rect.top(), rect.width(), rect.height());
}

QRectF TopExpandedToolStrip::buttonRect(int index, int count) const
{
    const double s = RailLayout::scaleFactor();
    const double height = RailLayout::moduleButtonHeight();
    const double x = rowStart(count, controlCount()) + rowInset + index * (ToolStripButton::width + 8 * s);
    return mirrored(QRectF(x, glassRect().center().y() - height / 2, ToolStripButton::width, height));
}

QRectF TopExpandedToolStrip::dividerRect() const
{
    return mirrored(leftToRightDividerRect());
}

QRectF TopExpandedToolStrip::leftToRightDividerRect() const
{
    const int count = int(state().visibleRailModules().size());
    const double s = RailLayout::scaleFactor();
    const int n = std::max(count, 1);
    const double x = rowStart(count, controlCount()) + ToolStripButton::width * n + 8 * s * (n - 1) + 2 * rowInset + gap;
    return QRectF(x, glassRect().center().y() - 15, 1, 30);
}

QList<QRectF> TopExpandedToolStrip::controlRects(int controls, int) const
{
    double x = leftToRightDividerRect().right() + gap;
    QList<QRectF> rects;
    for (int i = 0; i < controls; ++i) {
        rects.append(mirrored(QRectF(x, glassRect().center().y() - controlSide / 2, controlSide, controlSide)));
        x += controlSide + gap;
    }
    return rects;
}

void TopExpandedToolStrip::paintEvent(QPaintEvent *event)
{
    ToolStrip::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor hairline = TovikStyle::hairline().resolved(RailPainting::colorScheme(this));
    painter.fillPath(RailPainting::capsule(dividerRect()), RailPainting::withOpacity(hairline, 0.55));
}
