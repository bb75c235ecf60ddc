/*
 * A button that opens nothing itself: it sets its text, tooltip and sizing, and paints through the
 * shared button painter. Both its colours are looked up from the current theme at each paint, so a
 * repaint is enough to follow a theme change.
 */
#include "WebSearchButton.h"

#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "kit/TovikButtonPainter.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <QPainter>

WebSearchButton::WebSearchButton(QWidget *parent) : QAbstractButton(parent)
{
    setText(L10n::text(QStringLiteral("search"), QStringLiteral("search")));
    setToolTip(L10n::text(QStringLiteral("Search the web"), QStringLiteral("Search the web")));
    setMinimumHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Clicking or tabbing leaves the keyboard focus where it is.
    setFocusPolicy(Qt::NoFocus);
}

QColor WebSearchButton::tint()
{
    switch (TovikThemes::current()) {
    case TovikTheme::activeDark: return QColor::fromRgbF(0.31f, 0.9f, 0.365f);
    case TovikTheme::heroLight: return TovikStyle::heroColor();
    case TovikTheme::default_:
    case TovikTheme::flatOlive: break;
    }
    // Reached by the themes that break out of the switch, which have no colour of their own here.
    return RailModulePresentation::tint(RailModule::links);
}

QColor WebSearchButton::foreground()
{
    if (TovikThemes::current() != TovikTheme::heroLight)
        return Qt::black;
    // The hero colour varies, so its luminance decides: 0.55 gets white text, 0.56 the near-black.
    return TovikStyle::heroColorLuminance() < 0.56 ? QColor(Qt::white) : QColor::fromRgbF(0.07f, 0.08f, 0.095f);
}

void WebSearchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    TovikButtonPainter::paint(painter, QRectF(rect()), text(), RailPainting::font(13, QFont::Bold), foreground(),
                              RailPainting::withOpacity(tint(), 0.94), QColor(), 0, 10, 1,
                              QStringLiteral("magnifyingglass"));
}
