#include "KitDateField.h"

#include "KitDatePopup.h"
#include "KitField.h"
#include "KitMetrics.h"
#include "KitPalette.h"
#include "KitWheel.h"
#include "RailPainting.h"

#include "core/LocaleDates.h"
#include "core/LocaleNumbers.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using KitField::chevronGap;
using KitField::chevronSide;

KitDateField::KitDateField(QWidget *parent) : QDateEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(KitField::font());
    // Numbers of a date or a time keep their order whatever the language,
    // and so the chevron stays after them.
    setLayoutDirection(Qt::LeftToRight);
    // It reads as the rows beside it: the locale's own pattern.
    setDisplayFormat(LocaleDates::dateFieldFormat(locale()));
    // The kit's own pop-up and chevron stand for the stock ones, which keep
    // the platform's button and grow with the locale's longest names.
    setCalendarPopup(false);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Chosen by a click or Tab; the wheel alone passes it by (KitWheel).
    setFocusPolicy(Qt::StrongFocus);
}

KitDateField::~KitDateField()
{
    // It lies in the window, not in the field.
    delete m_popup.data();
}

KitDatePopup *KitDateField::popup()
{
    if (!m_popup) {
        m_popup = new KitDatePopup(this);
        connect(m_popup, &KitDatePopup::picked, this, [this](QDate date) {
            setDate(date);
            setFocus(Qt::PopupFocusReason);
        });
    }
    return m_popup;
}

void KitDateField::openPopup()
{
    if (isEnabled())
        popup()->open();
}

QSize KitDateField::sizeHint() const
{
    const QMarginsF padding = KitField::padding();
    const int height = int(std::ceil(KitMetrics::lineHeight(font()) + padding.top() + padding.bottom()));
    const double text = QFontMetricsF(font()).horizontalAdvance(lineEdit()->text() + QLatin1Char(' '));
    return QSize(int(std::ceil(padding.left() + text + chevronGap + chevronSide + padding.right())) + 4, height);
}

QSize KitDateField::minimumSizeHint() const
{
    return sizeHint();
}

bool KitDateField::chevronOnLeft() const
{
    // The field itself always runs left to right; the window it lies in
    // says which end its chevron takes, as the drop-downs beside it do.
    const QWidget *around = parentWidget();
    return (around ? around->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
}

QRectF KitDateField::chevronBox() const
{
    if (chevronOnLeft())
        return QRectF(KitField::padding().right(), 0, chevronSide, height());
    return QRectF(width() - KitField::padding().right() - chevronSide, 0, chevronSide, height());
}

void KitDateField::placeEditor()
{
    // The text starts where every field's text starts; the chevron keeps
    // its own end, where a press opens the calendar. Mirrored, the text
    // keeps to the right as in the drop-downs.
    const int chevronEnd = int(std::ceil(KitField::padding().right() + chevronSide + chevronGap));
    const int room = std::max(0, width() - chevronEnd);
    if (chevronOnLeft()) {
        lineEdit()->setGeometry(chevronEnd, 0, room, height());
        const QMargins margins(0, 0, int(KitField::padding().left()), 0);
        if (lineEdit()->textMargins() != margins)
            lineEdit()->setTextMargins(margins);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return;
    }
    lineEdit()->setGeometry(0, 0, room, height());
    KitField::insetText(lineEdit());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void KitDateField::resizeEvent(QResizeEvent *event)
{
    QDateEdit::resizeEvent(event);
    placeEditor();
}

void KitDateField::showEvent(QShowEvent *event)
{
    QDateEdit::showEvent(event);
    placeEditor();
}

void KitDateField::changeEvent(QEvent *event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::ParentChange)
        placeEditor();
}

void KitDateField::mousePressEvent(QMouseEvent *event)
{
    const QRectF chevron = chevronBox().adjusted(-chevronGap, 0, chevronGap, 0);
    const double x = event->position().x();
    if (event->button() == Qt::LeftButton && (chevronOnLeft() ? x <= chevron.right() : x >= chevron.left())) {
        openPopup();
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void KitDateField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        openPopup();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void KitDateField::wheelEvent(QWheelEvent *event)
{
    if (!KitWheel::leaveToPage(this, event))
        QDateEdit::wheelEvent(event);
}

void KitDateField::paintEvent(QPaintEvent *event)
{
    KitField::syncColours(this);
    KitField::syncColours(lineEdit());
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TovikColorScheme scheme = KitPalette::scheme(this);
        const bool open = m_popup && m_popup->isVisible();
        KitField::paintGround(painter, QRectF(rect()), scheme, hasFocus() || open, isEnabled());
        if (!isEnabled())
            painter.setOpacity(0.55);
        RailPainting::drawSymbol(painter, QStringLiteral("chevron.down"), chevronBox(), 10,
                                 TovikStyle::secondaryText().resolved(scheme));
    }
    QDateEdit::paintEvent(event);
}

QString KitDateField::textFromDateTime(const QDateTime &dateTime) const
{
    // Qt writes the locale's own digits; the field's parser reads Latin
    // digits as well, so only the shown text changes.
    return LocaleNumbers::latinDigits(QDateEdit::textFromDateTime(dateTime));
}
