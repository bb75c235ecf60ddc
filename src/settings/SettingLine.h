#pragma once

#include <QColor>
#include <QWidget>

class KitText;
class SettingsSymbol;

// An information row: a tinted symbol tile, a title and a detail of at
// most two lines. Title and detail are localised.
class SettingLine : public QWidget
{
    Q_OBJECT
public:
    SettingLine(const QString &title, const QString &detail, const QString &symbol, const QColor &tint,
                QWidget *parent = nullptr);

    void setDetail(const QString &detail);
    void setTint(const QColor &tint);
    KitText *titleLabel() const { return m_title; }
    KitText *detailLabel() const { return m_detail; }
    SettingsSymbol *icon() const { return m_icon; }

private:
    SettingsSymbol *m_icon;
    KitText *m_title;
    KitText *m_detail;
};
