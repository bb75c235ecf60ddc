#pragma once

#include <QWidget>

// The application's logo and name, and what it is for.
class SettingsProfilePage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsProfilePage(QWidget *parent = nullptr);
};
