#pragma once

#include "theme/TovikGlassProfile.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <optional>

// The application's logo tile: its icon on a small glass tile tinted in
// the theme's accent, or a white monogram when there is no icon. The tile
// is 62 x 62; the widget leaves room around it for the tile's shadow.
class TovikSettingsLogo : public QWidget
{
    Q_OBJECT
public:
    static constexpr double side = 62;
    static constexpr double cornerRadius = 18;

    explicit TovikSettingsLogo(QWidget *parent = nullptr);

    // The icon, looked up once per process in the application's resources.
    static const std::optional<QImage> &appIcon();
    // The first of the resources that decodes into an image; none when no
    // resource does.
    static std::optional<QImage> loadAppIcon(const QStringList &resources);
    // Where the icon may come from, in the order tried.
    static QStringList iconResources();

    // The profile with the accent of the given theme as its tint.
    static TovikGlassProfile glassProfile(const QColor &accent);
    static QString monogram() { return QStringLiteral("A"); }

    // Room beyond the tile on each side.
    static QMargins overhang();
    // For tests: the icon this tile shows, none for the monogram.
    const std::optional<QImage> &shownIcon() const { return m_icon; }
    void setIcon(std::optional<QImage> icon);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QImage> m_icon;
    QColor m_tint; // the accent when the tile was built
};
