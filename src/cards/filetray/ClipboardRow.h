#pragma once

#include "core/ClipboardItem.h"

#include <QWidget>

class AppState;
class ClipboardItemIcon;
class QAbstractButton;
class RailIconButton;

// One clipboard entry under the tray: its picture or kind symbol, its title
// and detail (a click there opens it), copy back and delete.
class ClipboardRow : public QWidget
{
    Q_OBJECT
public:
    ClipboardRow(AppState &state, const ClipboardItem &item, QWidget *parent = nullptr);

    const ClipboardItem &item() const { return m_item; }
    ClipboardItemIcon *icon() const { return m_icon; }
    QAbstractButton *openArea() const { return m_open; }
    RailIconButton *copyButton() const { return m_copy; }
    RailIconButton *deleteButton() const { return m_delete; }

    // Images above this size show a placeholder instead of a picture.
    static constexpr quint64 largeImagePreviewLimitBytes = ClipboardItem::largeImageBytes;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppState &m_state;
    ClipboardItem m_item;
    ClipboardItemIcon *m_icon;
    QAbstractButton *m_open;
    RailIconButton *m_copy;
    RailIconButton *m_delete;
};
