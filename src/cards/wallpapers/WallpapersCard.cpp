#include "cards/wallpapers/WallpapersCard.h"

#include "cards/CardFonts.h"
#include "kit/KitText.h"
#include "cards/wallpapers/WallpaperPreview.h"
#include "core/L10n.h"
#include "platform/UrlOpener.h"
#include "rail/ModuleCard.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "rail/StatusPill.h"
#include "kit/KitButton.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString englishKeyed(const QString &text)
{
    return L10n::text(text, text);
}

} // namespace

WallpapersCard::WallpapersCard(AppState &state, int previewHeight, double previewCornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_preview(new WallpaperPreview(previewHeight, previewCornerRadius))
    , m_previous(new KitButton(KitButton::Kind::secondary, QString(), QString()))
    , m_refresh(new KitButton(KitButton::Kind::secondary, QString(), QString()))
    , m_next(new KitButton(KitButton::Kind::secondary, QString(), QString()))
    , m_folder(new KitButton(KitButton::Kind::secondary, QString(), QString()))
    , m_set(new KitButton(KitButton::Kind::primary, QString(), QString()))
    , m_pill(new StatusPill(QString(), RailModulePresentation::tint(RailModule::wallpapers)))
    , m_title(new KitText(QString(), CardFonts::caption(QFont::Bold), TovikStyle::secondaryText()))
    , m_status(new KitText(QString(), CardFonts::caption(QFont::DemiBold), TovikStyle::secondaryText()))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new ModuleCard(QStringLiteral("Wallpapers"), QStringLiteral("photo.on.rectangle.angled"));
    outer->addWidget(card);
    QVBoxLayout *column = card->contentLayout();
    column->addWidget(m_preview);

    auto *stepping = new QHBoxLayout;
    stepping->setSpacing(8);
    m_previous->setSymbol(QStringLiteral("chevron.left"));
    m_next->setSymbol(QStringLiteral("chevron.right"));
    m_refresh->setSymbol(QStringLiteral("arrow.clockwise"));
    m_refresh->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stepping->addWidget(m_previous);
    stepping->addWidget(m_refresh, 1);
    stepping->addWidget(m_next);
    column->addLayout(stepping);

    auto *applying = new QHBoxLayout;
    applying->setSpacing(8);
    m_folder->setSymbol(QStringLiteral("folder"));
    m_set->setSymbol(QStringLiteral("checkmark.circle.fill"));
    m_refresh->setObjectName(QStringLiteral("wallpapers.refresh"));
    m_folder->setObjectName(QStringLiteral("wallpapers.folder"));
    m_set->setObjectName(QStringLiteral("wallpapers.set"));
    // Each label shrinks this far before it is cut.
    m_refresh->setMinimumScale(0.85);
    m_folder->setMinimumScale(0.78);
    m_set->setMinimumScale(0.82);
    for (KitButton *button : {m_folder, m_set}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumWidth(60);
        applying->addWidget(button, 1);
    }
    column->addLayout(applying);

    auto *attribution = new QHBoxLayout;
    attribution->setSpacing(7);
    // The pill keeps to the leading edge, with or without a title beside it.
    attribution->addWidget(m_pill, 0, Qt::AlignLeading | Qt::AlignVCenter);
    attribution->addWidget(m_title, 1);
    column->addLayout(attribution);
    m_status->setMaxLines(2);
    column->addWidget(m_status);

    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_state.moveWallpaperSelection(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.moveWallpaperSelection(1); });
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { m_state.refreshWallpaper(true); });
    connect(m_folder, &QAbstractButton::clicked, this, [this] { m_state.chooseWallpaperFolder(); });
    connect(m_set, &QAbstractButton::clicked, this, [this] { m_state.applyCurrentWallpaper(); });
    connect(m_preview, &WallpaperPreview::clicked, this, [this] {
        const std::optional<WallpaperCandidate> &candidate = m_state.wallpaperCandidate();
        if (candidate && candidate->sourceURL && m_state.ports().urlOpener)
            m_state.ports().urlOpener->open(*candidate->sourceURL);
    });
    connect(&m_state, &AppState::changed, this, &WallpapersCard::refresh);
    refresh();
}

void WallpapersCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        appear();
}

void WallpapersCard::appear()
{
    if (!m_state.wallpaperCandidate())
        m_state.refreshWallpaper(false);
}

bool WallpapersCard::showsLocalFolder() const
{
    if (const std::optional<WallpaperCandidate> &candidate = m_state.wallpaperCandidate())
        return candidate->source == WallpaperSource::localFolder && !m_state.wallpaperLocalFolderName().isEmpty();
    return !m_state.wallpaperLocalFolderName().isEmpty();
}

void WallpapersCard::refresh()
{
    const std::optional<WallpaperCandidate> &candidate = m_state.wallpaperCandidate();
    m_preview->setPicture(candidate ? std::optional(candidate->previewURL) : std::nullopt);
    m_preview->setListLoading(m_state.isLoadingWallpaper());
    m_preview->setCursor(candidate && candidate->sourceURL ? Qt::PointingHandCursor : Qt::ArrowCursor);

    // The chevrons point the way the layout reads.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_previous->setSymbol(rtl ? QStringLiteral("chevron.right") : QStringLiteral("chevron.left"));
    m_next->setSymbol(rtl ? QStringLiteral("chevron.left") : QStringLiteral("chevron.right"));
    const bool canStep = m_state.wallpaperItems().size() >= 2;
    m_previous->setEnabled(canStep);
    m_next->setEnabled(canStep);
    m_refresh->setText(m_state.isLoadingWallpaper() ? englishKeyed(QStringLiteral("Loading"))
                                                    : englishKeyed(QStringLiteral("Refresh")));
    m_refresh->setEnabled(!m_state.isLoadingWallpaper());

    // The folder's name only while the pictures really come from it.
    const bool local = showsLocalFolder();
    m_folder->setText(local ? m_state.wallpaperLocalFolderName() : englishKeyed(QStringLiteral("Choose Folder")));
    m_set->setText(m_state.isApplyingWallpaper() ? englishKeyed(QStringLiteral("Setting"))
                                                 : englishKeyed(QStringLiteral("Set Wallpaper")));
    m_set->setEnabled(candidate.has_value() && !m_state.isApplyingWallpaper());

    m_pill->setText(local ? englishKeyed(QStringLiteral("LOCAL FOLDER")) : englishKeyed(QStringLiteral("WEB LIBRARY")));
    m_pill->setTint(RailModulePresentation::tint(RailModule::wallpapers));
    m_title->setText(candidate ? candidate->title : QString());
    m_title->setVisible(candidate.has_value());

    m_status->setText(m_state.wallpaperStatusMessage());
    m_status->setToolTip(m_state.wallpaperStatusDetail());
    m_status->setColor(TovikAdaptiveColor(TovikStyle::statusTint(m_state.wallpaperStatusTint(), TovikColorScheme::light),
                                          TovikStyle::statusTint(m_state.wallpaperStatusTint(), TovikColorScheme::dark)));
    m_status->setVisible(!m_state.wallpaperStatusMessage().isEmpty());
}
