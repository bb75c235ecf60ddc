#include "cards/soundscapes/NowPlayingHero.h"

#include "kit/KitButton.h"
#include "cards/soundscapes/NowPlayingArtwork.h"
#include "cards/soundscapes/NowPlayingHeroModel.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double corner = 24;
constexpr double inset = 12;
constexpr double infoInset = 12;
constexpr double controlSpacing = 12;
constexpr double muteSide = 30;

QColor tint()
{
    return RailModulePresentation::tint(RailModule::nowPlaying);
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

QFont titleFont() { return RailPainting::font(15, QFont::Bold); }
QFont subtitleFont() { return RailPainting::font(11, QFont::DemiBold); }
QFont badgeFont() { return RailPainting::font(10, QFont::Bold); }

KitButton *mediaButton(bool primary, QWidget *parent)
{
    const double circle = primary ? 38 : 32;
    auto *button = new KitButton(
        QSize(int(circle), int(circle)),
        [primary](QPainter &painter, const QRectF &bounds, const KitButton &self, TovikColorScheme) {
            const QPainterPath shape = [&] {
                QPainterPath path;
                path.addEllipse(bounds.adjusted(1, 1, -1, -1));
                return path;
            }();
            painter.fillPath(shape, white(primary ? 0.18 : 0.11));
            painter.setPen(QPen(white(primary ? 0.24 : 0.14), 0.7));
            painter.drawPath(shape);
            RailPainting::drawSymbol(painter, self.symbol(), bounds, primary ? 17 : 14, Qt::white);
        },
        parent);
    return button;
}

} // namespace

NowPlayingHero::NowPlayingHero(AppState &state, NowPlayingArtwork &artwork, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_artwork(artwork)
    , m_mute(new KitButton(
          QSize(int(muteSide), int(muteSide)),
          [](QPainter &painter, const QRectF &bounds, const KitButton &self, TovikColorScheme) {
              painter.setPen(Qt::NoPen);
              painter.setBrush(black(0.3));
              painter.drawEllipse(bounds);
              RailPainting::drawSymbol(painter, self.symbol(), bounds, 12, tint());
          },
          this))
    , m_previous(mediaButton(false, this))
    , m_playPause(mediaButton(true, this))
    , m_next(mediaButton(false, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("nowPlaying.hero"));
    setFixedHeight(heroHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_mute->setObjectName(QStringLiteral("nowPlaying.mute"));
    m_previous->setObjectName(QStringLiteral("nowPlaying.previous"));
    m_playPause->setObjectName(QStringLiteral("nowPlaying.playPause"));
    m_next->setObjectName(QStringLiteral("nowPlaying.next"));
    m_previous->setSymbol(QStringLiteral("backward.fill"));
    m_next->setSymbol(QStringLiteral("forward.fill"));
    m_previous->setToolTip(L10n::text(QStringLiteral("Previous"), QStringLiteral("Previous")));
    m_next->setToolTip(L10n::text(QStringLiteral("Next track"), QStringLiteral("Next")));
    connect(m_mute, &QAbstractButton::clicked, this, [this] { m_state.mediaAction(MediaAction::toggleMute); });
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_state.mediaAction(MediaAction::previous); });
    connect(m_playPause, &QAbstractButton::clicked, this, [this] { m_state.mediaAction(MediaAction::playPause); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.mediaAction(MediaAction::next); });
    setItem(NowPlayingItem::idle());
}

void NowPlayingHero::setItem(const NowPlayingItem &item)
{
    const bool artworkChanged = item.artworkLocation != m_item.artworkLocation || m_item.isIdle;
    m_item = item;
    m_mute->setSymbol(item.isMuted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill"));
    m_mute->setToolTip(item.isMuted ? L10n::text(QStringLiteral("Unmute"), QStringLiteral("Unmute"))
                                    : L10n::text(QStringLiteral("Mute"), QStringLiteral("Mute")));
    m_playPause->setSymbol(item.isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    m_playPause->setToolTip(item.isPlaying ? L10n::text(QStringLiteral("Pause"), QStringLiteral("Pause"))
                                           : L10n::text(QStringLiteral("Play"), QStringLiteral("Play")));
    if (artworkChanged || m_artworkURL != NowPlayingHeroModel::artworkURL(item)) {
        m_image = QImage();
        m_requested.clear();
    }
    // Looked at again every time: a local file replaced under its name
    // shows its new picture.
    requestArtwork();
    update();
}

QRectF NowPlayingHero::square() const
{
    const double side = NowPlayingHeroModel::squareSide(QSizeF(size()));
    return QRectF((width() - side) / 2, (double(height()) - side) / 2, side, side);
}

void NowPlayingHero::requestArtwork()
{
    m_artworkURL = NowPlayingHeroModel::artworkURL(m_item);
    const double side = square().width();
    m_artworkPixels = QSize(int(std::ceil(side * devicePixelRatioF())), int(std::ceil(side * devicePixelRatioF())));
    if (!m_artworkURL || m_artworkPixels.isEmpty()) {
        m_image = QImage();
        m_requested.clear();
        return;
    }
    // Asked once per address and size, so a picture that cannot be had is
    // not asked for over and over; a local file every time, since it may
    // have changed on disk (the loader looks on its worker, and reads it
    // again only then).
    const QString request = m_artworkURL->toString() + QStringLiteral(" %1").arg(m_artworkPixels.width());
    if (request == m_requested && !m_artworkURL->isLocalFile())
        return;
    m_requested = request;
    const QUrl url = *m_artworkURL;
    const QSize pixels = m_artworkPixels;
    m_artwork.load(url, pixels, this, [this, url, pixels](const QImage &image) {
        // A late answer for an earlier track or size is dropped.
        if (m_artworkURL != url || m_artworkPixels != pixels)
            return;
        m_image = image;
        update();
    });
}

void NowPlayingHero::resizeEvent(QResizeEvent *)
{
    placeControls();
    requestArtwork();
}

void NowPlayingHero::placeControls()
{
    const QRectF box = square();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto mirrored = [&](QRectF rect) {
        if (rtl)
            rect.moveLeft(box.left() + box.right() - rect.right());
        return rect;
    };
    m_mute->setGeometry(mirrored(QRectF(box.right() - inset - muteSide, box.top() + inset, muteSide, muteSide)).toRect());
    // The controls row sits at the bottom of the information block.
    const double rowHeight = 38;
    const double rowTop = box.bottom() - inset - infoInset - rowHeight;
    double x = box.left() + inset + infoInset;
    for (KitButton *button : {m_previous, m_playPause, m_next}) {
        const QSize hint = button->sizeHint();
        const QRectF frame(x, rowTop + (rowHeight - hint.height()) / 2, hint.width(), hint.height());
        button->setGeometry(mirrored(frame).toRect());
        x += hint.width() + controlSpacing;
    }
}

void NowPlayingHero::paintPlaceholder(QPainter &painter, const QRectF &box) const
{
    QLinearGradient gradient(layoutDirection() == Qt::RightToLeft ? box.topRight() : box.topLeft(),
                             layoutDirection() == Qt::RightToLeft ? box.bottomLeft() : box.bottomRight());
    gradient.setColorAt(0, RailPainting::withOpacity(tint(), 0.82));
    gradient.setColorAt(0.5, QColor::fromRgbF(0.18f, 0.24f, 0.30f));
    gradient.setColorAt(1, QColor::fromRgbF(0.05f, 0.05f, 0.055f));
    painter.fillRect(box, gradient);
    // A soft light up and to the side.
    const QPointF centre = box.center() + QPointF(54, -42);
    QRadialGradient light(centre, 75 + 18);
    light.setColorAt(0, white(0.1));
    light.setColorAt(75.0 / 93.0, white(0.08));
    light.setColorAt(1, white(0));
    painter.fillRect(box, light);
    const QString symbol = m_item.isPlaying ? QStringLiteral("waveform") : QStringLiteral("music.note");
    const QRectF frame(box.center() - QPointF(40, 40), QSizeF(80, 80));
    QPainterPath mark;
    mark.addEllipse(frame.adjusted(20, 20, -20, -20));
    RailPainting::drawShadow(painter, mark, black(0.2), 10, QPointF(0, 5));
    RailPainting::drawSymbol(painter, symbol, frame, 58, white(0.72));
}

void NowPlayingHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = square();
    const QPainterPath shape = RailPainting::roundedRect(box, corner);

    painter.save();
    painter.setClipPath(shape);
    if (m_image.isNull()) {
        paintPlaceholder(painter, box);
    } else {
        // Scaled to fill, centred.
        const QSizeF picture = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(box.center() - QPointF(picture.width() / 2, picture.height() / 2), picture), m_image);
    }
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, black(0.04));
    shade.setColorAt(0.38, black(0.10));
    shade.setColorAt(0.68, black(0.48));
    shade.setColorAt(1, black(0.76));
    painter.fillRect(box, shade);
    painter.restore();

    // The controls' shadows reach past the buttons' own bounds, where a
    // button cannot paint: the hero they lie on casts them, so none is cut
    // at a button's edge.
    for (const KitButton *button : {m_previous, m_playPause, m_next}) {
        if (button->isHidden())
            continue;
        QPainterPath circle;
        circle.addEllipse(QRectF(QPointF(button->mapTo(this, QPoint())), QSizeF(button->size())).adjusted(1, 1, -1, -1));
        RailPainting::drawShadow(painter, circle, black(0.22), 7, QPointF(0, 3));
    }

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto mirrored = [&](QRectF rect) {
        if (rtl)
            rect.moveLeft(box.left() + box.right() - rect.right());
        return rect;
    };
    const Qt::Alignment leading = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;

    // Source badge.
    const QString badge = NowPlayingHeroModel::badgeText(m_item.source);
    const QFontMetricsF badgeMetrics(badgeFont());
    const double room = box.width() - 2 * inset - muteSide - 8;
    const double textWidth = std::min(badgeMetrics.horizontalAdvance(badge) + 1, std::max(0.0, room - 18 - 10 - 6));
    const QRectF badgeFrame(box.left() + inset, box.top() + inset + (muteSide - (badgeMetrics.height() + 12)) / 2,
                            9 + 10 + 6 + textWidth + 9, badgeMetrics.height() + 12);
    const QRectF badgeBox = mirrored(badgeFrame);
    const QPainterPath capsule = RailPainting::capsule(badgeBox);
    // Whole white on a shade a little deeper than a hint: on the
    // placeholder's light glow a thinner one leaves the label just short of
    // 4.5:1.
    const QColor badgeInk = white(1);
    painter.fillPath(capsule, black(0.32));
    painter.setPen(QPen(white(0.16), 0.7));
    painter.drawPath(capsule);
    RailPainting::drawSymbol(painter, NowPlayingHeroModel::badgeSymbol(m_item.source),
                             mirrored(QRectF(badgeFrame.left() + 9, badgeFrame.top(), 10, badgeFrame.height())), 10,
                             badgeInk);
    RailPainting::drawText(painter,
                           mirrored(QRectF(badgeFrame.left() + 9 + 10 + 6, badgeFrame.top() + 6, textWidth,
                                           badgeMetrics.height())),
                           badgeMetrics.elidedText(badge, Qt::ElideRight, textWidth), badgeFont(), badgeInk, 1, leading);

    // Title and subtitle above the controls.
    const double textLeft = box.left() + inset + infoInset;
    const double width = box.width() - 2 * (inset + infoInset);
    const double controlsTop = m_previous->geometry().top() - (38 - m_previous->height()) / 2.0;
    const double subtitleHeight = QFontMetricsF(subtitleFont()).height();
    const double titleHeight = RailPainting::textHeight(width, m_item.title, titleFont(), 2);
    const double subtitleTop = controlsTop - 10 - subtitleHeight;
    const double titleTop = subtitleTop - 3 - titleHeight;
    // The title's shadow: the same text, dark and a little lower.
    RailPainting::drawText(painter, mirrored(QRectF(textLeft, titleTop + 2, width, titleHeight)), m_item.title,
                           titleFont(), black(0.28), 2, leading);
    RailPainting::drawText(painter, mirrored(QRectF(textLeft, titleTop, width, titleHeight)), m_item.title, titleFont(),
                           Qt::white, 2, leading);
    RailPainting::drawText(painter, mirrored(QRectF(textLeft, subtitleTop, width, subtitleHeight)),
                           NowPlayingHeroModel::subtitle(m_item), subtitleFont(), white(0.72), 1, leading);
}
