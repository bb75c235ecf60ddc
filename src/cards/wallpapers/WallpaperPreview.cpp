/*
 * Shows one picture at a fixed height, decoded through the shared queue for the widget's size in
 * device pixels. setPicture() sets the phase and calls load(), which asks for a decode only while
 * the widget is visible and has a width; showing or resizing it calls load() again where needed.
 * m_ticket is zero when no request is outstanding, and hiding, reloading and destruction withdraw
 * one that is. The answer settles the phase as loaded or failed, and painting follows the phase.
 */
#include "cards/wallpapers/WallpaperPreview.h"

#include "kit/RailPainting.h"
#include "services/ImageDecoding.h"
#include "theme/TovikStyle.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

WallpaperPreview::WallpaperPreview(int height, double cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The request's callback writes to this widget, so one still outstanding is withdrawn before the
// members go.
WallpaperPreview::~WallpaperPreview()
{
    withdraw();
}

QImage WallpaperPreview::decodeFilling(const QString &path, const QSize &size)
{
    // Scaled while decoding to just cover the frame, then the middle kept:
    // a large photo is never decoded at full size.
    return ImageDecoding::decodeFileCovering(path, size);
}

void WallpaperPreview::setPicture(const std::optional<QUrl> &url)
{
    // The same URL is not decoded again, even if it failed before.
    if (url == m_url && m_phase != Phase::empty)
        return;
    m_url = url;
    m_image = QImage();
    m_phase = url ? Phase::loading : Phase::empty;
    // The phase must be set before this call, since load() moves it to failed at once for a URL
    // that is not a local file.
    load();
    update();
}

void WallpaperPreview::setListLoading(bool loading)
{
    if (loading == m_listLoading)
        return;
    m_listLoading = loading;
    update();
}

QString WallpaperPreview::placeholderSymbol() const
{
    return m_phase == Phase::empty ? QStringLiteral("photo.on.rectangle.angled") : QStringLiteral("photo");
}

bool WallpaperPreview::showsProgress() const
{
    // An empty frame counts as busy while the list is loading; a failed picture does not.
    return m_phase == Phase::loading || (m_phase == Phase::empty && m_listLoading);
}

void WallpaperPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A picture decoded for another size is decoded again.
    if (m_url && m_loadedSize != size() * devicePixelRatioF())
        load();
}

void WallpaperPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A decode given up while hidden, or a picture for another size.
    if (m_url && (m_phase == Phase::loading ? !m_ticket : m_loadedSize != size() * devicePixelRatioF()))
        load();
}

void WallpaperPreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The phase stays at loading with no ticket, which is how showEvent() knows to ask again.
    withdraw();
}

void WallpaperPreview::withdraw()
{
    if (m_ticket)
        ImageDecodeQueue::shared().withdraw(m_ticket);
    m_ticket = 0;
}

void WallpaperPreview::load()
{
    // Runs even when nothing new will be asked for, so a request for an earlier picture or size
    // does not stay outstanding.
    withdraw();
    // Only what is on screen is decoded: a preview made or kept hidden asks
    // when it shows.
    if (!m_url || width() <= 0 || !isVisible())
        return;
    if (!m_url->isLocalFile()) {
        // Pictures come from the local library or folder; anything else
        // cannot be shown here.
        m_phase = Phase::failed;
        Q_EMIT pictureSettled();
        return;
    }
    const QString path = m_url->toLocalFile();
    // A frame of 300 by 120 at a pixel ratio of 2 asks for 600x240. The size also goes into the
    // variant, which tells apart requests for one file at different sizes.
    const QSize pixels = size() * devicePixelRatioF();
    m_loadedSize = pixels;
    const QString variant = QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height());
    // The phase is left as it is, so after a resize the old picture stays, stretched to the frame,
    // until the new one arrives. The decoding step captures only copies and needs nothing from the
    // widget.
    m_ticket = ImageDecodeQueue::shared().request(
        path, variant, [path, pixels] { return decodeFilling(path, pixels); }, this, [this](QImage decoded) {
            // Cleared before pictureSettled, so a slot that sets another picture does not withdraw
            // a request already answered.
            m_ticket = 0;
            decoded.setDevicePixelRatio(devicePixelRatioF());
            m_image = decoded;
            // A decode that failed arrives as a null image.
            m_phase = decoded.isNull() ? Phase::failed : Phase::loaded;
            update();
            Q_EMIT pictureSettled();
        });
}

void WallpaperPreview::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the frame is no click. A picture still loading or failed can be clicked;
    // an empty frame cannot.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_phase != Phase::empty)
        Q_EMIT clicked();
}

void WallpaperPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QRectF bounds(rect());
    const QPainterPath shape = RailPainting::roundedRect(bounds, m_cornerRadius);
    // Gives the picture and the shade their rounded corners, as both are drawn as plain
    // rectangles.
    painter.setClipPath(shape);
    if (m_phase == Phase::loaded) {
        painter.drawImage(bounds, m_image);
    } else {
        painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.6));
        RailPainting::drawSymbol(painter, placeholderSymbol(), QRectF(bounds.center() - QPointF(20, 20), QSizeF(40, 40)),
                                 26, TovikStyle::secondaryText().resolved(scheme));
        if (showsProgress()) {
            // A small progress mark in the middle.
            QPen pen(TovikStyle::secondaryText().resolved(scheme), 2);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            // Angles are in sixteenths of a degree: the arc starts at the top and runs 270 degrees
            // clockwise, leaving a quarter open. It begins 24 below the centre, clear of the
            // symbol's box, which ends at 20.
            painter.drawArc(QRectF(bounds.center() - QPointF(8, -24), QSizeF(16, 16)), 90 * 16, -270 * 16);
        }
    }
    if (m_phase != Phase::empty) {
        QLinearGradient shade(bounds.topLeft(), bounds.bottomLeft());
        shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.02f));
        shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.16f));
        painter.fillRect(bounds, shade);
        // The border is drawn without the clip and inset by 0.4, half its 0.8 width, so the whole
        // stroke stays inside the widget.
        painter.setClipping(false);
        painter.strokePath(RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), m_cornerRadius),
                           QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.34), 0.8));
    }
}
