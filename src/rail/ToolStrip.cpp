#include "ToolStrip.h"

#include "EdgeNotificationRings.h"
#include "theme/RailModulePresentation.h"
#include "RailMotion.h"
#include "kit/RailPainting.h"
#include "SelectionBubble.h"
#include "ToolStripButton.h"
#include "ToolStripControl.h"
#include "core/AppRequests.h"
#include "state/AppState.h"
#include "core/RailLayout.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QDataStream>
#include <QPainter>
#include <QVariantAnimation>

namespace {

QRectF lerp(const QRectF &from, const QRectF &to, double t)
{
    return QRectF(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
                  from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t);
}

QRect bubbleFrame(const QRect &button)
{
    const int m = SelectionBubble::margin;
    return button.adjusted(-m, -m, m, m);
}

QRect pixels(const QRectF &rect)
{
    return QRect(QPoint(int(std::lround(rect.left())), int(std::lround(rect.top()))),
                 QSize(int(std::lround(rect.width())), int(std::lround(rect.height()))));
}

} // namespace

ToolStrip::ToolStrip(AppState &state, Qt::Orientation axis, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_axis(axis)
    , m_bubble(new SelectionBubble(this))
    , m_minimize(nullptr)
    , m_refresh(nullptr)
    , m_settings(nullptr)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(overhang, overhang, overhang, overhang);
    connect(&m_state, &AppState::changed, this, &ToolStrip::stateChanged);
}

ToolStrip::~ToolStrip()
{
    // The buttons take their rings with them.
    qDeleteAll(m_buttons);
}

QList<ToolStripButton *> ToolStrip::buttons() const
{
    QList<ToolStripButton *> ordered;
    for (RailModule module : m_order)
        ordered.append(m_buttons.value(module));
    return ordered;
}

ToolStripControl *ToolStrip::minimizeAllAppsControl() const
{
    return m_minimize && m_state.showMinimizeAllAppsButton() ? m_minimize : nullptr;
}

QRectF ToolStrip::glassRect() const
{
    return QRectF(contentsRect());
}

void ToolStrip::refreshModules(AppState &state)
{
    state.refreshAllModules();
}

void ToolStrip::rebuild(bool animated)
{
    if (!m_built) {
        m_built = true;
        // The side strip's help texts and the top strip's go through the
        // same string table here, keyed by the English text.
        m_minimize = new ToolStripControl(QStringLiteral("rectangle.compress.vertical"), 14,
                                          QStringLiteral("Minimize All Apps"), this);
        m_refresh = new ToolStripControl(QStringLiteral("arrow.clockwise"), 14, QStringLiteral("Refresh"), this);
        m_settings =
            new ToolStripControl(QStringLiteral("gearshape"), settingsSymbolSize(), QStringLiteral("Settings"), this);
        connect(m_minimize, &QAbstractButton::clicked, this, [this] { m_state.minimizeAllApplications(); });
        connect(m_refresh, &QAbstractButton::clicked, this, [this] { refreshModules(m_state); });
        connect(m_settings, &QAbstractButton::clicked, this, [] {
            // The shell opens and brings forward the settings window; the
            // rail stays as it is.
            AppRequests::instance().postShowSettings();
        });
    }

    const QList<RailModule> visible = m_state.visibleRailModules();
    // Buttons keep their identity (and their own state) across reorders.
    // Buttons of hidden modules go last, once the strip is whole again: a
    // button may still tell the state something as it goes.
    QList<ToolStripButton *> gone;
    m_rebuilding = true;
    for (auto it = m_buttons.begin(); it != m_buttons.end();) {
        if (!visible.contains(it.key())) {
            it.value()->hide();
            gone.append(it.value());
            it = m_buttons.erase(it);
        } else {
            ++it;
        }
    }
    for (RailModule module : visible) {
        ToolStripButton *&button = m_buttons[module];
        if (!button) {
            button = new ToolStripButton(m_state, module, m_axis, itemHeight(), itemSpacing(), this);
            connect(button, &ToolStripButton::pulseRingsChanged, this, &ToolStrip::restack);
            button->setGeometry(pixels(buttonRect(int(visible.indexOf(module)), int(visible.size()))));
            button->show();
        } else {
            button->setVerticalItemMetrics(itemHeight(), itemSpacing());
        }
    }
    const bool orderChanged = visible != m_order;
    m_order = visible;
    placeButtons(animated && orderChanged);

    QList<ToolStripControl *> controls;
    m_minimize->setVisible(m_state.showMinimizeAllAppsButton());
    if (m_state.showMinimizeAllAppsButton())
        controls.append(m_minimize);
    controls.append(m_refresh);
    controls.append(m_settings);
    const QList<QRectF> rects = controlRects(int(controls.size()), int(visible.size()));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        controls[i]->setGeometry(pixels(rects.value(i)));
        controls[i]->show();
    }
    placeBubble(animated);
    restack();
    update();
    m_rebuilding = false;
    qDeleteAll(gone);
}

QRectF ToolStrip::targetRect(RailModule module) const
{
    return buttonRect(int(m_order.indexOf(module)), int(m_order.size()));
}

void ToolStrip::placeButtons(bool animated)
{
    if (m_moveAnimation)
        m_moveAnimation->stop();
    QHash<ToolStripButton *, QRectF> from;
    for (ToolStripButton *button : std::as_const(m_buttons))
        from.insert(button, QRectF(button->geometry()));
    // Reordering moves every button to its new place with the rail's motion.
    m_moveAnimation = RailMotion::run(this, TovikStyle::railMotion(), !animated || RailMotion::reduceMotion(m_state),
                                      [this, from](double t) {
                                          for (auto it = from.begin(); it != from.end(); ++it) {
                                              if (!m_order.contains(it.key()->module()))
                                                  continue;
                                              it.key()->setGeometry(
                                                  pixels(lerp(it.value(), targetRect(it.key()->module()), t)));
                                          }
                                          placeBubble(false);
                                      });
}

void ToolStrip::placeBubble(bool animated)
{
    const RailModule selected = m_state.selectedModule();
    ToolStripButton *button = m_buttons.value(selected);
    if (!button) {
        // A hidden module has no button and so no bubble.
        m_bubble->hide();
        m_bubbleModule.reset();
        return;
    }
    m_bubble->setTint(RailModulePresentation::tint(selected));
    if (m_bubbleModule == selected) {
        // Follows its button as the buttons move; a glide under way aims at
        // the button's current place by itself.
        if (!m_bubbleAnimation || m_axis == Qt::Horizontal)
            m_bubble->setGeometry(bubbleFrame(button->geometry()));
        m_bubble->show();
        return;
    }
    const bool hadBubble = m_bubbleModule.has_value() && m_bubble->isVisible();
    m_bubbleModule = selected;
    if (m_bubbleAnimation)
        m_bubbleAnimation->stop();
    const bool reduced = !animated || RailMotion::reduceMotion(m_state);
    m_bubble->show();
    if (m_axis == Qt::Vertical && hadBubble) {
        // The bubble glides from the old button to the new one.
        const QRectF from(m_bubble->geometry());
        QPointer<ToolStripButton> target(button);
        m_bubbleAnimation = RailMotion::run(this, TovikStyle::railMotion(), reduced, [this, from, target](double t) {
            if (target)
                m_bubble->setGeometry(pixels(lerp(from, QRectF(bubbleFrame(target->geometry())), t)));
        });
    } else {
        // In the top strip the bubble grows in place from 96 %, fading in.
        m_bubble->setGeometry(bubbleFrame(button->geometry()));
        m_bubbleAnimation = RailMotion::run(this, TovikStyle::railMotion(), reduced || !hadBubble, [this](double t) {
            m_bubble->setAppearance(0.96 + 0.04 * t, t);
        });
    }
}

void ToolStrip::restack()
{
    // Back to front: rings, the selection bubble, the buttons.
    m_bubble->lower();
    for (ToolStripButton *button : std::as_const(m_buttons)) {
        if (button->rings())
            button->rings()->lower();
    }
}

void ToolStrip::stateChanged()
{
    if (!m_built || m_rebuilding)
        return;
    const QList<RailModule> visible = m_state.visibleRailModules();
    // Asked of the button itself: a strip that is not shown shows none of its
    // buttons, and would rebuild (and set them moving) at every change.
    if (visible != m_order || !m_minimize->isHidden() != m_state.showMinimizeAllAppsButton()) {
        rebuild(true);
        return;
    }
    // The strip's own glass draws nothing of the state: its buttons and the
    // bubble repaint themselves when theirs changes.
    if (m_bubbleModule != m_state.selectedModule() || !m_bubbleModule)
        placeBubble(true);
    else
        m_bubble->setTint(RailModulePresentation::tint(m_state.selectedModule()));
}

void ToolStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built)
        rebuild(false);
}

void ToolStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF glass = glassRect();
    const double radius = 37 * RailLayout::scaleFactor();
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    QByteArray look = RailPainting::lookKey(scheme, QColor(), layoutDirection());
    QDataStream out(&look, QIODevice::Append);
    out << glass << radius;
    // A pulsing button and its rings repaint their part of the glass with
    // every frame; the glass is kept until its look changes.
    m_glassDrawing.paint(painter, *this, look, [&](QPainter &kept) {
        kept.setRenderHint(QPainter::Antialiasing);
        TovikGlassProfile profile = TovikGlassProfile::rail();
        profile.shadow = glassShadow();
        LiquidGlassSurface(RailPainting::roundedRect(glass, radius), profile, scheme, layoutDirection()).paint(kept);
    });
}
