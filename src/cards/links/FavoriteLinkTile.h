#pragma once

#include "core/SavedLink.h"

#include <QAbstractButton>

class LargeLinkIcon;
class QMenu;

// One favourite of the Links card: the site's icon above its name. A click
// asks to open the site; the context menu copies the address or deletes the
// link. What those do is the card's to decide.
class FavoriteLinkTile : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FavoriteLinkTile(const SavedLink &link, QWidget *parent = nullptr);

    const SavedLink &link() const { return m_link; }
    void setLink(const SavedLink &link);

    // The trimmed title, else the host without "www.", else "Link".
    static QString name(const SavedLink &link);
    // The context menu, as it shows: "Copy URL" then "Delete".
    QMenu *contextMenu() const { return m_menu; }

    static constexpr double minimumTextScale = 0.72;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(60, sizeHint().height()); }

Q_SIGNALS:
    void openRequested(const SavedLink &link);
    void copyRequested(const SavedLink &link);
    void deleteRequested(const SavedLink &link);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    SavedLink m_link;
    LargeLinkIcon *m_icon;
    QMenu *m_menu;
};
