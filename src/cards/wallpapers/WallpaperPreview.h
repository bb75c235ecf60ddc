#pragma once

#include "services/ImageDecodeQueue.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

// The wallpaper card's preview: the candidate's picture filling the frame,
// decoded off the main thread at the size shown; a placeholder symbol while
// it loads, when it cannot be read, or without a candidate. A click asks to
// open the candidate's page. Hidden, it gives up a decode not finished (the
// picture is asked for again when it shows).
class WallpaperPreview : public QWidget
{
    Q_OBJECT
public:
    WallpaperPreview(int height, double cornerRadius, QWidget *parent = nullptr);
    ~WallpaperPreview() override;

    enum class Phase { empty, loading, loaded, failed };

    // The picture to show (none: the empty placeholder) and whether the
    // list is loading meanwhile.
    void setPicture(const std::optional<QUrl> &url);
    void setListLoading(bool loading);

    Phase phase() const { return m_phase; }
    const QImage &image() const { return m_image; }
    // The symbol the placeholder shows now.
    QString placeholderSymbol() const;
    // Whether the small progress indicator shows.
    bool showsProgress() const;

    // Decodes an image file scaled and cropped to fill size; a null image
    // when it cannot be read or is over the caps of ImageDecoding (a file
    // too large is never opened). Safe on any thread.
    static QImage decodeFilling(const QString &path, const QSize &size);

Q_SIGNALS:
    void clicked();
    // A picture finished loading or failed.
    void pictureSettled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void load();
    void withdraw();

    double m_cornerRadius;
    std::optional<QUrl> m_url;
    bool m_listLoading = false;
    Phase m_phase = Phase::empty;
    QImage m_image;
    QSize m_loadedSize;
    ImageDecodeQueue::Ticket m_ticket = 0;
};
