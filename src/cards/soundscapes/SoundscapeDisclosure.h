#pragma once

#include <QWidget>

#include <functional>

class KitButton;

// A collapsible section of the Soundscapes card: a header row with the
// section's symbol, title and a chevron, and the content below it while
// open. Sections start closed.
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

private:
    QString m_title;
    bool m_expanded = false;
    KitButton *m_header;
    QWidget *m_content;
    std::function<bool()> m_reducesMotion;
};
