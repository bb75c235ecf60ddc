#pragma once

#include <QColor>
#include <QWidget>

class SettingsLabel;
class SettingsSymbol;

// A boxed status row: a tinted symbol tile, a one-line title and a detail
// of at most two lines, on a raised rounded surface.
class SettingsStatusRow : public QWidget
{
    Q_OBJECT
public:
    SettingsStatusRow(const QString &title, const QString &detail, const QString &symbol, const QColor &tint,
                      QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setDetail(const QString &detail);
    void setSymbol(const QString &symbol, const QColor &tint);
    SettingsLabel *titleLabel() const { return m_title; }
    SettingsLabel *detailLabel() const { return m_detail; }
    SettingsSymbol *icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SettingsSymbol *m_icon;
    SettingsLabel *m_title;
    SettingsLabel *m_detail;
};
