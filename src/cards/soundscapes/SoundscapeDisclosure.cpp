#include "cards/soundscapes/SoundscapeDisclosure.h"

#include "kit/KitButton.h"
#include "kit/KitTransition.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikAnimation.h"
#include "theme/TovikStyle.h"

#include <QPainter>
#include <QVBoxLayout>

SoundscapeDisclosure::SoundscapeDisclosure(const QString &title, const QString &symbol, QWidget *content,
                                           std::function<bool()> reducesMotion, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_content(content)
    , m_reducesMotion(std::move(reducesMotion))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_header = new KitButton(
        QSize(0, 38),
        [this](QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme) {
            const QPainterPath shape = RailPainting::roundedRect(bounds.adjusted(0.4, 0.4, -0.4, -0.4), 14);
            painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.5));
            painter.setPen(QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.32), 0.8));
            painter.drawPath(shape);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            const auto place = [&](QRectF rect) {
                if (rtl)
                    rect.moveLeft(bounds.left() + bounds.right() - rect.right());
                return rect;
            };
            const double inner = 12;
            RailPainting::drawSymbol(painter, button.symbol(), place(QRectF(inner, 0, 22, bounds.height())), 13,
                                     RailModulePresentation::tint(RailModule::nowPlaying));
            const double chevron = 14;
            RailPainting::drawText(painter, place(QRectF(inner + 22 + 9, 0, bounds.width() - 2 * inner - 22 - 9 - chevron - 9,
                                                         bounds.height())),
                                   L10n::text(m_title, m_title), RailPainting::font(13, QFont::Black),
                                   TovikStyle::text().resolved(scheme), 1,
                                   (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
            // Pointing along the reading direction while closed, down while open.
            const double turn = m_expanded ? 0 : (rtl ? 90 : -90);
            RailPainting::drawSymbol(painter, QStringLiteral("chevron.down"),
                                     place(QRectF(bounds.width() - inner - chevron, 0, chevron, bounds.height())), 11,
                                     TovikStyle::secondaryText().resolved(scheme), turn);
        },
        this);
    m_header->setSymbol(symbol);
    m_header->setObjectName(QStringLiteral("soundscapes.section.") + title);
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    column->addWidget(m_header);
    m_content->setParent(this);
    m_content->setVisible(false);
    column->addWidget(m_content);
}

void SoundscapeDisclosure::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // The content fades as it drops from under the header and goes back up,
    // on a brisk spring.
    static const TovikAnimation spring = TovikAnimation::spring(0.3, 0.86, 0);
    const bool reduced = m_reducesMotion && m_reducesMotion();
    if (!expanded)
        KitTransition::leave(m_content, QPoint(0, -m_content->height()), spring, reduced);
    m_content->setVisible(expanded);
    if (expanded)
        KitTransition::enter(m_content, QPoint(0, -m_content->sizeHint().height()), spring, reduced);
    m_header->update();
}
