#include "cards/focus/FocusTimerRing.h"

#include "kit/KitPalette.h"
#include "cards/focus/FocusTimeButton.h"
#include "core/L10n.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFont modeTitleFont()
{
    return RailPainting::font(13, QFont::Black);
}

constexpr int centreWidth = 156;
constexpr int centreSpacing = 8;

} // namespace

FocusTimerRing::FocusTimerRing(QWidget *parent)
    : QWidget(parent)
    , m_time(new FocusTimeButton(this))
    , m_field(new QLineEdit(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(side, side);

    m_field->setFrame(false);
    m_field->setFont(FocusTimeButton::figureFont());
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setFixedWidth(FocusTimeButton::width);
    m_field->setPlaceholderText(L10n::text(QStringLiteral("25:00"), QStringLiteral("25:00")));
    m_field->setAttribute(Qt::WA_TranslucentBackground);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_field->hide();
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (commitDuration)
            commitDuration();
    });
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (durationTextEdited)
            durationTextEdited(text);
    });
    connect(m_time, &QAbstractButton::clicked, this, [this] {
        if (beginEditingDuration)
            beginEditingDuration();
    });

    // Time (or field) and the mode title, as one column in the middle.
    const int figureHeight = m_time->sizeHint().height();
    const int titleHeight = int(QFontMetricsF(modeTitleFont()).height() + 0.5);
    const int columnHeight = figureHeight + centreSpacing + titleHeight;
    const int top = (side - columnHeight) / 2;
    const int left = (side - FocusTimeButton::width) / 2;
    m_time->setGeometry(left, top, FocusTimeButton::width, figureHeight);
    m_field->setGeometry(left, top, FocusTimeButton::width, figureHeight);
    setCanEditDuration(true);
}

void FocusTimerRing::setDisplayTime(const QString &text)
{
    if (m_time->text() != text)
        m_time->setText(text);
}

void FocusTimerRing::setDurationText(const QString &text)
{
    if (m_field->text() != text)
        m_field->setText(text);
}

void FocusTimerRing::setEditingDuration(bool editing)
{
    const bool began = editing && !m_editing;
    m_editing = editing;
    m_field->setVisible(editing);
    m_time->setVisible(!editing);
    // The field takes the keyboard as editing begins; nothing happens to
    // the focus when it ends.
    if (began) {
        window()->activateWindow();
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

void FocusTimerRing::setCanEditDuration(bool canEdit)
{
    m_time->setEnabled(canEdit);
    m_time->setToolTip(canEdit ? L10n::text(QStringLiteral("Edit duration"), QStringLiteral("Edit duration"))
                               : L10n::text(QStringLiteral("Duration locked while this session is active"),
                                            QStringLiteral("Duration locked while this session is active")));
}

void FocusTimerRing::setProgress(double progress)
{
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
}

void FocusTimerRing::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

void FocusTimerRing::setModeTitle(const QString &title)
{
    if (title == m_modeTitle)
        return;
    m_modeTitle = title;
    update();
}

bool FocusTimerRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (cancelDuration)
            cancelDuration();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusTimerRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor fieldText = TovikStyle::text().resolved(scheme);
    if (m_field->palette().color(QPalette::Text) != fieldText) {
        QPalette palette = m_field->palette();
        palette.setColor(QPalette::Text, fieldText);
        palette.setColor(QPalette::PlaceholderText, RailPainting::withOpacity(fieldText, 0.35));
        m_field->setPalette(palette);
    }
    const QPointF centre(side / 2.0, side / 2.0);
    const QRectF dial(centre.x() - dialDiameter / 2, centre.y() - dialDiameter / 2, dialDiameter, dialDiameter);

    QPainterPath dialPath;
    dialPath.addEllipse(dial);
    {
        // A soft shadow in the tint, a little below the dial, fading out
        // before the edge of the ring's frame so nothing cuts it off.
        const QPointF shadowCentre = centre + QPointF(0, 8);
        const double reach = side / 2.0 - 8;
        QRadialGradient shadow(shadowCentre, reach);
        shadow.setColorAt((dialDiameter / 2 - 14) / reach, RailPainting::withOpacity(m_tint, 0.07));
        shadow.setColorAt(1, RailPainting::withOpacity(m_tint, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawEllipse(shadowCentre, reach, reach);
        painter.setBrush(Qt::NoBrush);
    }
    painter.fillPath(dialPath, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.46));

    // A stroked circle inset by d lies with its stroke's middle on a circle
    // inset by d + half the line.
    auto ring = [&](double inset) {
        const double d = inset + lineWidth / 2;
        return dial.adjusted(d, d, -d, -d);
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(RailPainting::withOpacity(Qt::white, 0.5), lineWidth));
    painter.drawEllipse(ring(7));
    painter.setPen(QPen(RailPainting::withOpacity(TovikStyle::line().resolved(scheme), 0.34), lineWidth));
    painter.drawEllipse(ring(24));
    if (m_progress > 0) {
        QPen arc(m_tint, lineWidth);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // From twelve o'clock, clockwise (negative spans run clockwise).
        painter.drawArc(ring(24), 90 * 16, -int(std::lround(m_progress * 360 * 16)));
    }

    const QRect figure = m_time->geometry();
    const QRectF title(centre.x() - centreWidth / 2.0, figure.bottom() + 1 + centreSpacing, centreWidth,
                       QFontMetricsF(modeTitleFont()).height());
    painter.setFont(modeTitleFont());
    painter.setPen(KitPalette::readable(m_tint, KitPalette::ground(this)));
    RailPainting::drawLine(painter, title,
                           QFontMetricsF(modeTitleFont()).elidedText(m_modeTitle, Qt::ElideRight, centreWidth),
                           Qt::AlignCenter);
}
