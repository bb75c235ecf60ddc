#include "EdgeHandleButton.h"

#include "EdgeHandle.h"
#include "state/AppState.h"
#include "core/L10n.h"

EdgeHandleButton::EdgeHandleButton(AppState &state, QWidget *parent)
    : QAbstractButton(parent)
    , m_handle(new EdgeHandle(state, this))
{
    setToolTip(L10n::text(QStringLiteral("Open Amvo"), QStringLiteral("Open Amvo")));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // The handle is the label; the clicks it ignores reach the button.
    connect(this, &QAbstractButton::clicked, this, [&state] { state.expandPanel(); });
}

QSize EdgeHandleButton::sizeHint() const
{
    return m_handle->sizeHint();
}

void EdgeHandleButton::paintEvent(QPaintEvent *)
{
    // Plain style: the label draws everything.
}

void EdgeHandleButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_handle->setGeometry(rect());
}
