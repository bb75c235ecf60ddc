#include "RailView.h"

#include "DockRail.h"
#include "ExpandedRail.h"
#include "RailMotion.h"
#include "TopExpandedRail.h"
#include "FileDrag.h"
#include "TopDockRail.h"
#include "WindowCut.h"
#include "state/AppState.h"
#include "core/RailLayout.h"
#include "base/Preferences.h"
#include "platform/SystemAppearance.h"
#include "theme/TovikStyle.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVariantAnimation>

RailView::RailView(AppState &state, const SystemAppearance *appearance, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_appearance(appearance)
{
    // A drop anywhere in the panel reaches the view, even where it draws
    // nothing.
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&m_state, &AppState::changed, this, &RailView::refresh);
    // The look follows the settings window's choices and the desktop live.
    if (Preferences *preferences = Preferences::standard()) {
        connect(preferences, &Preferences::valueChanged, this, [this](const QString &key) {
            if (key == TovikThemes::settingKey || key == TovikAppearanceModes::settingKey ||
                key == TovikStyle::heroColorKey)
                lookChanged();
        });
    }
    if (m_appearance)
        connect(m_appearance, &SystemAppearance::changed, this, &RailView::lookChanged);
    refresh();
}

std::optional<TovikColorScheme> RailView::preferredColorScheme(const QString &themeRaw, const QString &appearanceModeRaw)
{
    return TovikColorSchemes::preferred(fromRawValue<TovikTheme>(themeRaw).value_or(TovikTheme::default_),
                                        fromRawValue<TovikAppearanceMode>(appearanceModeRaw)
                                            .value_or(TovikAppearanceMode::system));
}

TovikColorScheme RailView::colorScheme() const
{
    return TovikColorSchemes::effective(m_appearance);
}

void RailView::lookChanged()
{
    update();
    // Other colours can make other pixels faint enough to fall out of the cut.
    WindowCut::changed(this);
}

RailView::Form RailView::form(RailEdge edge, bool isExpanded)
{
    if (edge == RailEdge::top)
        return isExpanded ? Form::topExpandedRail : Form::topDockRail;
    return isExpanded ? Form::expandedRail : Form::dockRail;
}

double RailView::slideDistance(const AppState &state)
{
    const bool widened = state.activePrayerAlert() || state.activeReminderAlert();
    return RailLayout::expandedSideWidth() + (widened ? RailLayout::alertWidening() : 0);
}

QWidget *RailView::madeFormWidget(Form form) const
{
    switch (form) {
    case Form::dockRail: return m_dockRail;
    case Form::topDockRail: return m_topDockRail;
    case Form::expandedRail: return m_expandedRail;
    case Form::topExpandedRail: return m_topExpandedRail;
    }
    return m_dockRail;
}

QWidget *RailView::formWidget(Form form)
{
    if (QWidget *made = madeFormWidget(form))
        return made;
    // Hidden until refresh() shows it, as a form made with the view was.
    QWidget *widget = nullptr;
    switch (form) {
    case Form::dockRail: widget = m_dockRail = new DockRail(m_state, this); break;
    case Form::topDockRail: widget = m_topDockRail = new TopDockRail(m_state, this); break;
    case Form::expandedRail: widget = m_expandedRail = new ExpandedRail(m_state, this); break;
    case Form::topExpandedRail: widget = m_topExpandedRail = new TopExpandedRail(m_state, this); break;
    }
    widget->hide();
    return widget;
}

ExpandedRail *RailView::expandedRail()
{
    formWidget(Form::expandedRail);
    return m_expandedRail;
}

TopExpandedRail *RailView::topExpandedRail()
{
    formWidget(Form::topExpandedRail);
    return m_topExpandedRail;
}

void RailView::refresh()
{
    const Form previous = m_form;
    m_form = form(m_state.railEdge(), m_state.isExpanded());
    // The side rail slides in from beyond the screen edge and back out;
    // moving to another edge switches at once.
    const bool sameEdge = (previous == Form::topDockRail || previous == Form::topExpandedRail) ==
                          (m_state.railEdge() == RailEdge::top);
    const bool slideIn = m_form == Form::expandedRail && previous == Form::dockRail && isVisible();
    const bool slideOut = m_form == Form::dockRail && previous == Form::expandedRail && isVisible() && sameEdge;
    for (Form each : {Form::dockRail, Form::topDockRail, Form::expandedRail, Form::topExpandedRail}) {
        QWidget *widget = each == m_form ? formWidget(each) : madeFormWidget(each);
        if (!widget)
            continue;
        if (each == m_form) {
            if (!(each == Form::expandedRail && m_slide))
                widget->setGeometry(rect());
            widget->show();
        } else if (!(each == Form::expandedRail && slideOut) && !(each == Form::expandedRail && m_slide)) {
            widget->hide();
        }
    }
    if (slideIn)
        slideExpandedRail(true);
    else if (slideOut)
        slideExpandedRail(false);
    // The expanded side rail is drawn in front of the other forms.
    if (m_expandedRail && m_expandedRail->isVisible())
        m_expandedRail->raise();
}

void RailView::slideExpandedRail(bool in)
{
    if (m_slide) {
        m_slide->stop();
        m_slide = nullptr;
    }
    const double distance = slideDistance(m_state) * (m_state.railEdge() == RailEdge::left ? -1 : 1);
    const double from = in ? distance : double(m_expandedRail->x());
    const double to = in ? 0 : distance;
    if (RailMotion::reduceMotion(m_state)) {
        m_expandedRail->setGeometry(rect());
        m_expandedRail->setVisible(in);
        return;
    }
    // A visual transition only; the shell keeps a collapsing panel wide
    // until it has ended.
    auto *slide = new QVariantAnimation(this);
    slide->setDuration(expandDurationMilliseconds(m_state.railEdge()));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(from);
    slide->setEndValue(to);
    m_expandedRail->setGeometry(rect().translated(int(from), 0));
    m_expandedRail->show();
    connect(slide, &QVariantAnimation::valueChanged, m_expandedRail,
            [this](const QVariant &value) { m_expandedRail->move(int(value.toDouble()), 0); });
    connect(slide, &QVariantAnimation::finished, this, [this, in] {
        m_expandedRail->setGeometry(rect());
        if (!in || m_form != Form::expandedRail)
            m_expandedRail->hide();
    });
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void RailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!(m_form == Form::expandedRail && m_slide))
        formWidget(m_form)->setGeometry(rect());
}

void RailView::setFinderFileTarget(bool target)
{
    if (target == m_isFinderFileTarget)
        return;
    m_isFinderFileTarget = target;
    // Opens (and so expands) the tray under the pointer while the user is
    // still dragging; nothing happens when the File Tray is hidden.
    if (target)
        m_state.openModule(RailModule::fileTray);
}

void RailView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!FileDrag::carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setFinderFileTarget(true);
}

void RailView::dragMoveEvent(QDragMoveEvent *event)
{
    if (FileDrag::carriesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void RailView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setFinderFileTarget(false);
    QWidget::dragLeaveEvent(event);
}

void RailView::dropEvent(QDropEvent *event)
{
    setFinderFileTarget(false);
    if (m_state.receiveFileTrayDrop(FileDrag::fileUrls(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}
