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

QRect KitDatePopup::placement(const QRect &field, const QSize &size, const QRect &bounds, const QRect &window,
                              bool rightToLeft)
{
    QRect below(QPoint(), size);
    if (rightToLeft)
        below.moveLeft(field.left());
    else
        below.moveRight(field.right());
    below.moveTop(field.bottom() + 1 + gap);
    QRect above = below;
    above.moveBottom(field.top() - 1 - gap);
    // Under the field wherever it fits, on the card or else in the window
    // (over the card's title it would hide what the date is for); above it
    // only where the room below is short in both.
    const auto fits = [](const QRect &place, const QRect &within) {
        return place.top() >= within.top() && place.bottom() <= within.bottom();
    };
    QRect place = below;
    QRect within = window;
    if (fits(below, bounds)) {
        within = bounds;
    } else if (!fits(below, window)) {
        if (fits(above, bounds)) {
            place = above;
            within = bounds;
        } else if (fits(above, window)) {
            place = above;
        }
    }
    // Sideways within the card where it is wide enough, or else the window;
    // the leading and upper edges win where the pop-up is larger still.
    if (size.width() > within.width())
        within = QRect(window.left(), within.top(), window.width(), within.height());
    place.moveRight(std::min(place.right(), within.right()));
    place.moveLeft(std::max(place.left(), within.left()));
    place.moveBottom(std::min(place.bottom(), within.bottom()));
    place.moveTop(std::max(place.top(), within.top()));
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
    setGeometry(placement(field, size(), bounds, window->rect(), QApplication::layoutDirection() == Qt::RightToLeft));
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
