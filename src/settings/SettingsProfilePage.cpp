/*
 * Builds two cards once, from top to bottom: a header with the logo and the application's name,
 * then an About group with three texts. The constructor does all the work and the class holds no
 * pointers to its labels. Two of them carry object names by which they can be looked up.
 */
#include "SettingsProfilePage.h"

#include "SettingsGroup.h"
#include "SettingsInfoCard.h"
#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "TovikSettingsLogo.h"
#include "core/TovikVersion.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingsProfilePage::SettingsProfilePage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(26);

    auto *header = new SettingsInfoCard;
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(16);
    auto *logo = new TovikSettingsLogo;
    // The tile is 62 points; its shadow may spill into the card's padding.
    const QMargins overhang = TovikSettingsLogo::overhang();
    // Negative margins pull the logo outwards so that its tile, not the edge of its shadow, sits
    // near the card's padding line. The caps limit the pull: a left overhang of 20 would give -14
    // and leave 6 inside, while one of 8 would give -8. The right side stays 0 because the name
    // follows there.
    headerRow->setContentsMargins(-std::min(overhang.left(), 14), -std::min(overhang.top(), 10),
                                  0, -std::min(overhang.bottom(), 10));
    headerRow->addWidget(logo);
    auto *name = new KitText(TovikVersion::appDisplayName(), 18, QFont::Bold, TovikStyle::PaletteColor::text);
    name->setObjectName(QStringLiteral("profile.name"));
    headerRow->addWidget(name, 1);
    header->addRow(headerRow);
    layout->addWidget(header);

    auto *about = new SettingsInfoCard;
    // The three texts share one widget, so they form a single card row with their own spacing of
    // 14 and 8 extra pixels above and below.
    auto *column = new QWidget;
    auto *texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 8, 0, 8);
    texts->setSpacing(14);
    texts->addWidget(new KitText(SettingsStyle::literal("A little space. A better workflow."), 15, QFont::Bold,
                                       TovikStyle::PaletteColor::text, 0));
    auto *description = new KitText(
        SettingsStyle::literal("Amvo is a lightweight Linux desktop companion designed to keep your essentials just a "
                               "gesture away. From daily tasks and reminders to music, notes, and productivity tools — "
                               "everything stays within reach, without getting in your way."),
        13, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0);
    description->setObjectName(QStringLiteral("profile.description"));
    texts->addWidget(description);
    texts->addWidget(new KitText(SettingsStyle::literal("Thoughtfully designed to keep things simple."), 14,
                                       QFont::Bold, TovikStyle::PaletteColor::text, 0));
    about->addRow(column);
    layout->addWidget(new SettingsGroup(QStringLiteral("About"), about));
}
