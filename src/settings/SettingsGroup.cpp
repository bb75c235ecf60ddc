/*
 * Puts a localised title above the given content, the title text being both lookup key and
 * fallback, with no margins, so it fills its place.
 */
#include "SettingsGroup.h"

#include "kit/KitText.h"
#include "core/L10n.h"

#include <QVBoxLayout>

SettingsGroup::SettingsGroup(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_title(new KitText(L10n::text(title, title), 15, QFont::Bold, TovikStyle::PaletteColor::text))
    , m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addWidget(content);
}
