#pragma once

#include <QWidget>

// A page whose settings are not in this build yet: its group, with one
// row that says so.
class SettingsPlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    SettingsPlaceholderPage(const QString &groupTitle, QWidget *parent = nullptr);
};
