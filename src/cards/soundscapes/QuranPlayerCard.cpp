#include "cards/soundscapes/QuranPlayerCard.h"

#include "kit/KitButton.h"
#include "kit/KitPalette.h"
#include "kit/KitText.h"
#include "cards/soundscapes/QuranPlayerModel.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "kit/TovikPrimaryButtonStyle.h"
#include "services/QuranAudioManager.h"
#include "services/SoundscapeAudioManager.h"
#include "state/AppState.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"
#include "rail/DeferredRemoval.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QColor tint()
{
    return RailModulePresentation::tint(RailModule::nowPlaying);
}

QString localized(const QString &english)
{
    return L10n::text(english, english);
}

// The symbol tile beside the station names.
class IconTile : public QWidget
{
public:
    explicit IconTile(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedSize(54, 54);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(RailPainting::roundedRect(QRectF(rect()), 18), RailPainting::withOpacity(tint(), 0.18));
        RailPainting::drawSymbol(painter, QStringLiteral("waveform"), QRectF(rect()), 20, tint());
    }
};

} // namespace

QuranPlayerCard::QuranPlayerCard(AppState &state, QuranAudioManager &radio, SoundscapeAudioManager &ambient,
                                 QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_radio(radio)
    , m_ambient(ambient)
    , m_titleArabic(new KitText(RailPainting::font(16, QFont::Black), KitPalette::role(&TovikStyle::text), 1))
    , m_titleEnglish(new KitText(RailPainting::font(13, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText), 1))
    , m_picker(new QVBoxLayout)
    , m_hint(new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText), 0))
    , m_primary(nullptr)
    , m_status(new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText), 2))
    , m_attribution(new KitText(RailPainting::font(10, QFont::DemiBold),
                                 KitPalette::role(&TovikStyle::secondaryText, 0.82), 0))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("radio.card"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    auto *titles = new QHBoxLayout;
    titles->setSpacing(12);
    titles->addWidget(new IconTile, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    m_titleArabic->setObjectName(QStringLiteral("radio.titleArabic"));
    m_titleEnglish->setObjectName(QStringLiteral("radio.titleEnglish"));
    auto *live = new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText, 0.9), 1);
    live->setText(localized(QStringLiteral("Live Qur'an Radio")));
    names->addWidget(m_titleArabic);
    names->addWidget(m_titleEnglish);
    names->addWidget(live);
    titles->addLayout(names, 1);
    column->addLayout(titles);

    m_picker->setSpacing(7);
    m_hint->setObjectName(QStringLiteral("radio.hint"));
    m_hint->setContentsMargins(0, 6, 0, 6);
    m_hint->setText(localized(QStringLiteral("Enable Bahrain Radio or add a custom station in Settings.")));
    m_picker->addWidget(m_hint);
    column->addLayout(m_picker);

    m_primary = new KitButton(
        QSize(0, 32), [](QPainter &painter, const QRectF &bounds, const KitButton &self, TovikColorScheme) {
            TovikPrimaryButtonStyle::paint(painter, bounds, QString(), self.isDown() ? 1 : 0);
            const QColor label = TovikPrimaryButtonStyle::labelColor(TovikThemes::current(), TovikStyle::heroColorLuminance());
            const QFont font = TovikPrimaryButtonStyle::font();
            const double textWidth = QFontMetricsF(font).horizontalAdvance(self.text()) + 1;
            const double start = bounds.center().x() - (14 + 6 + textWidth) / 2;
            RailPainting::drawSymbol(painter, self.symbol(), QRectF(start, 0, 14, bounds.height()), 12, label);
            RailPainting::drawText(painter, QRectF(start + 20, 0, textWidth, bounds.height()), self.text(), font, label, 1,
                                   Qt::AlignCenter);
        });
    m_primary->setObjectName(QStringLiteral("radio.primary"));
    connect(m_primary, &QAbstractButton::clicked, this, &QuranPlayerCard::pressPrimary);
    column->addWidget(m_primary);

    m_status->setObjectName(QStringLiteral("radio.status"));
    column->addWidget(m_status);
    m_attribution->setObjectName(QStringLiteral("radio.attribution"));
    column->addWidget(m_attribution);

    connect(&m_radio, &QuranAudioManager::changed, this, &QuranPlayerCard::refresh);
    connect(&m_ambient, &SoundscapeAudioManager::changed, this, &QuranPlayerCard::refresh);
    refresh();
}

void QuranPlayerCard::pressPrimary()
{
    if (m_radio.status().kind != QuranPlayerStatus::Kind::playing)
        m_ambient.stop();
    m_radio.togglePlayPause();
    m_state.refreshNowPlaying();
}

void QuranPlayerCard::rebuildChips()
{
    const QList<QuranRadioStation> stations = m_radio.stations();
    QStringList ids;
    for (const QuranRadioStation &station : stations)
        ids << station.id + u'\n' + station.nameArabic + u'\n' + station.country;
    if (ids == m_chipIDs)
        return;
    m_chipIDs = ids;
    // A chip's own click may be what changed the stations.
    for (KitButton *chip : std::as_const(m_chips))
        DeferredRemoval::remove(chip);
    m_chips.clear();
    for (const QuranRadioStation &station : stations) {
        auto *chip = new KitButton(
            QSize(0, 38), [this, station](QPainter &painter, const QRectF &bounds, const KitButton &, TovikColorScheme scheme) {
                const bool selected = station.id == m_radio.selectedStationID();
                painter.fillPath(RailPainting::roundedRect(bounds, 12),
                                 selected ? RailPainting::withOpacity(tint(), 0.12)
                                          : RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.4));
                const bool rtl = layoutDirection() == Qt::RightToLeft;
                const auto place = [&](QRectF rect) {
                    if (rtl)
                        rect.moveLeft(bounds.left() + bounds.right() - rect.right());
                    return rect;
                };
                RailPainting::drawSymbol(painter,
                                         selected ? QStringLiteral("dot.radiowaves.left.and.right") : QStringLiteral("radio"),
                                         place(QRectF(10, 0, 16, bounds.height())), 12,
                                         selected ? tint() : TovikStyle::secondaryText().resolved(scheme));
                const double left = 10 + 16 + 8;
                const double width = bounds.width() - left - 10;
                const Qt::Alignment leading = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
                const QFont name = RailPainting::font(12, QFont::Bold);
                const QFont country = RailPainting::font(10, QFont::DemiBold);
                const QString shown = QFontMetricsF(name).elidedText(station.nameArabic, Qt::ElideRight, width);
                const double nameHeight = RailPainting::lineHeight(shown, name);
                const double countryHeight = RailPainting::lineHeight(localized(station.country), country);
                const double top = (bounds.height() - nameHeight - 1 - countryHeight) / 2;
                RailPainting::drawText(painter, place(QRectF(left, top, width, nameHeight)), shown, name,
                                       TovikStyle::text().resolved(scheme), 1, leading);
                RailPainting::drawText(painter, place(QRectF(left, top + nameHeight + 1, width, countryHeight)),
                                       localized(station.country), country, TovikStyle::secondaryText().resolved(scheme), 1,
                                       leading);
            });
        chip->setObjectName(QStringLiteral("radio.station.") + station.id);
        connect(chip, &QAbstractButton::clicked, this, [this, station] { m_radio.selectStation(station); });
        m_picker->addWidget(chip);
        chip->show();
        m_chips.append(chip);
    }
}

void QuranPlayerCard::refresh()
{
    m_titleArabic->setText(QuranPlayerModel::titleArabic(m_radio));
    m_titleEnglish->setText(QuranPlayerModel::titleEnglish(m_radio));
    rebuildChips();
    m_hint->setVisible(m_chips.isEmpty());
    for (KitButton *chip : std::as_const(m_chips))
        chip->update();
    m_primary->setText(QuranPlayerModel::primaryButtonTitle(m_radio));
    m_primary->setSymbol(QuranPlayerModel::primaryButtonSymbol(m_radio));
    m_primary->setEnabled(QuranPlayerModel::primaryButtonEnabled(m_radio));
    m_primary->update();
    m_status->setText(QuranPlayerModel::statusText(m_radio));
    switch (QuranPlayerModel::statusColour(m_radio)) {
    case QuranPlayerModel::StatusColour::secondary: m_status->setColor(KitPalette::role(&TovikStyle::secondaryText)); break;
    case QuranPlayerModel::StatusColour::tint:
        m_status->setColor([](TovikColorScheme) { return tint(); });
        break;
    case QuranPlayerModel::StatusColour::orange:
        m_status->setColor([](TovikColorScheme scheme) { return KitPalette::orange(scheme); });
        break;
    }
    m_attribution->setText(QuranPlayerModel::attribution(m_radio));
}

void QuranPlayerCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    LiquidGlassSurface(RailPainting::roundedRect(QRectF(rect()), 24), TovikGlassProfile::card(),
                       RailPainting::colorScheme(this), layoutDirection())
        .paint(painter);
}
