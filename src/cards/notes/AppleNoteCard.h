#pragma once

#include "core/AppleNoteItem.h"

#include <QWidget>

#include <functional>

// One recent note as a tile of the Notes card: a note icon, the title (at
// most four lines) and the text of its last change, on one of four soft
// colours. Clicking anywhere on the tile runs its open action.
class AppleNoteCard : public QWidget
{
    Q_OBJECT
public:
    AppleNoteCard(const AppleNoteItem &note, std::function<void(const AppleNoteItem &)> open, QWidget *parent = nullptr);

    const AppleNoteItem &note() const { return m_note; }
    // Which of the four colours a hash picks: the remainder first, then its
    // magnitude, so every 64-bit value gives 0 to 3.
    static int backgroundIndex(qint64 hash);
    // The colour of a note id for the life of the process.
    static int backgroundIndex(const QString &id);

    static constexpr int tileHeight = 154;
    QSize sizeHint() const override { return QSize(150, tileHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor background() const;

    AppleNoteItem m_note;
    std::function<void(const AppleNoteItem &)> m_open;
    bool m_pressed = false;
};
