#pragma once

#include <QAbstractButton>

#include <functional>

// A small symbol button of the cards: the symbol in the secondary text
// colour, the whole 28 x 28 square clickable, with a tool tip.
class RailIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    // help is the tool tip's localisation key and English text.
    RailIconButton(const QString &symbol, const QString &help, std::function<void()> action = {},
                   QWidget *parent = nullptr);

    const QString &symbol() const { return m_symbol; }
    QSize sizeHint() const override { return QSize(side, side); }

    static constexpr int side = 28;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
};
