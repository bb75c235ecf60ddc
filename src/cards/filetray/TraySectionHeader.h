#pragma once

#include <QWidget>

class QHBoxLayout;

// The head of a File Tray section: its symbol on a tinted tile, the title
// with a line under it, and the section's controls at the trailing end.
class TraySectionHeader : public QWidget
{
    Q_OBJECT
public:
    // title and subtitle are looked up as their own keys.
    TraySectionHeader(const QString &title, const QString &symbol, QWidget *parent = nullptr);

    void setSubtitle(const QString &subtitle);
    QString title() const;
    QString subtitle() const;
    // The trailing controls go here.
    void addAction(QWidget *action);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
    QString m_symbol;
    QHBoxLayout *m_actions;
};
