#pragma once

#include <QColor>
#include <QString>

// One page of the first-run tour: its texts already localised, the symbol
// and the colour of its icon.
struct OnboardingPage
{
    QString title;
    QString subtitle;
    QString symbol;
    QColor tint;
};
