#pragma once

#include <QJsonArray>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// What a test sees of the program's windows: every visible top-level window
// and, flat beneath each, its visible widgets with their global geometry,
// clipped to what the ancestors leave on screen.
namespace WidgetTree {

// role names what a window is to the program ("settings", "tour", "rail"),
// empty for the rest; quits tells the widgets and menu items that end the
// program, marked "quits" so that a test can keep clear of them. A menu's
// items are listed with its widgets, as class "QAction".
QJsonArray windows(const std::function<QString(QWidget *)> &role, const std::function<bool(const QObject *)> &quits);
// A hash of what windows and widgets show where: equal while nothing moves,
// and far cheaper than the tree, so a test can wait for the layout to hold
// still before it asks for the tree.
QString layoutSignature();
QJsonObject describeWindow(QWidget *window, int index, const QString &role,
                           const std::function<bool(const QObject *)> &quits);

} // namespace WidgetTree
