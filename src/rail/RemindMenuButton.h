#pragma once

#include <QPushButton>

class QMenu;

// The "Remind" control of the prayer and reminder cards: a primary-styled
// button with a bell that opens a menu of 5, 10, 20 and 30 minutes.
class RemindMenuButton : public QPushButton
{
    Q_OBJECT
public:
    explicit RemindMenuButton(QWidget *parent = nullptr);

    static const QList<int> &minuteChoices();
    QMenu *choices() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void minutesChosen(int minutes);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMenu *m_menu;
};
