#pragma once

#include <QColor>
#include <QWidget>

// A small outlined label for a status: its text as given, never
// translated, in its tint.
class StatusPill : public QWidget
{
    Q_OBJECT
public:
    StatusPill(const QString &text, const QColor &tint, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    const QColor &tint() const { return m_tint; }
    void setText(const QString &text);
    void setTint(const QColor &tint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_tint;
};
