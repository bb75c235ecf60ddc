#include "cards/soundscapes/SoundscapeDisclosure.h"

#include "cards/soundscapes/SettledLayout.h"
#include "kit/KitButton.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikAnimation.h"
#include "theme/TovikStyle.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

SoundscapeDisclosure::SoundscapeDisclosure(const QString &title, const QString &symbol, QWidget *content,
                                           std::function<bool()> reducesMotion, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_content(content)
    , m_reducesMotion(std::move(reducesMotion))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The gap under the header belongs to the section's room, so that it
    // opens and closes with the rest rather than in one step.
    column->setSpacing(0);
    m_header = new KitButton(
        QSize(0, 38),
        [this](QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme) {
            const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), 14);
            painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.5));
            painter.setPen(QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.32), 0.8));
            painter.drawPath(shape);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const auto place = [&](QRectF rect) {
                if (rtl)
                    rect.moveLeft(bounds.left() + bounds.right() - rect.right());
                return rect;
            };
            const double inner = 12;
            RailPainting::drawSymbol(painter, button.symbol(), place(QRectF(inner, 0, 22, bounds.height())), 13,
                                     RailModulePresentation::tint(RailModule::nowPlaying));
            const double chevron = 14;
            RailPainting::drawText(painter, place(QRectF(inner + 22 + 9, 0, bounds.width() - 2 * inner - 22 - 9 - chevron - 9,
                                                         bounds.height())),
                                   L10n::text(m_title, m_title), RailPainting::font(13, QFont::Black),
                                   TovikStyle::text().resolved(scheme), 1,
                                   (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
            // Pointing along the reading direction while closed, down while
            // open, turning as the section opens.
            const double turn = (1 - std::clamp(m_openness, 0.0, 1.0)) * (rtl ? 90 : -90);
            RailPainting::drawSymbol(painter, QStringLiteral("chevron.down"),
                                     place(QRectF(bounds.width() - inner - chevron, 0, chevron, bounds.height())), 11,
                                     TovikStyle::secondaryText().resolved(scheme), turn);
        },
        this);
    m_header->setSymbol(symbol);
    m_header->setObjectName(QStringLiteral("soundscapes.section.") + title);
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    column->addWidget(m_header);
    m_room = new QWidget(this);
    m_room->setObjectName(QStringLiteral("soundscapes.sectionRoom"));
    m_room->setAttribute(Qt::WA_TranslucentBackground);
    m_room->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_room->installEventFilter(this);
    m_content->setParent(m_room);
    m_content->setVisible(false);
    m_room->setFixedHeight(0);
    m_room->setVisible(false);
    column->addWidget(m_room);
}

void SoundscapeDisclosure::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (m_motion)
        m_motion->stop();
    // A spring for the flag's flip: the height, the fade and the slide all
    // ride on it. A turn back halfway starts from where the section is.
    static const TovikAnimation spring = TovikAnimation::spring(0.3, 0.86, 0);
    const bool reduced = m_reducesMotion && m_reducesMotion();
    const double from = m_openness;
    const double to = expanded ? 1 : 0;
    m_room->setVisible(true);
    if (reduced) {
        m_content->setVisible(expanded);
    } else {
        // While it moves the content shows as a picture: drawing the
        // mixer's tiles afresh for every frame takes longer than a frame.
        // Taken before the motion starts, so its cost is not a jump.
        if (m_picture.isNull()) {
            m_content->setVisible(true);
            place();
            if (QLayout *layout = m_content->layout())
                layout->activate();
            m_picture = m_content->grab();
        }
        // Opening, the content itself lies under its picture, drawing
        // nothing, and takes clicks from the first frame; closing, it is
        // gone at once.
        m_content->setVisible(expanded);
        if (expanded && !m_content->graphicsEffect()) {
            auto *unseen = new QGraphicsOpacityEffect(m_content);
            unseen->setOpacity(0);
            m_content->setGraphicsEffect(unseen);
        }
    }
    m_motion = spring.run(
        this, reduced, [this, from, to](double t) { showOpen(from + (to - from) * t); },
        [this, expanded] {
            m_picture = QPixmap();
            m_content->setGraphicsEffect(nullptr);
            m_content->setVisible(expanded);
            m_room->setVisible(expanded);
        });
    m_header->update();
}

void SoundscapeDisclosure::showOpen(double openness)
{
    m_openness = openness;
    place();
    // What lies below moves in the same frame as the room.
    SettledLayout::settle(m_room);
    m_room->update();
    m_header->update();
}

void SoundscapeDisclosure::place()
{
    const int width = m_room->width();
    const int contentHeight = m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                                             : m_content->sizeHint().height();
    const int full = gap + std::max(0, contentHeight);
    // A spring passes its end a little: the room does not, so nothing
    // below bounces past where it comes to rest.
    const int room = int(std::lround(full * std::clamp(m_openness, 0.0, 1.0)));
    m_room->setMinimumWidth(m_content->minimumSizeHint().width());
    m_room->setFixedHeight(room);
    // The content hangs from the bottom of its room: it comes down from
    // under the header as the room grows and goes back up as it shrinks.
    m_content->setGeometry(0, room - contentHeight, width, contentHeight);
}

bool SoundscapeDisclosure::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_room)
        return QWidget::eventFilter(watched, event);
    // The room follows its width, and the content's own changes of height
    // (a slider that shows, an error line) while open.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        place();
    if (event->type() == QEvent::Paint && !m_picture.isNull()) {
        // Fading, and hanging from the bottom of the room like the content.
        QPainter painter(m_room);
        painter.setOpacity(std::clamp(m_openness, 0.0, 1.0));
        const double height = m_picture.deviceIndependentSize().height();
        painter.drawPixmap(QPointF(0, m_room->height() - height), m_picture);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
