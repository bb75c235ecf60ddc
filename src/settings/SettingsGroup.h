#pragma once

#include <QWidget>

class QVBoxLayout;
class KitText;

// A titled group of a settings page: the title above its content.
class SettingsGroup : public QWidget
{
    Q_OBJECT
public:
    // The title is localised; the group takes ownership of the content.
    SettingsGroup(const QString &title, QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    KitText *titleLabel() const { return m_title; }

private:
    KitText *m_title;
    QWidget *m_content;
};
