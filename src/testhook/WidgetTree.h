#pragma once

#include <QJsonArray>
#include <QString>

#include <functional>

class QWidget;

// What a test sees of the program's windows: every visible top-level window
// and, flat beneath each, its visible widgets with their global geometry,
// clipped to what the ancestors leave on screen.
namespace WidgetTree {

// role names what a window is to the program ("settings", "tour", "rail"),
// empty for the rest.
QJsonArray windows(const std::function<QString(QWidget *)> &role);
// A hash of what windows and widgets show where: equal while nothing moves,
// and far cheaper than the tree, so a test can wait for the layout to hold
// still before it asks for the tree.
QString layoutSignature();
QJsonObject describeWindow(QWidget *window, int index, const QString &role);

} // namespace WidgetTree
