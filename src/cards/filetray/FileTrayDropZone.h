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
    QString subtitle() const;
    // The title as it wraps in the zone at a width.
    QStringList titleLines(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_targeted = false;
};
