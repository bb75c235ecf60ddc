#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

struct FileFacts;

// The 46-point picture of a File Tray row: a small picture of an image
// file, filling the tile, else the file's type icon, fitted. What it shows
// comes from FileFactsCache and ThumbnailCache: painting never looks at the
// file; the file is looked at again, off the main thread, when the tile is
// made or shown.
class FileTrayIcon : public QWidget
{
    Q_OBJECT
public:
    explicit FileTrayIcon(const QUrl &url, QWidget *parent = nullptr);
    ~FileTrayIcon() override;

    void setUrl(const QUrl &url);

    // The seven picture extensions, compared in lower case.
    static bool hasImageExtension(const QUrl &url);
    // The desktop's icon for a file's type at side points: the generic one
    // while nothing is known of the file or it is gone; the document symbol
    // without an icon theme. Kept per icon and size.
    static QImage typeIcon(const FileFacts *facts, int side, qreal devicePixelRatio);
    // Whether the tile shows a decoded picture now (else the type icon).
    bool showsPicture() const;

    static constexpr int side = 46;
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString path() const { return m_url.toLocalFile(); }

    QUrl m_url;
};
