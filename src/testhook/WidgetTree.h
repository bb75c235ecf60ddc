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
QJsonObject describeWindow(QWidget *window, int index, const QString &role);

} // namespace WidgetTree
