#include "RailView.h"

#include "DockRail.h"
#include "FileDrag.h"
#include "TopDockRail.h"
#include "core/AppState.h"
#include "core/RailLayout.h"
#include "platform/Preferences.h"
#include "platform/SystemAppearance.h"
#include "theme/TovikStyle.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

RailView::RailView(AppState &state, const SystemAppearance *appearance, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_appearance(appearance)
    , m_dockRail(new DockRail(state, this))
    , m_topDockRail(new TopDockRail(state, this))
    , m_expandedRail(new QWidget(this))
    , m_topExpandedRail(new QWidget(this))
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
                update();
        });
    }
    if (m_appearance)
        connect(m_appearance, &SystemAppearance::changed, this, qOverload<>(&QWidget::update));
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

TovikColorScheme RailView::colorSchemeFor(const QWidget *widget)
{
    for (const QWidget *each = widget; each; each = each->parentWidget()) {
        if (const auto *view = qobject_cast<const RailView *>(each))
            return view->colorScheme();
    }
    return TovikColorSchemes::effective(nullptr);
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

QWidget *RailView::formWidget(Form form) const
{
    switch (form) {
    case Form::dockRail: return m_dockRail;
    case Form::topDockRail: return m_topDockRail;
    case Form::expandedRail: return m_expandedRail;
    case Form::topExpandedRail: return m_topExpandedRail;
    }
    return m_dockRail;
}

void RailView::refresh()
{
    m_form = form(m_state.railEdge(), m_state.isExpanded());
    for (Form each : {Form::dockRail, Form::topDockRail, Form::expandedRail, Form::topExpandedRail}) {
        QWidget *widget = formWidget(each);
        if (each == m_form) {
            widget->setGeometry(rect());
            widget->show();
            // The expanded side rail is drawn in front of the other forms.
            if (each == Form::expandedRail)
                widget->raise();
        } else {
            widget->hide();
        }
    }
}

void RailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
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
    if (m_state.receiveFileTrayDrop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}
