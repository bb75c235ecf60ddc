#pragma once

#include <QColor>
#include <QWidget>

class KitText;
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
    KitText *titleLabel() const { return m_title; }
    KitText *detailLabel() const { return m_detail; }
    SettingsSymbol *icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SettingsSymbol *m_icon;
    KitText *m_title;
    KitText *m_detail;
};
