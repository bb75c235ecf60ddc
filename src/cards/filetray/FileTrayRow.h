#pragma once

#include "core/FileTrayItem.h"

#include <QFont>
#include <QWidget>

#include <optional>

class AppState;
class FileTrayDragSource;
class FileTrayIcon;
class RailIconButton;

// One file held in the tray: its selection mark, picture, name and kind.
// A click toggles the selection; a drag carries the file (and the other
// selected files when it is selected) out to other applications.
class FileTrayRow : public QWidget
{
    Q_OBJECT
public:
    FileTrayRow(AppState &state, const FileTrayItem &item, QWidget *parent = nullptr);

    const FileTrayItem &item() const { return m_item; }
    bool isSelected() const;
    // Takes the selection and the drag's files afresh.
    void refresh();

    FileTrayDragSource *dragSource() const { return m_drag; }
    RailIconButton *removeButton() const { return m_remove; }
    FileTrayIcon *icon() const { return m_icon; }

    QSize sizeHint() const override;
    // The pixel size its name takes alone in its width; the rows of a list
    // all draw theirs at the least of them.
    int nameSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF contentRect() const;
    double nameWidth() const;

    AppState &m_state;
    FileTrayItem m_item;
    FileTrayIcon *m_icon;
    FileTrayDragSource *m_drag;
    RailIconButton *m_remove;
    struct Measured
    {
        double room;
        QFont face;
        int size;
    };
    mutable std::optional<Measured> m_measured;
};
