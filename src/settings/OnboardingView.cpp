/*
 * Walks the user through a list of pages inside one fixed-size square. The constructor builds
 * header, card, dots and footer once and then lets showPage fill in the first page. Clicks on back
 * and next change m_selectedIndex through setSelectedIndex, which calls showPage again, while Skip
 * and the last page's next button end in finish. A single card widget serves all the pages: its
 * icon and labels are refilled, never rebuilt. The dots keep no copy of the index but read it from
 * the tour when they paint.
 */
#include "OnboardingView.h"
#include "kit/KitPalette.h"

#include "kit/KitText.h"
#include "SettingsStyle.h"
#include "SettingsSymbol.h"
#include "TovikSettingsLogo.h"
#include "core/L10n.h"
#include "core/TovikVersion.h"
#include "theme/RailModulePresentation.h"
#include "kit/KitButton.h"
#include "kit/KitTransition.h"
#include "theme/LiquidGlassSurface.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The English source string is handed to the lookup as both of its arguments, so a page's wording
// is written once, in this file. The bytes are read as UTF-8.
QString localised(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

// The glass card the page's feature sits on.
class FeatureCard final : public QWidget
{
public:
    FeatureCard() { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterPath shape;
        // Pulled in by half a pixel on each side, so that an outline drawn along the path stays
        // within the widget's own rectangle.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
        LiquidGlassSurface(shape, TovikGlassProfile::card(), KitPalette::scheme(this), layoutDirection())
            .paint(painter);
    }
};

// One capsule per page; the page shown is the wide accent one.
class PageDots final : public QWidget
{
public:
    // Holds a reference to the tour, so the tour has to outlive the dots; as their parent widget
    // it does. The fixed height of 7 equals the height of the capsules painted below.
    explicit PageDots(const OnboardingView &tour) : m_tour(tour) { setFixedHeight(7); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int count = int(m_tour.pages().size());
        const double spacing = 7;
        // One wide capsule, count - 1 narrow ones and the gaps between them. With five pages that
        // is 22 + 28 + 28 = 78, so in a 464 wide row the first capsule starts at x = (464 - 78) /
        // 2 = 193. The 22 and 7 here must match dotWidth below, or the row is no longer centred.
        const double total = 22 + (count - 1) * 7 + (count - 1) * spacing;
        double x = (width() - total) / 2;
        // The loop runs over positions from left to right and maps each to a page. With five pages
        // laid out right to left, position 0 stands for page 4 and position 4 for page 0.
        for (int position = 0; position < count; ++position) {
            // Right to left, the first page's dot is the rightmost.
            const int index = layoutDirection() == Qt::RightToLeft ? count - 1 - position : position;
            const bool shown = index == m_tour.selectedIndex();
            const double dotWidth = shown ? 22 : 7;
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(x, 0, dotWidth, 7), 3.5, 3.5);
            painter.fillPath(capsule, shown ? TovikThemes::accent() : KitPalette::resolved(TovikStyle::line(), this));
            x += dotWidth + spacing;
        }
    }

private:
    const OnboardingView &m_tour;
};

} // namespace

// The order matters: m_pages is filled before the body runs, and showPage comes last because it
// uses the card, the icon, the labels, the dots and the back and next buttons without checking
// them for null.
OnboardingView::OnboardingView(std::function<void()> onFinish, QWidget *parent)
    : QWidget(parent), m_onFinish(std::move(onFinish)), m_pages(makePages())
{
    setObjectName(QStringLiteral("onboarding"));
    setFixedSize(side, side);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(buildHeader());
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(28, 28, 28, 28);
    inner->setSpacing(22);
    inner->addWidget(buildFeatureCard());
    m_dots = new PageDots(*this);
    m_dots->setObjectName(QStringLiteral("onboarding.dots"));
    inner->addWidget(m_dots);
    inner->addWidget(buildFooter());
    // The inner widgets were created without a parent; hooking their layout into the column is
    // what makes them children of this view.
    column->addLayout(inner);
    column->addStretch(1);
    // Not animated, as there is no earlier page to leave. The false also means that
    // m_reducesMotion, still unset here, is not consulted.
    showPage(false);
}

// Texts and tints are resolved here and stored as values, so a change of language or theme after
// construction does not reach the pages. The list's length drives both the number of dots and the
// index at which isLastPage becomes true, so a page can be added or dropped here alone.
QList<OnboardingPage> OnboardingView::makePages()
{
    using RailModulePresentation::tint;
    return {
        {localised("Meet Amvo"), localised("A quiet edge shelf for the tools you touch all day."),
         QStringLiteral("sidebar.right"), TovikThemes::accent()},
        {localised("Copy & Links"),
         localised("Copied text, screenshots, images, and saved links stay close without opening a full manager."),
         QStringLiteral("star"), tint(RailModule::links)},
        {localised("File Tray"),
         localised("Drop files on Amvo, hold them temporarily, then drag them back into your file manager, mail, "
                   "chat, or creative apps."),
         QStringLiteral("tray.and.arrow.down"), tint(RailModule::fileTray)},
        {localised("Calendar, Reminders, Focus"),
         localised("Upcoming events, quick reminders, and a small Pomodoro timer live right at the edge."),
         QStringLiteral("calendar"), tint(RailModule::calendar)},
        {localised("Soundscapes & Wallpapers"),
         localised("Control ambient audio, Quran radio, and Amvo Wall V1 without breaking your workspace."),
         QStringLiteral("music.note"), tint(RailModule::nowPlaying)},
    };
}

QWidget *OnboardingView::buildHeader()
{
    auto *header = new QWidget;
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(28, 34, 28, 0);
    layout->setSpacing(8);

    // The tile is 62 points inside a 78-point frame; its shadow may reach
    // beyond the frame.
    auto *logo = new TovikSettingsLogo;
    // The tile should sit 8 in from the frame, since (78 - 62) / 2 = 8. The logo widget also
    // reserves room for its shadow, so that overhang is taken off each margin; an overhang of 12
    // gives a margin of -4.
    const QMargins overhang = TovikSettingsLogo::overhang();
    auto *logoFrame = new QHBoxLayout;
    logoFrame->setContentsMargins(8 - overhang.left(), 8 - overhang.top(), 8 - overhang.right(),
                                  8 - overhang.bottom());
    logoFrame->addStretch(1);
    logoFrame->addWidget(logo);
    logoFrame->addStretch(1);
    layout->addLayout(logoFrame);

    // Returns the label it was given, so that it can wrap a new label inside an addWidget call.
    const auto centred = [](KitText *label) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return label;
    };
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(centred(new KitText(SettingsStyle::literal("Amvo"), 18, QFont::Bold,
                                               TovikStyle::PaletteColor::text)));
    names->addWidget(centred(
        new KitText(TovikVersion::betaLabel(), 9, QFont::DemiBold, TovikStyle::PaletteColor::mutedText)));
    layout->addLayout(names);
    auto *welcome = centred(new KitText(SettingsStyle::literal("Welcome to Amvo"), 30, QFont::Bold,
                                              TovikStyle::PaletteColor::text));
    welcome->setObjectName(QStringLiteral("onboarding.welcome"));
    welcome->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(welcome);
    layout->addWidget(centred(new KitText(SettingsStyle::literal("Small tools, always beside your screen."), 14,
                                                QFont::DemiBold, TovikStyle::PaletteColor::secondaryText)));
    return header;
}

// Creates the card with an empty symbol and empty texts; showPage supplies them. The 132 is a
// minimum and not a fixed height, which leaves the card free to grow with a longer subtitle.
QWidget *OnboardingView::buildFeatureCard()
{
    m_card = new FeatureCard;
    m_card->setObjectName(QStringLiteral("onboarding.card"));
    m_card->setMinimumHeight(132);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(16);
    m_icon = new SettingsSymbol(QString(), 28, QSize(64, 64));
    m_icon->setObjectName(QStringLiteral("onboarding.icon"));
    m_icon->setTile(0.16, 18);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    m_title = new KitText(QString(), 21, QFont::Bold, TovikStyle::PaletteColor::text);
    m_title->setObjectName(QStringLiteral("onboarding.title"));
    texts->addWidget(m_title);
    // Never cut: the card grows with the text.
    m_subtitle = new KitText(QString(), 14, QFont::DemiBold, TovikStyle::PaletteColor::secondaryText, 0);
    m_subtitle->setObjectName(QStringLiteral("onboarding.subtitle"));
    texts->addWidget(m_subtitle);
    // Takes up spare height below the subtitle, so a short page keeps its texts at the top, level
    // with the icon.
    texts->addStretch(1);
    row->addLayout(texts, 1);
    cardLayout->addWidget(content);

    return m_card;
}

// Only Skip gets its final look here. Back and next start without a symbol, and next without a
// text, because these depend on the page and the layout direction and are set by showPage.
QWidget *OnboardingView::buildFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_skip = new KitButton(KitButton::Kind::secondary, QString(), SettingsStyle::literal("Skip"));
    m_skip->setObjectName(QStringLiteral("onboarding.skip"));
    connect(m_skip, &QAbstractButton::clicked, this, &OnboardingView::finish);
    row->addWidget(m_skip);
    row->addStretch(1);
    m_back = new KitButton(KitButton::Kind::secondary, QString(), QString());
    m_back->setObjectName(QStringLiteral("onboarding.back"));
    // The button shows a symbol and no text, so assistive tools need the name spelled out.
    m_back->setAccessibleName(SettingsStyle::literal("Back"));
    connect(m_back, &QAbstractButton::clicked, this, &OnboardingView::goBack);
    row->addWidget(m_back);
    m_next = new KitButton(KitButton::Kind::primary, QString(), QString());
    m_next->setObjectName(QStringLiteral("onboarding.next"));
    connect(m_next, &QAbstractButton::clicked, this, &OnboardingView::goForward);
    row->addWidget(m_next);
    return footer;
}

// Nothing here remembers that the tour has ended: each call runs the callback again, and an empty
// callback makes the call do nothing.
void OnboardingView::finish()
{
    if (m_onFinish)
        m_onFinish();
}

void OnboardingView::goBack()
{
    // On the first page the clamp yields 0 again, which setSelectedIndex ignores, so a call there
    // has no effect even without the button being disabled.
    setSelectedIndex(std::max(m_selectedIndex - 1, 0));
}

void OnboardingView::goForward()
{
    // With five pages, index 3 moves on to 4, and at index 4 the tour finishes. Testing first
    // keeps the index from ever running past the list.
    if (isLastPage())
        finish();
    else
        setSelectedIndex(m_selectedIndex + 1);
}

// Does no range check of its own. Callers must pass an index within m_pages, since showPage reads
// the page with at(). An unchanged index returns early, so the card does not animate onto itself.
void OnboardingView::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    showPage(true);
}

void OnboardingView::showPage(bool animated)
{
    // A page change replaces the whole card, glass and all: the old card
    // fades out travelling its width towards the trailing edge while the
    // new one fades in from there, whichever way the user goes.
    const bool reduced = !animated || (m_reducesMotion && m_reducesMotion());
    // A card 464 wide travels by (464, 0) left to right and by (-464, 0) right to left.
    const QPoint trailing(layoutDirection() == Qt::RightToLeft ? -m_card->width() : m_card->width(), 0);
    // Has to come before the new contents are set, because the same card is about to be refilled;
    // afterwards the outgoing card would already carry the new page.
    KitTransition::leave(m_card, trailing, TovikStyle::contentSwap(), reduced);

    const OnboardingPage &page = m_pages.at(m_selectedIndex);
    m_icon->setSymbol(page.symbol);
    m_icon->setTint(page.tint);
    m_title->setText(page.title);
    m_subtitle->setText(page.subtitle);
    m_back->setEnabled(m_selectedIndex > 0);
    // Back and forward point the way the pages run: leftward and rightward
    // in a left to right layout, the other way round in Arabic.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    m_back->setSymbol(rightToLeft ? QStringLiteral("chevron.right") : QStringLiteral("chevron.left"));
    if (isLastPage()) {
        m_next->setText(localised("Start using Amvo"));
        m_next->setSymbol(QStringLiteral("checkmark.circle.fill"));
    } else {
        m_next->setText(localised("Next"));
        m_next->setSymbol(rightToLeft ? QStringLiteral("arrow.left") : QStringLiteral("arrow.right"));
    }
    // The label's length differs between pages, so the footer's layout is told to ask for the
    // button's size again.
    m_next->updateGeometry();
    // A repaint is enough, as the dots read the selected index while painting.
    m_dots->update();
    KitTransition::enter(m_card, trailing, TovikStyle::contentSwap(), reduced);
}

void OnboardingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SettingsStyle::paintWindowBackground(painter, rect(), KitPalette::scheme(this));
}
