#pragma once

#include "theme/TovikColorScheme.h"

#include <QObject>

class SystemAppearance;

// Keeps the stock controls in the look the rail and the settings are drawn
// in: the application's palette is replaced whenever the theme, the
// appearance mode or the desktop's appearance changes, so every open view
// restyles at once. The kit's own widgets read their colours at paint time.
class KitLook : public QObject
{
    Q_OBJECT
public:
    explicit KitLook(const SystemAppearance *appearance, QObject *parent = nullptr);

    // Puts the controls of a look in force for the whole application.
    static void apply(TovikColorScheme scheme);

private:
    void refresh();

    const SystemAppearance *m_appearance;
};
