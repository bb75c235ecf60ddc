/*
 * Paints a small glass tile with the application icon on it, or a single letter when no icon could
 * be decoded. The constructor copies the icon cached for the whole process and the accent of that
 * moment, then fixes the widget's size. sizeHint() and paintEvent() both take the space around the
 * tile from overhang(), so the widget's size and the tile's place in it have to stay in step.
 */
#include "TovikSettingsLogo.h"
#include "kit/KitPalette.h"
#include "kit/RailPainting.h"

#include "SettingsStyle.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

TovikSettingsLogo::TovikSettingsLogo(QWidget *parent)
    : QWidget(parent), m_icon(appIcon()), m_tint(TovikThemes::accent())
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TranslucentBackground);
}

QStringList TovikSettingsLogo::iconResources()
{
    // A picture first, then the named drawings; a macOS icon file has no
    // reader here and is not looked for.
    return {QStringLiteral(":/AmvoLogo.png"), QStringLiteral(":/AmvoLogo.svg"), QStringLiteral(":/AmvoIcon.svg")};
}

std::optional<QImage> TovikSettingsLogo::loadAppIcon(const QStringList &resources)
{
    // A resource that cannot be read, or that passes canRead() and then fails to decode, gives way
    // to the next one in the list.
    for (const QString &resource : resources) {
        QImageReader reader(resource);
        if (!reader.canRead())
            continue;
        // Scalable drawings are read at the size the tile shows them, at
        // twice the density for sharp screens.
        if (reader.format() == "svg")
            reader.setScaledSize(QSize(116, 116));
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

const std::optional<QImage> &TovikSettingsLogo::appIcon()
{
    // A failed lookup is kept too: when nothing decodes, later calls return the same empty result
    // without trying again.
    static const std::optional<QImage> icon = loadAppIcon(iconResources());
    return icon;
}

TovikGlassProfile TovikSettingsLogo::glassProfile(const QColor &accent)
{
    TovikGlassProfile profile;
    profile.role = TovikGlassRole::control;
    profile.nativeMaterial = TovikGlassMaterial::hudWindow;
    profile.blendingMode = TovikGlassBlending::behindWindow;
    profile.systemGlassStyle = TovikSystemGlassStyle::regular;
    profile.prefersSystemGlass = true;
    profile.isInteractive = true;
    profile.baseColor = TovikStyle::glassBase();
    profile.glassDensity = 0.16;
    profile.glassOpacity = 1.0;
    profile.tint = accent;
    profile.tintStrength = 0.12;
    profile.edgeHighlight = 0.24;
    profile.edgeWidth = 0.8;
    profile.specularStrength = 0.14;
    profile.saturation = 1.04;
    profile.contrast = 1.01;
    profile.luminosity = 0.006;
    profile.noiseAmount = 0;
    profile.shadow = {0.16, 14, 0, 8};
    return profile;
}

QMargins TovikSettingsLogo::overhang()
{
    // The shadow does not depend on the accent, so an empty colour will do here. Rounding up keeps
    // a fractional margin from cutting the shadow: 13.2 becomes 14.
    const QMarginsF margins = LiquidGlassSurface::shadowMargins(glassProfile(QColor()).shadow);
    return QMargins(int(std::ceil(margins.left())), int(std::ceil(margins.top())), int(std::ceil(margins.right())),
                    int(std::ceil(margins.bottom())));
}

void TovikSettingsLogo::setIcon(std::optional<QImage> icon)
{
    // The icon is drawn into a fixed square, so a new one needs a repaint but no new size.
    m_icon = std::move(icon);
    update();
}

QSize TovikSettingsLogo::sizeHint() const
{
    const QMargins room = overhang();
    return QSize(int(side) + room.left() + room.right(), int(side) + room.top() + room.bottom());
}

void TovikSettingsLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QMargins room = overhang();
    const QRectF tile(room.left(), room.top(), side, side);
    QPainterPath shape;
    shape.addRoundedRect(tile, cornerRadius, cornerRadius);
    LiquidGlassSurface(shape, glassProfile(m_tint), KitPalette::scheme(this), layoutDirection()).paint(painter);
    if (m_icon) {
        // Taking half of 58 off the centre puts the icon in the middle of the 62 tile, 2 in from
        // each edge.
        const QRectF iconRect(tile.center() - QPointF(29, 29), QSizeF(58, 58));
        painter.drawImage(iconRect, *m_icon);
    } else {
        QFont font = RailPainting::font(28, QFont::Black);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(tile, Qt::AlignCenter, monogram());
    }
    // Stroked last, so the rim lies over the glass and the icon.
    painter.strokePath(shape, QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 0.8));
}
