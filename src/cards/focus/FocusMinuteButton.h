#pragma once

#include <QAbstractButton>

// The minus and plus of the focus length: a bold symbol in a 34-point
// square, faded while the length is locked.
class FocusMinuteButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FocusMinuteButton(const QString &symbol, QWidget *parent = nullptr);

    const QString &symbol() const { return m_symbol; }
    static constexpr int side = 34;
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
};
