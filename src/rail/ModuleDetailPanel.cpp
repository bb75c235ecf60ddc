#include "rail/DeferredRemoval.h"
#include "ModuleDetailPanel.h"

#include "ModuleCardFactory.h"
#include "ModuleDetailHeader.h"
#include "RailMotion.h"
#include "kit/KitDatePopup.h"
#include "kit/KitScrollBar.h"
#include "kit/RailPainting.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int headerSpacing = 14;
constexpr int cardSpacing = 12;
constexpr int cardBottomPadding = 8;
// The swap: the old content leaves 10 to the leading side, the new one
// arrives from 12 on the trailing side.
constexpr double leavingDrift = 10;
constexpr double arrivingDrift = 12;

const char *cardProperty = "amvoDetailCard";

void setOpacity(QWidget *widget, double opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

ModuleDetailPanel::ModuleDetailPanel(AppState &state, RailModule module, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_module(module)
    , m_content(nullptr)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ModuleDetailPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_content)
        m_content = buildContent(m_module);
}

void ModuleDetailPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The window system hiding the window for a moment keeps what shows.
    if (event->spontaneous())
        return;
    // Off screen a card would only follow the state for nobody; the next
    // show builds it afresh, as a swap would. A card's own button may have
    // collapsed the rail, so the card goes once that click has returned.
    if (m_swap)
        m_swap->stop();
    for (QWidget *old : {m_leaving.data(), m_content}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_leaving = nullptr;
    m_content = nullptr;
}

QWidget *ModuleDetailPanel::buildContent(RailModule module)
{
    auto *column = new QWidget(this);
    column->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(headerSpacing);
    layout->addWidget(new ModuleDetailHeader(module, column));

    auto *scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitScrollBar::install(scroll);
    scroll->setWidgetResizable(true);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);

    auto *cards = new QWidget;
    cards->setAttribute(Qt::WA_TranslucentBackground);
    auto *cardLayout = new QVBoxLayout(cards);
    cardLayout->setContentsMargins(0, 0, 0, cardBottomPadding);
    cardLayout->setSpacing(cardSpacing);
    if (QWidget *card = ModuleCardFactory::createCard(module, m_state, cards)) {
        card->setProperty(cardProperty, true);
        cardLayout->addWidget(card);
    }
    cardLayout->addStretch(1);
    scroll->setWidget(cards);
    // The scroll area fills what it is given with the window colour; the
    // glass shows through instead. Unset after setWidget, which sets it. A
    // style sheet would do the same at the price of every widget of the card
    // being polished through it at each switch.
    cards->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    column->setGeometry(contentRect());
    column->show();
    return column;
}

ModuleDetailHeader *ModuleDetailPanel::header() const
{
    return m_content ? m_content->findChild<ModuleDetailHeader *>() : nullptr;
}

QScrollArea *ModuleDetailPanel::scrollArea() const
{
    return m_content ? m_content->findChild<QScrollArea *>() : nullptr;
}

QWidget *ModuleDetailPanel::card() const
{
    if (!m_content)
        return nullptr;
    for (QWidget *child : m_content->findChildren<QWidget *>()) {
        if (child->property(cardProperty).toBool())
            return child;
    }
    return nullptr;
}

void ModuleDetailPanel::setModule(RailModule module)
{
    if (module == m_module)
        return;
    m_module = module;
    if (!m_content)
        return;
    if (m_swap)
        m_swap->stop();
    // The card may be inside the click that chose the module (and with
    // reduced motion the swap ends at once).
    DeferredRemoval::remove(m_leaving);

    m_leaving = m_content;
    m_content = buildContent(module);
    const QRect place = contentRect();
    QPointer<QWidget> leaving = m_leaving;
    QPointer<QWidget> arriving = m_content;
    const double direction = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    m_swap = RailMotion::run(
        this, TovikStyle::contentSwap(), RailMotion::reduceMotion(m_state),
        [=](double t) {
            if (leaving) {
                leaving->move(place.topLeft() + QPoint(int(std::lround(-leavingDrift * t * direction)), 0));
                setOpacity(leaving, 1 - t);
            }
            if (arriving) {
                arriving->move(place.topLeft() + QPoint(int(std::lround(arrivingDrift * (1 - t) * direction)), 0));
                setOpacity(arriving, t);
            }
        },
        [this, arriving] {
            DeferredRemoval::remove(m_leaving);
            m_leaving = nullptr;
            if (arriving)
                arriving->setGraphicsEffect(nullptr);
        });
}

QMargins ModuleDetailPanel::glassMargins()
{
    const QMarginsF room = LiquidGlassSurface::shadowMargins(TovikGlassProfile::panel().shadow);
    return QMargins(int(std::ceil(room.left())), int(std::ceil(room.top())), int(std::ceil(room.right())),
                    int(std::ceil(room.bottom())));
}

QRect ModuleDetailPanel::glassRect() const
{
    return rect().marginsRemoved(glassMargins());
}

QRect ModuleDetailPanel::contentRect() const
{
    return glassRect().adjusted(padding, padding, -padding, -padding);
}

void ModuleDetailPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A calendar opened from a card stays on the card's glass.
    setProperty(KitDatePopup::boundsProperty, glassRect());
    if (m_content)
        m_content->setGeometry(contentRect());
    if (m_leaving)
        m_leaving->resize(contentRect().size());
}

void ModuleDetailPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LiquidGlassSurface(RailPainting::roundedRect(QRectF(glassRect()), cornerRadius), TovikGlassProfile::panel(),
                       RailPainting::colorScheme(this), layoutDirection())
        .paint(painter);
}
