#pragma once

#include "core/NowPlayingItem.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

class AppState;
class KitButton;
class NowPlayingArtwork;

// The large square of the Soundscapes card for what the desktop's own
// player plays: the artwork (or a drawn placeholder) under a shade, the
// source badge, the mute button, title and artist, and previous, play or
// pause and next. Every control goes to the player through AppState.
class NowPlayingHero : public QWidget
{
    Q_OBJECT
public:
    static constexpr int heroHeight = 238;

    NowPlayingHero(AppState &state, NowPlayingArtwork &artwork, QWidget *parent = nullptr);

    const NowPlayingItem &item() const { return m_item; }
    void setItem(const NowPlayingItem &item);

    // The square inside the widget.
    QRectF square() const;
    // The artwork shown; null while the placeholder shows.
    const QImage &artworkImage() const { return m_image; }

    KitButton *muteButton() const { return m_mute; }
    KitButton *previousButton() const { return m_previous; }
    KitButton *playPauseButton() const { return m_playPause; }
    KitButton *nextButton() const { return m_next; }

    QSize sizeHint() const override { return QSize(heroHeight, heroHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeControls();
    void requestArtwork();
    void paintPlaceholder(QPainter &painter, const QRectF &square) const;

    AppState &m_state;
    NowPlayingArtwork &m_artwork;
    NowPlayingItem m_item;
    std::optional<QUrl> m_artworkURL;
    QSize m_artworkPixels;
    QString m_requested;
    QImage m_image;
    KitButton *m_mute;
    KitButton *m_previous;
    KitButton *m_playPause;
    KitButton *m_next;
};
