#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class KitText;
class SettingsSymbol;
class KitButton;

// A boxed row that asks for an access: a tinted symbol tile, a title and a
// detail, a request button and a settings button that opens where the
// access is granted.
class PermissionActionRow : public QWidget
{
    Q_OBJECT
public:
    PermissionActionRow(const QString &title, const QString &detail, const QString &symbol, const QColor &tint,
                        const QString &requestTitle, std::function<void()> requestAction,
                        std::function<void()> settingsAction, QWidget *parent = nullptr);

    void setDetail(const QString &detail);
    KitText *titleLabel() const { return m_title; }
    KitText *detailLabel() const { return m_detail; }
    KitButton *requestButton() const { return m_request; }
    KitButton *settingsButton() const { return m_settings; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SettingsSymbol *m_icon;
    KitText *m_title;
    KitText *m_detail;
    KitButton *m_request;
    KitButton *m_settings;
};
