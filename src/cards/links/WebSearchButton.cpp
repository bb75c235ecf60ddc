#include "cards/links/WebSearchButton.h"

#include "core/L10n.h"
#include "kit/KitPalette.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "kit/TovikButtonPainter.h"
#include "theme/ColorContrast.h"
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
    return RailModulePresentation::tint(RailModule::links);
}

QColor WebSearchButton::foreground()
{
    if (TovikThemes::current() != TovikTheme::heroLight)
        return Qt::black;
    return TovikStyle::heroColorLuminance() < 0.56 ? QColor(Qt::white) : QColor::fromRgbF(0.07f, 0.08f, 0.095f);
}

void WebSearchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the fill dims while there is nothing to search: a dimmed label
    // on the dimmed fill would no longer read, least of all in the dark look.
    const QColor fill = RailPainting::withOpacity(tint(), 0.94 * (isEnabled() ? 1.0 : disabledOpacity));
    const QColor label = KitPalette::readable(foreground(), ColorContrast::over(fill, KitPalette::ground(this)));
    TovikButtonPainter::paint(painter, QRectF(rect()), text(), RailPainting::font(13, QFont::Bold), label, fill,
                              QColor(), 0, 10, 1, QStringLiteral("magnifyingglass"));
}
