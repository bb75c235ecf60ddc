#include "cards/soundscapes/SoundscapeNowPlayingSummary.h"

#include "kit/KitButton.h"
#include "kit/KitText.h"
#include "cards/soundscapes/SoundscapeSummaryModel.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "services/QuranAudioManager.h"
#include "services/SoundscapeAudioManager.h"
#include "state/AppState.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// One height for a line of the box whatever it says: a station's Arabic
// name reaches further above and below its line than a Latin title, and
// the sections under the box must not move when the radio starts.
int steadyLineHeight(const QFont &font)
{
    const QString latin = QStringLiteral("\u00C1gjy");
    // Alef with hamza below, and with madda above, as in the station names.
    const QString arabic = QStringLiteral("\u0625\u0630\u0627\u0639\u0629 \u0627\u0644\u0642\u0631\u0622\u0646");
    return int(std::ceil(std::max(RailPainting::lineHeight(latin, font), RailPainting::lineHeight(arabic, font))));
}

} // namespace

SoundscapeNowPlayingSummary::SoundscapeNowPlayingSummary(AppState &state, QuranAudioManager &radio,
                                                         SoundscapeAudioManager &ambient, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_radio(radio)
    , m_ambient(ambient)
    , m_title(new KitText(RailPainting::font(13, QFont::Bold), KitPalette::role(&TovikStyle::text), 1))
    , m_subtitle(new KitText(RailPainting::font(11, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText), 1))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("soundscapes.summary"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    m_button = new KitButton(
        QSize(30, 30),
        [this](QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme) {
            const QColor colour = SoundscapeSummaryModel::buttonIsTinted(m_radio, m_ambient)
                                      ? RailModulePresentation::tint(RailModule::nowPlaying)
                                      : TovikStyle::secondaryText().resolved(scheme);
            RailPainting::drawSymbol(painter, button.symbol(), bounds, 24, colour);
        });
    m_button->setObjectName(QStringLiteral("soundscapes.summaryButton"));
    connect(m_button, &QAbstractButton::clicked, this, &SoundscapeNowPlayingSummary::press);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    m_title->setFixedHeight(steadyLineHeight(m_title->textFont()));
    m_subtitle->setFixedHeight(steadyLineHeight(m_subtitle->textFont()));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    connect(&m_radio, &QuranAudioManager::changed, this, &SoundscapeNowPlayingSummary::refresh);
    connect(&m_ambient, &SoundscapeAudioManager::changed, this, &SoundscapeNowPlayingSummary::refresh);
    refresh();
}

void SoundscapeNowPlayingSummary::press()
{
    using SoundscapeSummaryModel::Action;
    switch (SoundscapeSummaryModel::buttonAction(m_radio, m_ambient)) {
    case Action::toggleRadio: m_radio.togglePlayPause(); break;
    case Action::pauseAmbient: m_ambient.pause(); break;
    case Action::resumeAmbient: m_ambient.resume(); break;
    case Action::openModule: m_state.openModule(RailModule::nowPlaying); break;
    }
    m_state.refreshNowPlaying();
}

void SoundscapeNowPlayingSummary::refresh()
{
    m_title->setText(SoundscapeSummaryModel::title(m_radio, m_ambient));
    m_subtitle->setText(SoundscapeSummaryModel::subtitle(m_radio, m_ambient));
    m_button->setSymbol(SoundscapeSummaryModel::buttonSymbol(m_radio, m_ambient));
    m_button->update();
}

void SoundscapeNowPlayingSummary::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    LiquidGlassSurface(RailPainting::roundedRect(QRectF(rect()), 18), TovikGlassProfile::card(), scheme,
                       layoutDirection())
        .paint(painter);
    // The glass's own rim runs from light to dark along the diagonal; on a
    // box this flat in the light look only its dark end, on the trailing
    // side, shows. A hairline all round, as the section headers have.
    painter.setPen(QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.5), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(RailPainting::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18));
}
