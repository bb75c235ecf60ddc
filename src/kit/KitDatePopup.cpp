#include "KitDatePopup.h"

#include "CastShadow.h"
#include "KitCalendar.h"
#include "KitPalette.h"

#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Seven columns of days and the bar above them, whatever the locale names
// its months and days: the stock calendar grows with its longest name.
constexpr QSize calendarSize(7 * 34, 214);

} // namespace

KitDatePopup::KitDatePopup(QWidget *field)
    : QWidget(field ? field->window() : nullptr)
    , m_field(field)
    , m_calendar(new KitCalendar(field))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("kit.datePopup"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    m_calendar->setFixedSize(calendarSize);
    layout->addWidget(m_calendar);
    setFixedSize(calendarSize.grownBy(QMargins(padding, padding, padding, padding)));
    hide();
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        hide();
        Q_EMIT picked(date);
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
        hide();
        Q_EMIT picked(date);
    });
    new CastShadow(this, [this] {
        const bool dark = m_field && KitPalette::scheme(m_field) == TovikColorScheme::dark;
        return CastShadow::Look{RailPainting::roundedRect(QRectF(rect()), cornerRadius),
                                QColor(0, 0, 0, dark ? 140 : 60), 14, QPointF(0, 4)};
    });
}

QRect KitDatePopup::placement(const QRect &field, const QSize &size, const QRect &bounds, bool rightToLeft)
{
    QRect place(QPoint(), size);
    if (rightToLeft)
        place.moveLeft(field.left());
    else
        place.moveRight(field.right());
    place.moveTop(field.bottom() + 1 + gap);
    if (place.bottom() > bounds.bottom() && field.top() - gap - size.height() >= bounds.top())
        place.moveBottom(field.top() - 1 - gap);
    // Kept within the bounds; the leading and upper edges win where the
    // pop-up is larger than they are.
    place.moveRight(std::min(place.right(), bounds.right()));
    place.moveLeft(std::max(place.left(), bounds.left()));
    place.moveBottom(std::min(place.bottom(), bounds.bottom()));
    place.moveTop(std::max(place.top(), bounds.top()));
    return place;
}

void KitDatePopup::open()
{
    if (!m_field)
        return;
    QWidget *window = m_field->window();
    if (parentWidget() != window)
        setParent(window);
    if (auto *edit = qobject_cast<QDateEdit *>(m_field.data())) {
        m_calendar->setSelectedDate(edit->date());
        m_calendar->setCurrentPage(edit->date().year(), edit->date().month());
    }
    m_calendar->follow(m_field);
    QRect bounds = window->rect();
    for (const QWidget *each = m_field->parentWidget(); each && each != window; each = each->parentWidget()) {
        const QRect declared = each->property(boundsProperty).toRect();
        if (!declared.isEmpty()) {
            bounds = declared.translated(each->mapTo(window, QPoint(0, 0)));
            break;
        }
    }
    const QRect field(m_field->mapTo(window, QPoint(0, 0)), m_field->size());
    setGeometry(placement(field, size(), bounds, QApplication::layoutDirection() == Qt::RightToLeft));
    raise();
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
    qApp->installEventFilter(this);
}

bool KitDatePopup::holds(const QObject *object) const
{
    for (; object; object = object->parent()) {
        if (object == this)
            return true;
    }
    return false;
}

bool KitDatePopup::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press anywhere else closes the pop-up; the month menu and the
        // year box are its own.
        if (!holds(watched))
            hide();
        break;
    case QEvent::WindowDeactivate:
        if (watched == window())
            hide();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void KitDatePopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        if (m_field)
            m_field->setFocus(Qt::PopupFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

void KitDatePopup::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void KitDatePopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = m_field ? KitPalette::scheme(m_field) : TovikColorScheme::light;
    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius);
    painter.fillPath(shape, KitPalette::controls(scheme).color(QPalette::Base));
    painter.strokePath(shape, QPen(KitPalette::resolved(TovikStyle::hairline(), this), 1));
}
