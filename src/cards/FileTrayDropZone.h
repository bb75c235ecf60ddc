#pragma once

#include <QWidget>

// The top of the File Tray card: an invitation to drop files, which lights
// up while files are dragged over the card. It only shows the state; the
// card takes the drop.
class FileTrayDropZone : public QWidget
{
    Q_OBJECT
public:
    explicit FileTrayDropZone(QWidget *parent = nullptr);

    void setTargeted(bool targeted);
    bool isTargeted() const { return m_targeted; }
    QString title() const;

    QSize sizeHint() const override { return QSize(260, 86); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_targeted = false;
};
