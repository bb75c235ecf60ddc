#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class KitButton;
class QVariantAnimation;

// A collapsible section of the Soundscapes card: a header row with the
// section's symbol, title and a chevron, and the content below it while
// open. Sections start closed.
//
// Opening and closing move the section's height on a brisk spring, so what
// lies below follows it frame by frame; the content fades and slides down
// from under the header as it opens and back up as it closes, shown only
// inside the room the section has at that moment, never over the header.
class SoundscapeDisclosure : public QWidget
{
    Q_OBJECT
public:
    // title is the localisation key and English text; reducesMotion tells
    // whether opening and closing should move at all.
    SoundscapeDisclosure(const QString &title, const QString &symbol, QWidget *content,
                         std::function<bool()> reducesMotion, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    KitButton *header() const { return m_header; }
    QWidget *content() const { return m_content; }

    // The room between the header and the content.
    static constexpr int gap = 10;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the section open by a fraction (0 closed, 1 open).
    void showOpen(double openness);
    void place();

    QString m_title;
    bool m_expanded = false;
    double m_openness = 0;
    KitButton *m_header;
    // Clips the content to the section's room of the moment.
    QWidget *m_room;
    QWidget *m_content;
    // What shows of the content while it moves; none at rest.
    QPixmap m_picture;
    QPointer<QVariantAnimation> m_motion;
    std::function<bool()> m_reducesMotion;
};
