#include "CastShadow.h"

#include "RailPainting.h"

#include <QDataStream>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>

CastShadow::CastShadow(QWidget *caster, std::function<Look()> look)
    : QWidget(caster->parentWidget())
    , m_caster(caster)
    , m_look(std::move(look))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    caster->installEventFilter(this);
    // Going with the caster: a shadow without one has nothing to fall from.
    connect(caster, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
    follow();
}

double CastShadow::casterOpacity() const
{
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(m_caster->graphicsEffect());
    return effect && effect->isEnabled() ? effect->opacity() : 1.0;
}

QByteArray CastShadow::lookKey(const Look &look) const
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << look.shape << look.color << look.radius << look.offset << casterOpacity() << m_caster->size();
    return key;
}

void CastShadow::follow()
{
    if (!m_caster)
        return;
    QWidget *parent = m_caster->parentWidget();
    if (parentWidget() != parent) {
        setParent(parent);
        m_drawn.clear();
    }
    if (!parent) {
        hide();
        return;
    }
    const Look look = m_look();
    const QRectF area = RailPainting::shadowArea(look.shape, look.radius, look.offset, devicePixelRatioF());
    // The parent cuts whatever reaches past it anyway.
    const QRect reach = area.toAlignedRect().united(m_caster->rect()).translated(m_caster->pos()) & parent->rect();
    if (geometry() != reach)
        setGeometry(reach);
    // Right under the caster, and moved only when something came between:
    // a move of the caster with every frame of a slide costs no restack.
    QList<QWidget *> siblings;
    for (QObject *child : parent->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            siblings.append(widget);
    }
    if (siblings.indexOf(this) != siblings.indexOf(m_caster) - 1)
        stackUnder(m_caster);
    setVisible(!m_caster->isHidden());
}

bool CastShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_caster && watched == m_caster) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        case QEvent::Paint:
            // A fade, a new scheme or a new tint shows first on the caster.
            if (isVisible() && lookKey(m_look()) != m_drawn)
                update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CastShadow::paintEvent(QPaintEvent *)
{
    if (!m_caster)
        return;
    const Look look = m_look();
    m_drawn = lookKey(look);
    QPainter painter(this);
    painter.setOpacity(casterOpacity());
    painter.translate(m_caster->pos() - pos());
    RailPainting::drawShadow(painter, look.shape, look.color, look.radius, look.offset);
}
