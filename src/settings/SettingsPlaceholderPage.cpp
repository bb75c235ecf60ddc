/*
 * Builds its whole content once in the constructor, a status row in a card in a group titled by
 * the caller, and keeps no pointer for changing it later.
 */
#include "SettingsPlaceholderPage.h"

#include "SettingsGroup.h"
#include "SettingsSectionCard.h"
#include "SettingsStatusRow.h"
#include "theme/TovikStyle.h"

#include <QVBoxLayout>

SettingsPlaceholderPage::SettingsPlaceholderPage(const QString &groupTitle, QWidget *parent) : QWidget(parent)
{
    auto *card = new SettingsSectionCard;
    card->rows()->addWidget(new SettingsStatusRow(QStringLiteral("Nothing here yet"),
                                                  QStringLiteral("These settings arrive in a later version of Amvo."),
                                                  QStringLiteral("info.circle"), TovikThemes::accent()));
    auto *layout = new QVBoxLayout(this);
    // Without margins the group starts at the page's very edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsGroup(groupTitle, card));
}
