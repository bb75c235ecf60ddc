#include "ToolStripButton.h"

#include "AnimationFrames.h"
#include "EdgeNotificationRings.h"
#include "FileDropBubble.h"
#include "FileDrag.h"
#include "theme/RailModulePresentation.h"
#include "RailMotion.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "core/RailLayout.h"
#include "base/Clock.h"
#include "theme/TovikStyle.h"
#include "core/LocaleNumbers.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr QSizeF ringsFrame(88, 78);
constexpr double iconPointSize = 20;
constexpr double pulseRotation = -7;
constexpr double pulseOffset = -4;
// The alert pulse swings 0.12 s each way for as long as the alert lasts.
constexpr double alertSwingSeconds = 0.12;

} // namespace

ToolStripButton::ToolStripButton(AppState &state, RailModule module, Qt::Orientation layoutAxis,
                                 std::optional<double> verticalItemHeight, std::optional<double> verticalItemSpacing,
                                 QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_module(module)
    , m_layoutAxis(layoutAxis)
    , m_verticalItemHeight(verticalItemHeight)
    , m_verticalItemSpacing(verticalItemSpacing)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(RailModulePresentation::title(module));
    resize(int(width), int(std::lround(itemHeight())));
    if (parent) {
        m_rings = new EdgeNotificationRings(*state.ports().clock, reduceMotion(), parent);
        m_rings->resize(ringsFrame.toSize());
        m_rings->hide();
        if (module == RailModule::fileTray) {
            m_dropBubble = new FileDropBubble(module, parent);
            m_dropBubble->hide();
        }
    }
    connect(&m_state, &AppState::changed, this, &ToolStripButton::stateChanged);
}

ToolStripButton::~ToolStripButton()
{
    // A button that goes mid-drag (its module hidden, the rail collapsed)
    // must not leave every other button blocked.
    if (m_reorderStartIndex)
        m_state.setIsReorderingRail(false);
    delete m_rings.data();
    delete m_dropBubble.data();
}

EdgeNotificationRings *ToolStripButton::rings() const
{
    return m_rings;
}

FileDropBubble *ToolStripButton::dropBubble() const
{
    return m_dropBubble;
}

void ToolStripButton::setVerticalItemMetrics(std::optional<double> height, std::optional<double> spacing)
{
    m_verticalItemHeight = height;
    m_verticalItemSpacing = spacing;
    update();
}

double ToolStripButton::itemHeight() const
{
    return m_verticalItemHeight.value_or(RailLayout::moduleButtonHeight());
}

bool ToolStripButton::reduceMotion() const
{
    return RailMotion::reduceMotion(m_state);
}

// MARK: Derived state

bool ToolStripButton::isSelected() const
{
    return m_state.selectedModule() == m_module;
}

bool ToolStripButton::showsPersistentPulse() const
{
    switch (m_module) {
    case RailModule::calendar: return m_state.activeCalendarAlert().has_value();
    case RailModule::reminders: return m_state.activeReminderAlert().has_value();
    case RailModule::focus: return m_state.pomodoroAlertVisible();
    default: return false;
    }
}

bool ToolStripButton::showsPulseRings() const
{
    return m_isPulsing || showsPersistentPulse() ||
           (m_module == RailModule::fileTray && m_state.clipboardPulseActive());
}

std::optional<QString> ToolStripButton::badgeText(int count)
{
    if (count < 1)
        return std::nullopt;
    if (count >= 100)
        return QStringLiteral("99+");
    return LocaleNumbers::count(count);
}

std::optional<QString> ToolStripButton::badgeText() const
{
    if (m_module != RailModule::fileTray)
        return std::nullopt;
    return badgeText(int(m_state.fileTrayItems().size() + m_state.clipboardItems().size()));
}

double ToolStripButton::reorderStep(Qt::Orientation axis, std::optional<double> itemHeight,
                                    std::optional<double> itemSpacing, double scale)
{
    if (axis == Qt::Horizontal) {
        // Buttons of the top strip stand 54 wide and 8 s apart; one place
        // is one such pitch, so the module follows the pointer.
        return width + itemSpacing.value_or(8 * scale);
    }
    return itemHeight.value_or(42 * scale) + itemSpacing.value_or(8 * scale);
}

int ToolStripButton::reorderTarget(int startIndex, double translation, double step, int count)
{
    if (count < 1 || step <= 0)
        return std::max(0, startIndex);
    // std::round takes halves away from zero.
    const long places = std::lround(translation / step);
    return int(std::clamp<long>(long(startIndex) + places, 0, long(count) - 1));
}

// MARK: Following the state

void ToolStripButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_hasSeenState) {
        followAlertPulse();
        refreshRings();
        return;
    }
    // On first show the button falls in line with what is already going on;
    // nothing is stopped at that moment.
    m_hasSeenState = true;
    m_lastClipboardPulse = m_state.clipboardPulse();
    m_lastClipboardAnimationEnabled = m_state.clipboardAnimationEnabled();
    m_lastPomodoroAlertVisible = m_state.pomodoroAlertVisible();
    m_lastCalendarAlert = m_state.activeCalendarAlert();
    m_lastReminderAlert = m_state.activeReminderAlert();
    if (showsPersistentPulse())
        startAlertPulse();
    if (m_module == RailModule::fileTray && m_state.clipboardPulseActive())
        showClipboardIconPulse();
    refreshRings();
}

void ToolStripButton::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    followAlertPulse();
    // The rail collapsed under the pointer: the press and any drag end here.
    cancelHoverSelect();
    m_longPressWork.cancel();
    m_pressing = false;
    m_dragging = false;
    m_longPressSucceeded = false;
    if (m_reorderStartIndex)
        endReorder();
    refreshRings();
}

void ToolStripButton::stateChanged()
{
    if (m_hasSeenState) {
        if (m_module == RailModule::fileTray) {
            if (m_state.clipboardPulse() != m_lastClipboardPulse)
                showClipboardIconPulse();
            if (!m_state.clipboardAnimationEnabled() && m_lastClipboardAnimationEnabled) {
                // The reset item stays stored; it finds nothing left to do.
                m_clipboardPulseResetWorkItem.cancel();
                if (m_poseAnimation)
                    m_poseAnimation->stop();
                m_pulsePose = 0;
                setPulsing(false);
            }
        }
        const auto follow = [this](bool changed, bool present) {
            if (!changed)
                return;
            if (present)
                startAlertPulse();
            else
                stopAlertPulse();
        };
        switch (m_module) {
        case RailModule::focus:
            follow(m_state.pomodoroAlertVisible() != m_lastPomodoroAlertVisible, m_state.pomodoroAlertVisible());
            break;
        case RailModule::calendar:
            follow(m_state.activeCalendarAlert() != m_lastCalendarAlert, m_state.activeCalendarAlert().has_value());
            break;
        case RailModule::reminders:
            follow(m_state.activeReminderAlert() != m_lastReminderAlert, m_state.activeReminderAlert().has_value());
            break;
        default: break;
        }
    }
    m_lastClipboardPulse = m_state.clipboardPulse();
    m_lastClipboardAnimationEnabled = m_state.clipboardAnimationEnabled();
    m_lastPomodoroAlertVisible = m_state.pomodoroAlertVisible();
    m_lastCalendarAlert = m_state.activeCalendarAlert();
    m_lastReminderAlert = m_state.activeReminderAlert();
    if (m_rings)
        m_rings->setReducedMotion(reduceMotion());
    followAlertPulse();
    refreshRings();
    if (PaintedState{isSelected(), badgeText()} != m_paintedState)
        update();
}

// MARK: Selection

void ToolStripButton::tap()
{
    if (m_state.isReorderingRail() || isSelected())
        return;
    // The strips animate the selection with the rail's motion.
    m_state.openModule(m_module);
}

void ToolStripButton::cancelHoverSelect()
{
    m_hoverWorkItem.cancel();
}

void ToolStripButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    cancelHoverSelect();
    if (isSelected() || m_state.isReorderingRail())
        return;
    Clock *clock = m_state.ports().clock;
    if (!clock)
        return;
    m_hoverWorkItem = clock->after(hoverSelectDelay, [this] {
        // Tested again: the state may have moved on in the meantime.
        if (!isSelected() && !m_state.isReorderingRail())
            m_state.openModule(m_module);
    });
}

void ToolStripButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    cancelHoverSelect();
}

// MARK: Click and drag to reorder

void ToolStripButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_pressing = true;
    m_pressPosition = event->globalPosition();
    m_longPressSucceeded = false;
    m_dragging = false;
    if (Clock *clock = m_state.ports().clock)
        m_longPressWork = clock->after(longPressDuration, [this] { m_longPressSucceeded = true; });
}

void ToolStripButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressing) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Measured on the screen: the button itself moves while the rail is
    // reordered under the pointer.
    const QPointF translation = event->globalPosition() - m_pressPosition;
    const double distance = std::hypot(translation.x(), translation.y());
    if (!m_longPressSucceeded) {
        // Moving too far before the long press ends gives up the reorder.
        if (distance > longPressSlop)
            m_longPressWork.cancel();
        return;
    }
    if (!m_dragging && distance >= 1)
        m_dragging = true;
    if (m_dragging)
        dragChanged(translation);
}

void ToolStripButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressing) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressing = false;
    m_longPressWork.cancel();
    const bool reordered = m_reorderStartIndex.has_value();
    if (reordered)
        endReorder();
    else if (!m_dragging && rect().contains(event->position().toPoint()))
        tap();
    m_longPressSucceeded = false;
    m_dragging = false;
}

void ToolStripButton::dragChanged(QPointF translation)
{
    const QList<RailModule> visible = m_state.visibleRailModules();
    const int current = int(visible.indexOf(m_module));
    if (current < 0)
        return;
    if (!m_reorderStartIndex) {
        m_reorderStartIndex = current;
        m_state.setIsReorderingRail(true);
    }
    const double step = reorderStep(m_layoutAxis, m_verticalItemHeight, m_verticalItemSpacing,
                                    RailLayout::scaleFactor());
    double along = m_layoutAxis == Qt::Vertical ? translation.y() : translation.x();
    // A right-to-left strip counts its places from the right.
    if (m_layoutAxis == Qt::Horizontal && layoutDirection() == Qt::RightToLeft)
        along = -along;
    const int target = reorderTarget(*m_reorderStartIndex, along, step, int(visible.size()));
    if (target != current)
        m_state.moveRailModule(m_module, target);
}

void ToolStripButton::endReorder()
{
    m_reorderStartIndex.reset();
    m_state.setIsReorderingRail(false);
}

// MARK: Files dropped on the File Tray

void ToolStripButton::setFileDropTarget(bool target)
{
    // Only the File Tray ever becomes a drop target.
    const bool value = m_module == RailModule::fileTray && target;
    if (value == m_isFileDropTarget)
        return;
    m_isFileDropTarget = value;
    if (m_dropBubble) {
        placeRings();
        m_dropBubble->setVisible(value);
    }
    update();
    if (value) {
        cancelHoverSelect();
        m_state.openModule(RailModule::fileTray);
    }
}

void ToolStripButton::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_module != RailModule::fileTray || !FileDrag::carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setFileDropTarget(true);
}

void ToolStripButton::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_module == RailModule::fileTray && FileDrag::carriesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ToolStripButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    setFileDropTarget(false);
    QWidget::dragLeaveEvent(event);
}

void ToolStripButton::dropEvent(QDropEvent *event)
{
    setFileDropTarget(false);
    if (m_module == RailModule::fileTray && m_state.receiveFileTrayDrop(FileDrag::fileUrls(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

// MARK: Pulses

void ToolStripButton::setPulsing(bool pulsing)
{
    if (pulsing == m_isPulsing)
        return;
    m_isPulsing = pulsing;
    refreshRings();
    update();
}

void ToolStripButton::animatePose(QList<double> keyframes, int milliseconds, QEasingCurve curve)
{
    if (m_poseAnimation)
        m_poseAnimation->stop();
    m_alertPulseFrames.cancel();
    if (reduceMotion()) {
        // No wiggle with reduced motion; the rings tell the story.
        m_pulsePose = 0;
        update();
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(milliseconds);
    animation->setStartValue(keyframes.first());
    for (qsizetype i = 1; i + 1 < keyframes.size(); ++i)
        animation->setKeyValueAt(double(i) / double(keyframes.size() - 1), keyframes[i]);
    animation->setEndValue(keyframes.last());
    animation->setEasingCurve(curve);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_pulsePose = value.toDouble();
        update();
    });
    m_poseAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ToolStripButton::showClipboardIconPulse()
{
    if (!m_state.clipboardAnimationEnabled())
        return;
    m_clipboardPulseResetWorkItem.cancel();
    setPulsing(true);
    // Four swings of 0.08 s there and back.
    animatePose({0, 1, 0, 1, 0}, 4 * 80, QEasingCurve::InOutSine);
    Clock *clock = m_state.ports().clock;
    if (!clock)
        return;
    m_clipboardPulseResetWorkItem = clock->after(clipboardPulseDuration, [this] {
        if (m_poseAnimation)
            m_poseAnimation->stop();
        m_pulsePose = 0;
        setPulsing(false);
    });
}

void ToolStripButton::startAlertPulse()
{
    if (m_poseAnimation)
        m_poseAnimation->stop();
    setPulsing(true);
    Clock *clock = m_state.ports().clock;
    m_alertPulseStart = clock ? clock->now() : QDateTime();
    m_alertPulse = true;
    m_alertPulseFrames.cancel();
    followAlertPulse();
}

void ToolStripButton::stopAlertPulse()
{
    m_alertPulse = false;
    m_alertPulseFrames.cancel();
    setPulsing(false);
    animatePose({m_pulsePose, 0}, 120, QEasingCurve::OutQuad);
}

void ToolStripButton::followAlertPulse()
{
    Clock *clock = m_state.ports().clock;
    // The swing runs only while it can be seen: the expanded rail's buttons
    // stay in being, hidden, while the rail is collapsed.
    if (!m_alertPulse || !clock || !isVisible() || reduceMotion()) {
        m_alertPulseFrames.cancel();
        if (m_alertPulse && reduceMotion() && m_pulsePose != 0) {
            // No wiggle with reduced motion; the rings tell the story.
            m_pulsePose = 0;
            update();
        }
        return;
    }
    if (m_alertPulseFrames.isPending())
        return;
    // On the rings' tick: one repaint a frame for both.
    m_alertPulseFrames = AnimationFrames::subscribe(*clock, [this, clock] {
        // Back and forth, eased at both ends of each swing.
        const double swings = std::max(0.0, secondsBetween(m_alertPulseStart, clock->now())) / alertSwingSeconds;
        const double within = std::fmod(swings, 2.0);
        m_pulsePose = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(within <= 1 ? within : 2 - within);
        update();
    });
}

// MARK: Rings

void ToolStripButton::refreshRings()
{
    if (!m_rings)
        return;
    m_rings->setTint(RailModulePresentation::tint(m_module));
    const bool shown = showsPulseRings() && isVisible();
    if (shown != m_rings->isPresented()) {
        placeRings();
        m_rings->present(shown);
        Q_EMIT pulseRingsChanged();
    }
}

void ToolStripButton::placeRings()
{
    if (!m_rings)
        return;
    // The rings centre on the button and overflow it; their own frame is
    // large enough for the largest ring, so nothing cuts them off.
    const QSizeF size = ringsFrame.expandedTo(EdgeNotificationRings::largestRingFrame());
    QRect frame(QPoint(), QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))));
    frame.moveCenter(geometry().center());
    m_rings->setGeometry(frame);
    m_rings->stackUnder(this);
    if (m_dropBubble) {
        const QRectF bubble = FileDropBubble::frameFor(QRectF(geometry()));
        m_dropBubble->setGeometry(QRect(QPoint(int(std::lround(bubble.left())), int(std::lround(bubble.top()))),
                                        QSize(int(std::lround(bubble.width())), int(std::lround(bubble.height())))));
        m_dropBubble->stackUnder(this);
    }
}

void ToolStripButton::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeRings();
}

void ToolStripButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRings();
}

void ToolStripButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange && m_rings)
        m_rings->setParent(parentWidget());
    if (event->type() == QEvent::ParentChange && m_dropBubble)
        m_dropBubble->setParent(parentWidget());
}

// MARK: Drawing

void ToolStripButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(m_module);
    const QRectF bounds(rect());

    // The selection bubble is the strip's; the drop bubble lies under the
    // button, larger than it.

    // The icon, turned and moved while pulsing.
    const double iconHeight = std::min(38.0, itemHeight());
    QRectF iconFrame(0, 0, 44, iconHeight);
    iconFrame.moveCenter(bounds.center() + QPointF(pulseOffset * m_pulsePose, 0));
    const bool selected = isSelected();
    const std::optional<QString> badge = badgeText();
    m_paintedState = PaintedState{selected, badge};
    const QColor iconColor = selected ? tint : TovikStyle::iconPrimary().resolved(scheme);
    if (selected) {
        QPainterPath glow;
        glow.addEllipse(iconFrame.center(), iconPointSize / 2, iconPointSize / 2);
        RailPainting::drawShadow(painter, glow, RailPainting::withOpacity(tint, 0.34), 8, QPointF(0, 3));
    }
    RailPainting::drawSymbol(painter, RailModulePresentation::symbol(m_module), iconFrame, iconPointSize, iconColor,
                             pulseRotation * m_pulsePose);

    if (badge) {
        QFont font = RailPainting::font(9, QFont::Bold);
        font.setStyleHint(QFont::SansSerif);
        const double textWidth = RailPainting::monospacedDigitsWidth(*badge, font);
        const QSizeF size(std::max(16.0, textWidth + 10), 16);
        const double lift = m_layoutAxis == Qt::Horizontal ? -9 : -14;
        QRectF frame(QPointF(), size);
        frame.moveCenter(bounds.center() + QPointF(16, lift));
        const QPainterPath capsule = RailPainting::capsule(frame);
        painter.fillPath(capsule, tint);
        painter.strokePath(capsule, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.32), 0.6));
        RailPainting::drawMonospacedDigits(painter, frame, *badge, font, Qt::black);
    }
}
