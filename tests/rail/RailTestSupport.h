#pragma once

#include "FakePlatform.h"
#include "state/AppState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// The real state on fake ports, with its records in a folder of its own.
struct RailFixture
{
    explicit RailFixture(QJsonObject settings = {})
        : platform(std::move(settings))
        , state(platform.ports(), records.path())
    {
    }

    QTemporaryDir records;
    FakePlatform platform;
    AppState state;
};

// Pointer events as the window system delivers them, positions in the
// widget's own coordinates.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPointF position, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, position, widget->mapToGlobal(position), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The same at a place on the screen, wherever the widget stands now.
inline void sendMouseAt(QWidget *widget, QEvent::Type type, QPointF global, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, widget->mapFromGlobal(global), global, type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget *widget, QPointF position)
{
    sendMouse(widget, QEvent::MouseButtonPress, position);
    sendMouse(widget, QEvent::MouseButtonRelease, position);
}

inline void click(QWidget *widget)
{
    click(widget, QRectF(widget->rect()).center());
}

inline void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &event);
}

inline void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}
