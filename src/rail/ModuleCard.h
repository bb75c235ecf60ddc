#pragma once

#include <QWidget>

class QVBoxLayout;

// The glass container of a module card: the card's content in a column
// with room around it, spanning the full width it is offered. The title
// and symbol stay with the card; the chrome draws only the content.
class ModuleCard : public QWidget
{
    Q_OBJECT
public:
    ModuleCard(const QString &title, const QString &symbol, QWidget *content = nullptr, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    const QString &symbol() const { return m_symbol; }
    // The content column; cards add their rows here.
    QVBoxLayout *contentLayout() const { return m_layout; }

    static constexpr double cornerRadius = 16;
    static constexpr int inset = 14;
    static constexpr int spacing = 12;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_symbol;
    QVBoxLayout *m_layout;
};
