#pragma once

#include <QObject>

// Whether the desktop prefers dark or light, and whether it asks for less
// motion. The base class always answers light with full motion and never
// changes, which is the right answer where the desktop says nothing.
class SystemAppearance : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool prefersDark() const { return false; }
    virtual bool prefersReducedMotion() const { return false; }

Q_SIGNALS:
    void changed();
};
