#pragma once

#include <QAbstractButton>
#include <QUrl>

class UrlOpener;

// The wide "Open meeting link" button of an agenda row, in the calendar
// tint; its tool tip is the link itself.
class MeetingLinkButton : public QAbstractButton
{
    Q_OBJECT
public:
    // The link goes to the desktop through the opener (may be null).
    MeetingLinkButton(const QUrl &link, UrlOpener *opener, QWidget *parent = nullptr);

    const QUrl &link() const { return m_link; }

    QSize sizeHint() const override { return QSize(200, 36); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_link;
};
