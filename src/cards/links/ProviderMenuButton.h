#pragma once

#include <QAbstractButton>

class QMenu;

// The Links card's search-site menu: the chosen site's name; a click lists
// every site with the chosen one checked.
class ProviderMenuButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ProviderMenuButton(QWidget *parent = nullptr);

    // The entries, (id, title) in order, and the chosen id.
    void setProviders(const QList<std::pair<QString, QString>> &providers, const QString &selectedID);
    QMenu *menu() const { return m_menu; }
    const QString &selectedID() const { return m_selectedID; }

    QSize sizeHint() const override { return QSize(118, 36); }

Q_SIGNALS:
    void providerChosen(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMenu *m_menu;
    QList<std::pair<QString, QString>> m_providers;
    QString m_selectedID;
};
