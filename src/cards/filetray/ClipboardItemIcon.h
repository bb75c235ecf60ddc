#pragma once

#include "core/ClipboardItem.h"
#include "theme/TovikAdaptiveColor.h"

#include <QWidget>

// The picture of a clipboard entry: a small picture of a copied image
// (a placeholder for one too large to decode), else its kind's symbol.
// The file's size and picture come from FileFactsCache and ThumbnailCache:
// painting never looks at the file.
class ClipboardItemIcon : public QWidget
{
    Q_OBJECT
public:
    ClipboardItemIcon(const ClipboardItem &item, quint64 largeImagePreviewLimitBytes, QWidget *parent = nullptr);
    ~ClipboardItemIcon() override;

    enum class Look { symbol, thumbnail, largeImagePlaceholder };
    Look look() const;

    static QString symbol(ClipboardItemKind kind);
    static TovikAdaptiveColor tint(ClipboardItemKind kind);
    static QString imagePath(const ClipboardItem &item);

    static constexpr int slot = 34;
    static constexpr int pictureSide = 52;
    QSize sizeHint() const override { return QSize(pictureSide, pictureSide); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ClipboardItem m_item;
    quint64 m_limit;
};
