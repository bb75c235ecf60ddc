#pragma once

#include <QObject>

// The wallpaper library and desktop pictures.
class WallpaperService : public QObject
{
    Q_OBJECT
public:
    explicit WallpaperService(QObject *parent = nullptr);
};
