#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

// The 46-point picture of a File Tray row: a small picture of an image
// file, filling the tile, else the file's type icon, fitted.
class FileTrayIcon : public QWidget
{
    Q_OBJECT
public:
    explicit FileTrayIcon(const QUrl &url, QWidget *parent = nullptr);

    void setUrl(const QUrl &url);

    // The seven picture extensions, compared in lower case.
    static bool hasImageExtension(const QUrl &url);
    // The desktop's icon for the file's type (the generic one for a file
    // that is gone), at side points.
    static QImage fileIcon(const QUrl &url, int side, qreal devicePixelRatio);
    // Whether the tile shows a decoded picture now (else the type icon).
    bool showsPicture() const;

    static constexpr int side = 46;
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_url;
};
