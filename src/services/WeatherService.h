#pragma once

#include <QObject>

// Current weather and place search.
class WeatherService : public QObject
{
    Q_OBJECT
public:
    explicit WeatherService(QObject *parent = nullptr);
};
