#pragma once

#include <QDateEdit>
#include <QPointer>

class KitDatePopup;

// A date field in the look it lies in. Its parts (month, day, year) read
// left to right in every language; its chevron sits at the trailing end of
// the window's direction, as the drop-downs' do, and it, or Alt+Down, opens
// the kit's calendar under it.
class KitDateField : public QDateEdit
{
    Q_OBJECT
public:
    explicit KitDateField(QWidget *parent = nullptr);
    ~KitDateField() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The pop-up, made on first use (it lies in the field's window).
    KitDatePopup *popup();
    void openPopup();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    QString textFromDateTime(const QDateTime &dateTime) const override;

private:
    bool chevronOnLeft() const;
    QRectF chevronBox() const;
    void placeEditor();

    QPointer<KitDatePopup> m_popup;
};
