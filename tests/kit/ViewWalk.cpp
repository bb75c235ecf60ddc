/*
 * Renders a widget tree into one picture, lists the widgets that can be seen in it, and runs
 * checks over them that report faults of contrast, layout and text as lines of words. The
 * constructor takes the picture and then collects the widgets; run() hands each collected widget
 * to each check, and an empty result means no fault was found. Contrast checks read pixels of the
 * picture, while most text checks play a widget's own painting into a TextRecorder and judge the
 * font, ink and clip of each run. Picture and frames are taken once, so the tree must be laid out
 * before the walk is built and stay unchanged until run() is over. The last two functions compare
 * the control heights of two walks.
 */
#include "ViewWalk.h"

#include "TextRecorder.h"

#include "kit/CastShadow.h"
#include "kit/KitButton.h"
#include "kit/KitCheckBox.h"
#include "kit/KitSwitch.h"
#include "kit/KitPalette.h"
#include "kit/KitText.h"
#include "cards/ModuleCards.h"
#include "core/RailLayout.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// The root is held by reference and must outlive the walk. Nothing here renews the picture or the
// frames, so a later change to the tree calls for a new walk.
ViewWalk::ViewWalk(QWidget &root, const QColor &backdrop)
    : m_root(root)
    , m_backdrop(backdrop)
{
    m_image = render(root.rect());
    collect(&root, root.rect());
}

QImage ViewWalk::render(const QRect &area)
{
    // The image has the size of the whole root even for a small area, so a pixel has the same
    // coordinates here as in the root and in every other rendering of the walk. Outside the area
    // only the backdrop stands.
    QImage image(m_root.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(m_backdrop);
    // The area's corner is passed as the target offset because render() would otherwise put the
    // region at the image's origin. DrawChildren without DrawWindowBackground leaves the backdrop
    // showing wherever no widget paints.
    m_root.render(&image, area.topLeft(), QRegion(area), QWidget::DrawChildren);
    return image;
}

// Draws the area with a change in force and takes the change back before returning. The undo must
// restore the tree fully, as later checks of the same walk draw and measure it again; the walk's
// own picture is not touched.
QImage ViewWalk::renderAgain(const QRect &area, const std::function<void()> &change, const std::function<void()> &undo)
{
    change();
    QImage image = render(area);
    undo();
    return image;
}

// The full frame in the root's coordinates, not clipped: it may reach outside the root or outside
// a scroll area's viewport. shownFrame() gives the part that is seen.
QRect ViewWalk::frame(const QWidget *widget) const
{
    return QRect(widget->mapTo(&m_root, QPoint(0, 0)), widget->size());
}

// A widget that was not collected gives a null rectangle, so pixel loops over it run zero times.
QRect ViewWalk::shownFrame(const QWidget *widget) const
{
    return m_shown.value(widget);
}

// Goes down the tree with the part of the parent that is seen as the clip. A child 40 high at y 80
// in a parent shown 100 high is recorded as 20 high. A hidden or fully clipped widget ends its
// branch, and a child that is a window of its own is passed over. The root gets a frame but is not
// listed, so no check is run on it. Parents come before their children, in child order.
void ViewWalk::collect(QWidget *widget, const QRect &clip)
{
    const QRect shown = frame(widget) & clip;
    if (widget != &m_root && (!widget->isVisible() || shown.isEmpty()))
        return;
    m_shown.insert(widget, shown);
    if (widget != &m_root)
        m_visible.append(widget);
    for (QObject *child : widget->children()) {
        auto *each = qobject_cast<QWidget *>(child);
        if (each && !each->isWindow())
            collect(each, shown);
    }
}

// Builds a card at the rail's width and as tall as its content asks. It hands back null when no
// card is made for the module; otherwise the card must have a layout, which is used without a
// test.
std::unique_ptr<QWidget> ViewWalk::laidOutCard(RailModule module, AppState &state)
{
    std::unique_ptr<QWidget> card(ModuleCards::create(module, state, nullptr));
    if (!card)
        return card;
    const int width = int(RailLayout::cardWidth()) - 36;
    // The 900 is only a first height: the card has to be shown and laid out at its final width
    // before its height can be asked for.
    card->resize(width, 900);
    card->show();
    settle();
    card->layout()->activate();
    // Wrapped text makes the height depend on the width, so heightForWidth goes before the size
    // hint. The layout's minimum is the lower bound, or the content would be squeezed into less
    // than it needs.
    const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
    card->resize(width, std::max(height, card->layout()->totalMinimumSize().height()));
    settle();
    return card;
}

// Alternates between the event loop and the thread pool, since a job finished in the pool may post
// a result that only the next round delivers. The wait ends early when the pool is idle, so the
// waits add up to 200 ms at most (10 rounds of 20 ms); a longer job is not waited for.
void ViewWalk::settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone(20);
    }
}

// Names a widget by up to three steps of its path, outermost first. Ancestors without a name, or
// with a "qt_" name, are passed over, while the widget itself then stands under its class name. A
// nameless KitText inside "body" inside "card" inside "rail" reads "card/body/KitText".
QString ViewWalk::describe(const QWidget *widget)
{
    QStringList path;
    for (const QWidget *each = widget; each; each = each->parentWidget()) {
        const QString name = each->objectName();
        if (!name.isEmpty() && !name.startsWith(u"qt_")) {
            path.prepend(name);
            if (path.size() >= 3)
                break;
        } else if (each == widget) {
            path.prepend(QString::fromLatin1(each->metaObject()->className()));
        }
    }
    // A KitText is quoted by its text even when it has an accessible name, and the quote is cut to
    // 60 characters.
    QString text = widget->accessibleName();
    if (const auto *kit = qobject_cast<const KitText *>(widget))
        text = kit->text();
    return path.join(u'/') + (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text.left(60)));
}

// Takes the widgets in the order they were collected and gives each to all checks before the next.
// shrinksAlike depends on that order: the first text it meets sets the size the others are held
// to.
QStringList ViewWalk::run(const QList<Check> &checks)
{
    QStringList faults;
    for (QWidget *widget : std::as_const(m_visible)) {
        for (const Check &check : checks)
            check(*this, widget, faults);
    }
    return faults;
}

namespace ViewChecks {

namespace {

// Lays a translucent colour on an opaque one and gives an opaque result: black at half alpha over
// white comes out as mid grey. Contrast is a matter of two opaque colours, so text colours pass
// through here first.
QColor over(const QColor &top, const QColor &below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// Takes the median of each channel by itself, so a minority of glyph pixels does not shift the
// result. The list must not be empty; fieldContrast ensures that by refusing areas under 4 by 4,
// which still leave four samples.
QColor median(QList<QRgb> pixels)
{
    auto channel = [&](int (*of)(QRgb)) {
        QList<int> values;
        values.reserve(pixels.size());
        for (QRgb pixel : pixels)
            values.append(of(pixel));
        // Only the middle element has to be in place, so a full sort is not needed. Of an even
        // count the upper middle is taken: index 2 of 4.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values.at(values.size() / 2);
    };
    return QColor(channel(qRed), channel(qGreen), channel(qBlue));
}

// A text of the kit: its colour over the pixels that change when it is
// made clear, where its glyphs are.
void kitTextContrast(ViewWalk &walk, KitText *text, double least, QStringList &faults)
{
    const QRect area = walk.shownFrame(text);
    const QImage behind = walk.renderAgain(area, [text] { text->setOpacity(0); }, [text] { text->setOpacity(1); });
    const QColor colour = text->shownColor();
    QList<double> ratios;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb painted = walk.image().pixel(x, y);
            const QRgb ground = behind.pixel(x, y);
            // The three channel differences are summed, so 8 in each channel makes 24 and counts,
            // while 7 in each makes 21 and is skipped. That drops the faintest edges of the glyphs
            // along with the untouched ground.
            if (std::abs(qRed(painted) - qRed(ground)) + std::abs(qGreen(painted) - qGreen(ground)) +
                    std::abs(qBlue(painted) - qBlue(ground)) < 24)
                continue;
            const QColor below = QColor::fromRgb(ground);
            // The ratio uses the text's own colour rather than the painted pixel, because a pixel
            // at a glyph's edge is a mix with the ground and would read too low. The ground is
            // taken pixel by pixel, so a gradient or picture behind the text is measured where the
            // glyphs really lie.
            ratios.append(KitPalette::contrast(over(colour, below), below));
        }
    }
    // No pixel changed enough to count, so there is nothing to measure and no fault is reported.
    if (ratios.isEmpty())
        return;
    // The median ratio judges the text as a whole; a few glyph pixels over an unusual spot of the
    // ground do not decide it.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const double ratio = ratios.at(ratios.size() / 2);
    if (ratio < least)
        faults.append(QStringLiteral("%1 reads at %2:1").arg(ViewWalk::describe(text)).arg(ratio, 0, 'f', 2));
}

// A stock or kit input: its text colour against the ground it shows, the
// colour most of its pixels have.
void fieldContrast(ViewWalk &walk, QWidget *field, const QColor &colour, double least, QStringList &faults)
{
    // Three pixels off each side keep the border out of the sample. What is left of a field that
    // is mostly clipped away may be too small to judge.
    const QRect area = walk.shownFrame(field).adjusted(3, 3, -3, -3);
    if (area.width() < 4 || area.height() < 4)
        return;
    QList<QRgb> pixels;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2)
            pixels.append(walk.image().pixel(x, y));
    }
    const QColor ground = median(pixels);
    const double ratio = KitPalette::contrast(over(colour, ground), ground);
    if (ratio < least)
        faults.append(QStringLiteral("%1 (%2 on %3) reads at %4:1")
                          .arg(ViewWalk::describe(field), colour.name(), ground.name())
                          .arg(ratio, 0, 'f', 2));
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// True only for direct children of a scroll area's viewport. Widgets deeper in the scrolled
// content are still held to their own parent.
bool insideScrolledContent(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return false;
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
        return area->viewport() == parent;
    return false;
}


// The texts a widget draws by itself, its children left out.
QList<DrawnText> drawnTexts(QWidget *widget)
{
    TextRecorder recorder(widget->size());
    // An empty region stands for the whole widget, and empty flags leave out DrawChildren, so a
    // child's text is charged to the child alone and not also to its parents.
    widget->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    return recorder.texts();
}

constexpr QChar ellipsis(0x2026);

// Looks for the single ellipsis character that eliding puts in; three typed full stops do not
// count.
bool cut(const DrawnText &drawn)
{
    return drawn.text.contains(ellipsis);
}

// A font set in points has no pixel size (Qt gives -1), so its point size is used. Two sizes can
// be compared only when both fonts were set in the same unit.
double size(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

// The smallest a text in a font may be made: the one rule of the kit.
double smallest(const QFont &font, double factor)
{
    // The text cannot fit into the 1 it is given, so the fitted font comes back at the lower limit
    // for this factor.
    return size(KitText::fitted(QStringLiteral("a long enough text to shrink"), font, 1, factor));
}

// A name matches the exact class name, not a base class, or the object name. With a full stop at
// its end it stands for a family: "settings." matches "settings.content" and
// "settings.navigation".
bool named(const QWidget *widget, const QString &name)
{
    if (name == QLatin1String(widget->metaObject()->className()))
        return true;
    return name.endsWith(u'.') ? widget->objectName().startsWith(name) : widget->objectName() == name;
}

} // namespace

ViewWalk::Check textContrast(double least)
{
    // The first kind that matches ends the check, and widgets of other kinds pass unmeasured. An
    // empty KitText is skipped, since it has no glyphs to find.
    return [least](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        if (auto *text = qobject_cast<KitText *>(widget)) {
            if (!text->text().isEmpty())
                kitTextContrast(walk, text, least, faults);
            return;
        }
        if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            // A spin box's or a date field's own line edit stands for it.
            if (!line->text().isEmpty() || !line->placeholderText().isEmpty()) {
                const QPalette &colours = line->palette();
                // An empty field shows its placeholder, so that colour is the one to measure then.
                const QColor colour = line->text().isEmpty() ? colours.color(QPalette::PlaceholderText)
                                                             : colours.color(QPalette::Text);
                fieldContrast(walk, line, colour, least, faults);
            }
            return;
        }
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            fieldContrast(walk, combo, combo->palette().color(QPalette::ButtonText), least, faults);
    };
}

ViewWalk::Check insideParent()
{
    return [](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        QWidget *parent = widget->parentWidget();
        if (!parent || (parent->isWindow() && parent != &walk.root()))
            return;
        // Scrolled content is larger than the window onto it by design.
        if (insideScrolledContent(widget))
            return;
        // One pixel of reach is allowed on each side: a child at x -1 passes, one at -2 is a
        // fault. The geometry is in the parent's coordinates, hence the plain rect() of the
        // parent.
        const QRect inside = parent->rect().adjusted(-1, -1, 1, 1);
        if (!inside.contains(widget->geometry()))
            faults.append(QStringLiteral("%1 at %2,%3 %4x%5 reaches outside %6 (%7x%8)")
                              .arg(ViewWalk::describe(widget))
                              .arg(widget->x())
                              .arg(widget->y())
                              .arg(widget->width())
                              .arg(widget->height())
                              .arg(ViewWalk::describe(parent))
                              .arg(parent->width())
                              .arg(parent->height()));
    };
}

ViewWalk::Check apartFromSiblings()
{
    return [](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        QWidget *parent = widget->parentWidget();
        // A scroll area's direct children are its viewport and bars, which it places itself. A
        // shadow is meant to lie around and under other widgets, so it is left out here and among
        // the siblings below.
        if (!parent || qobject_cast<QAbstractScrollArea *>(parent) || qobject_cast<QScrollBar *>(widget) ||
            qobject_cast<CastShadow *>(widget))
            return;
        // Set once the loop has passed the widget itself. Of the children A, B and C, the turn of
        // B looks only at C, as A and B were compared in the turn of A.
        bool after = false;
        for (QObject *child : parent->children()) {
            auto *sibling = qobject_cast<QWidget *>(child);
            if (!sibling || sibling->isWindow() || qobject_cast<CastShadow *>(sibling))
                continue;
            if (sibling == widget) {
                after = true;
                continue;
            }
            // Each pair once.
            if (!after || !walk.visibleWidgets().contains(sibling))
                continue;
            const QRect overlap = widget->geometry() & sibling->geometry();
            // Both sides must exceed one pixel, so neighbours that share an edge line pass however
            // long that line is.
            if (overlap.width() > 1 && overlap.height() > 1)
                faults.append(QStringLiteral("%1 and %2 overlap by %3x%4 (%5 and %6 in %7x%8)")
                                  .arg(ViewWalk::describe(widget), ViewWalk::describe(sibling))
                                  .arg(overlap.width())
                                  .arg(overlap.height())
                                  .arg(rectText(widget->geometry()), rectText(sibling->geometry()))
                                  .arg(parent->width())
                                  .arg(parent->height()));
        }
    };
}

// Holds that a text is cut with an ellipsis only after it has shrunk to its smallest size, and
// never shrinks past it. Each rule is a base font and the factor it may shrink by; a text that is
// not cut is not judged.
ViewWalk::Check shrinksBeforeCut(QList<ShrinkingText> shrinking)
{
    return [shrinking](ViewWalk &, QWidget *widget, QStringList &faults) {
        // What the widget itself says, then what the list says of it.
        QList<std::pair<QFont, double>> rules;
        if (const auto *text = qobject_cast<const KitText *>(widget); text && text->maxLines() == 1)
            rules.append({text->textFont(), text->minimumScale()});
        if (const auto *button = qobject_cast<const KitButton *>(widget))
            rules.append({button->font(), button->minimumScale()});
        for (const ShrinkingText &each : shrinking) {
            if (!named(widget, each.name))
                continue;
            QFont base = each.base;
            // An entry that names neither a family nor a pixel size takes the widget's own font as
            // its base, so the list can give a factor alone.
            if (base.family().isEmpty() && base.pixelSize() <= 0) {
                if (const auto *text = qobject_cast<const KitText *>(widget))
                    base = text->textFont();
                else
                    base = widget->font();
            }
            rules.append({base, each.factor});
        }
        if (rules.isEmpty())
            return;
        // A text that ends in an ellipsis of its own is not cut.
        const auto *text = qobject_cast<const KitText *>(widget);
        if (text && !text->isElided())
            return;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && button->text().endsWith(ellipsis))
            return;
        for (const DrawnText &drawn : drawnTexts(widget)) {
            if (!cut(drawn))
                continue;
            // Every cut text is held to every rule of the widget. With a base of 15 and a smallest
            // size of 12, a cut at 12 is right, at 11 the text shrank too far, and at 13 it was
            // cut too early. At 16 it is larger than the base, so the rule is not about that text
            // and it passes. The 0.01 absorbs rounding.
            for (const auto &[base, factor] : rules) {
                const double least = smallest(base, factor);
                if (size(drawn.font) < least - 0.01)
                    faults.append(QStringLiteral("%1 is shrunk to size %2, below %3 (%4 of %5)")
                                      .arg(ViewWalk::describe(widget))
                                      .arg(size(drawn.font))
                                      .arg(least)
                                      .arg(factor)
                                      .arg(size(base)));
                else if (size(drawn.font) > least + 0.01 && size(drawn.font) <= size(base) + 0.01)
                    faults.append(QStringLiteral("%1 is cut at size %2 before shrinking to %3 (%4 of %5)")
                                      .arg(ViewWalk::describe(widget))
                                      .arg(size(drawn.font))
                                      .arg(least)
                                      .arg(factor)
                                      .arg(size(base)));
            }
        }
    };
}

// Reports a text that is cut while the horizontal box around it has space left. Widgets that are
// not in such a box, for instance in a grid or a vertical box, are not judged.
ViewWalk::Check cutOnlyWhenItsRowIsFull()
{
    return [](ViewWalk &, QWidget *widget, QStringList &faults) {
        const QWidget *parent = widget->parentWidget();
        if (!parent || !std::ranges::any_of(drawnTexts(widget), cut))
            return;
        // The row is the horizontal box the widget lies in, found among the
        // parent's layouts.
        const QBoxLayout *row = nullptr;
        // Searches the nested layouts depth first; a std::function is used so that the lambda can
        // call itself. An item that holds a widget has no layout, so the call then gets null and
        // its loop does not start. The search ends at the item of the widget even when its box is
        // vertical, and the row stays null.
        const std::function<void(QLayout *)> find = [&](QLayout *layout) {
            for (int i = 0; layout && !row && i < layout->count(); ++i) {
                QLayoutItem *item = layout->itemAt(i);
                if (item->widget() == widget) {
                    const auto *box = qobject_cast<const QBoxLayout *>(layout);
                    if (box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft))
                        row = box;
                    return;
                }
                find(item->layout());
            }
        };
        find(parent->layout());
        if (!row)
            return;
        int taken = 0;
        int shown = 0;
        for (int i = 0; i < row->count(); ++i) {
            const QWidget *each = row->itemAt(i)->widget();
            // Hidden widgets take no room in a box layout. A stretch or spacer has no widget, so
            // the space it fills counts as free, which is the space the cut text could have had.
            if (each && each->isVisibleTo(parent)) {
                taken += each->width();
                ++shown;
            }
        }
        const QMargins margins = row->contentsMargins();
        // A row 200 wide with margins of 10 on each side, widgets of 100 and 60 and a spacing of 8
        // has 200 - 20 - 160 - 8 = 12 free, which is a fault. Up to 2 is accepted. A negative
        // spacing counts as none.
        const int free = row->geometry().width() - margins.left() - margins.right() - taken -
                         std::max(0, shown - 1) * std::max(0, row->spacing());
        if (free > 2)
            faults.append(QStringLiteral("%1 is cut although its row has %2 points free")
                              .arg(ViewWalk::describe(widget))
                              .arg(free));
    };
}

ViewWalk::Check wholeLinesInside()
{
    return [](ViewWalk &, QWidget *widget, QStringList &faults) {
        // Stock inputs scroll and clip their text by design.
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
            qobject_cast<QComboBox *>(widget))
            return;
        const double slack = 0.5;
        for (const DrawnText &each : drawnTexts(widget)) {
            // Marks of direction and spaces leave no ink.
            if (each.inkBottom <= each.inkTop)
                continue;
            // Ink is measured in the widget's coordinates, from 0 to its height, and may pass
            // either edge by half a pixel. Only the vertical extent is judged here;
            // textsInsideTheirClip looks at the sides.
            if (each.inkTop < -slack || each.inkBottom > widget->height() + slack)
                faults.append(QStringLiteral("%1: the line \"%2\" spans %3 to %4, outside its %5 high widget")
                                  .arg(ViewWalk::describe(widget), each.text.left(40))
                                  .arg(each.inkTop, 0, 'f', 1)
                                  .arg(each.inkBottom, 0, 'f', 1)
                                  .arg(widget->height()));
        }
    };
}

// Holds that an ellipsis stands where reading ends: at the right of a left-to-right line, at the
// left of a right-to-left one. The whole line is needed for this, as one line may be drawn in
// several runs.
ViewWalk::Check ellipsisAtTextEnd()
{
    return [](ViewWalk &, QWidget *widget, QStringList &faults) {
        const QList<DrawnText> drawn = drawnTexts(widget);
        for (const DrawnText &each : drawn) {
            if (!cut(each))
                continue;
            // The runs of the same line make up the text; its direction is
            // that of its letters (a text of both is left alone).
            double left = each.left;
            double right = each.right;
            bool leftToRight = false;
            bool rightToLeft = false;
            QString line;
            for (const DrawnText &run : drawn) {
                // Runs whose baselines differ by no more than half a pixel belong to the same
                // line. The loop meets the run with the ellipsis too, so its letters count for the
                // direction.
                if (std::abs(run.baseline - each.baseline) > 0.5)
                    continue;
                left = std::min(left, run.left);
                right = std::max(right, run.right);
                line += run.text;
                for (const QChar c : run.text) {
                    leftToRight = leftToRight || c.direction() == QChar::DirL;
                    rightToLeft = rightToLeft || c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
                }
            }
            // Equal flags mean letters of both directions or no letters at all, as in a line of
            // digits; neither tells which end is the right one.
            if (leftToRight == rightToLeft)
                continue;
            // Where the ellipsis lies in its run: runs are laid out from
            // their left in a left-to-right run, from their right in a
            // right-to-left one.
            const QFontMetricsF metrics(each.font);
            const double width = metrics.horizontalAdvance(ellipsis);
            const double before = metrics.horizontalAdvance(each.text.left(each.text.lastIndexOf(ellipsis)));
            // The run's own direction decides how the ellipsis is placed, while the direction of
            // the line's letters decides where it should be; the two can differ. In a
            // left-to-right run starting at 10, with 50 of text before an ellipsis 12 wide, it
            // spans 60 to 72. It passes if the line ends at 72, and is a fault if the line goes on
            // to 100, as 72 is short of 100 - 6.
            const double start = each.rightToLeft ? each.right - before - width : each.left + before;
            const double slack = width / 2;
            const bool atLeft = start <= left + slack;
            const bool atRight = start + width >= right - slack;
            if (rightToLeft ? !atLeft : !atRight)
                faults.append(QStringLiteral("%1: the ellipsis of \"%2\" is not at the end it reads to (%3)")
                                  .arg(ViewWalk::describe(widget), line.left(60),
                                       rightToLeft ? u"right to left" : u"left to right"));
        }
    };
}

namespace {

QString runText(const DrawnText &drawn)
{
    return drawn.text.left(40);
}

} // namespace

// Holds that the named texts are shown in full. The first entry that matches a widget settles it,
// so a later entry for the same widget has no effect.
ViewWalk::Check wholeTexts(QList<WholeText> whole)
{
    return [whole](ViewWalk &, QWidget *widget, QStringList &faults) {
        for (const WholeText &each : whole) {
            if (!named(widget, each.name))
                continue;
            // A field scrolls its text instead of cutting it: whole when
            // all of it fits in the field's text area (its margins and the
            // two pixels a line edit keeps either side).
            if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
                const QMargins margins = line->textMargins();
                const int frame = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
                // A contents width of 120 with text margins of 6 on each side and a frame of 2
                // leaves 120 - 12 - 4 - 4 = 100 for the text. Only the text is measured, not the
                // placeholder.
                const double room = line->contentsRect().width() - margins.left() - margins.right() - 2 * frame - 4;
                const double needed = QFontMetricsF(line->font()).horizontalAdvance(line->text());
                if (needed > room + 0.5)
                    faults.append(QStringLiteral("%1: \"%2\" needs %3 px of the %4 its field shows")
                                      .arg(ViewWalk::describe(widget), line->text().left(40))
                                      .arg(needed, 0, 'f', 1)
                                      .arg(room, 0, 'f', 1));
                return;
            }
            for (const DrawnText &drawn : drawnTexts(widget)) {
                // Only the text of that size, or made smaller from it.
                if (each.size > 0 && size(drawn.font) > each.size + 0.01)
                    continue;
                if (cut(drawn))
                    faults.append(QStringLiteral("%1: \"%2\" is cut although the view has room for it")
                                      .arg(ViewWalk::describe(widget), runText(drawn)));
            }
            return;
        }
    };
}

// Compares each text with the clip that was in force when it was drawn, which may be narrower than
// the widget. A text gets one fault at most: the sides are looked at first, then top and bottom.
ViewWalk::Check textsInsideTheirClip()
{
    return [](ViewWalk &, QWidget *widget, QStringList &faults) {
        // Stock inputs scroll and clip their text by design.
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
            qobject_cast<QComboBox *>(widget))
            return;
        const double slack = 0.5;
        for (const DrawnText &each : drawnTexts(widget)) {
            // Text drawn without a clip cannot be cut by one, and runs without ink have nothing to
            // lose.
            if (!each.clip || each.inkBottom <= each.inkTop)
                continue;
            const QRectF &clip = *each.clip;
            if (each.left < clip.left() - slack || each.right > clip.right() + slack)
                faults.append(QStringLiteral("%1: the line \"%2\" spans %3 to %4, cut by its clip at %5 to %6")
                                  .arg(ViewWalk::describe(widget), runText(each))
                                  .arg(each.left, 0, 'f', 1)
                                  .arg(each.right, 0, 'f', 1)
                                  .arg(clip.left(), 0, 'f', 1)
                                  .arg(clip.right(), 0, 'f', 1));
            else if (each.inkTop < clip.top() - slack || each.inkBottom > clip.bottom() + slack)
                faults.append(QStringLiteral("%1: the marks of \"%2\" reach %3 to %4, cut by its clip at %5 to %6")
                                  .arg(ViewWalk::describe(widget), runText(each))
                                  .arg(each.inkTop, 0, 'f', 1)
                                  .arg(each.inkBottom, 0, 'f', 1)
                                  .arg(clip.top(), 0, 'f', 1)
                                  .arg(clip.bottom(), 0, 'f', 1));
        }
    };
}

// Finds ink that spills out of its widget into a neighbour. Unlike apartFromSiblings it looks at
// siblings on both sides of the child order, because only this widget's ink is tested and the
// neighbour's is tested in its own turn.
ViewWalk::Check inkClearOfSiblings()
{
    return [](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        QWidget *parent = widget->parentWidget();
        if (!parent || qobject_cast<QAbstractScrollArea *>(parent))
            return;
        const QList<DrawnText> drawn = drawnTexts(widget);
        for (const DrawnText &each : drawn) {
            if (each.inkBottom <= each.inkTop)
                continue;
            // The ink in the parent's coordinates, less the half pixel
            // antialiasing may spill.
            const QRectF ink = QRectF(each.left, each.inkTop, each.right - each.left, each.inkBottom - each.inkTop)
                                   .translated(widget->pos())
                                   .adjusted(0.5, 0.5, -0.5, -0.5);
            if (ink.isEmpty())
                continue;
            for (QObject *child : parent->children()) {
                auto *sibling = qobject_cast<QWidget *>(child);
                if (!sibling || sibling == widget || sibling->isWindow() || qobject_cast<CastShadow *>(sibling) || !walk.visibleWidgets().contains(sibling))
                    continue;
                // The neighbour counts with its whole frame, not its ink. For a widget at y 40
                // with ink down to 22.5, the ink ends at 62 in the parent after the half pixel is
                // taken off; a sibling that starts at 60 is then reached by 2.
                const QRectF under = ink & QRectF(sibling->geometry());
                if (under.height() > 0.5 && under.width() > 0.5)
                    faults.append(QStringLiteral("%1: the marks of \"%2\" reach under %3 by %4 px")
                                      .arg(ViewWalk::describe(widget), runText(each), ViewWalk::describe(sibling))
                                      .arg(under.height(), 0, 'f', 1));
            }
        }
    };
}

// Holds that content which cannot be scrolled sideways fits the width of its viewport. Only the
// nearest scroll area around the widget is asked.
ViewWalk::Check withinUnscrolledWidth()
{
    return [](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        for (QWidget *each = widget->parentWidget(); each; each = each->parentWidget()) {
            auto *area = qobject_cast<QAbstractScrollArea *>(each);
            if (!area)
                continue;
            // With a horizontal bar allowed, wide content can still be reached. The area's own
            // parts, such as the viewport or a scroll bar, do not lie inside the viewport and are
            // not judged.
            if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || !area->viewport()->isAncestorOf(widget))
                return;
            // Both frames are the unclipped ones: shownFrame() is already cut to the viewport and
            // would never show a widget reaching past it.
            const QRect room = walk.frame(area->viewport());
            const QRect frame = walk.frame(widget);
            if (frame.left() < room.left() - 1 || frame.right() > room.right() + 1)
                faults.append(QStringLiteral("%1 spans %2 to %3, past the %4 to %5 its card shows")
                                  .arg(ViewWalk::describe(widget))
                                  .arg(frame.left())
                                  .arg(frame.right())
                                  .arg(room.left())
                                  .arg(room.right()));
            return;
        }
    };
}

// Holds that texts under one name are all drawn at the same size, so that one of them does not
// shrink alone. The first size seen in a walk is the measure for the rest.
ViewWalk::Check shrinksAlike(QList<AlikeText> alike)
{
    // The size each name was first seen at, in the walk under way.
    struct Seen
    {
        qint64 walk = 0;
        QHash<QString, std::pair<double, QString>> sizes;
    };
    // A Check may be copied, and a shared pointer lets all copies work on the same record. It also
    // lets the lambda change the record although its captures are constant.
    auto seen = std::make_shared<Seen>();
    return [alike, seen](ViewWalk &walk, QWidget *widget, QStringList &faults) {
        // The picture's cache key tells one walk from another, so a check used for several walks
        // starts afresh with each and does not compare sizes across them.
        if (seen->walk != walk.image().cacheKey()) {
            seen->walk = walk.image().cacheKey();
            seen->sizes.clear();
        }
        const bool kitText = qobject_cast<const KitText *>(widget) != nullptr;
        for (const AlikeText &each : alike) {
            if (!named(widget, each.name))
                continue;
            // Forgetting the size at each widget narrows the comparison to the texts within that
            // one widget.
            if (each.eachWidgetAlone)
                seen->sizes.remove(each.name);
            for (const DrawnText &drawn : drawnTexts(widget)) {
                if (each.size > 0 && size(drawn.font) > each.size + 0.01)
                    continue;
                // Outside a KitText, a run without a letter, such as "12:30", is left out of the
                // comparison.
                if (!kitText && !std::ranges::any_of(drawn.text, [](QChar c) { return c.isLetter(); }))
                    continue;
                const QString text = runText(drawn);
                const auto first = seen->sizes.constFind(each.name);
                // The first text only leaves its size and words behind; there is nothing to
                // compare it with yet. After a first text at 13, one at 12 is a fault, while a
                // difference up to 0.01 passes.
                if (first == seen->sizes.cend()) {
                    seen->sizes.insert(each.name, {size(drawn.font), text});
                    continue;
                }
                if (std::abs(first->first - size(drawn.font)) > 0.01)
                    faults.append(QStringLiteral("%1: \"%2\" is drawn at size %3, \"%4\" beside it at %5")
                                      .arg(ViewWalk::describe(widget), text)
                                      .arg(size(drawn.font))
                                      .arg(first->second)
                                      .arg(first->first));
            }
            return;
        }
    };
}

namespace {

// Decides which widgets count as controls whose heights should agree. A button without text is
// left out, as its height does not follow from a label.
bool control(const QWidget *widget)
{
    // A labelled button; a painted one, a check box and a switch keep
    // sizes of their own.
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        const auto *kit = qobject_cast<const KitButton *>(widget);
        if ((kit && kit->kind() == KitButton::Kind::painted) || qobject_cast<const KitCheckBox *>(widget) ||
            qobject_cast<const KitSwitch *>(widget) || qobject_cast<const QCheckBox *>(widget))
            return false;
        return !button->text().isEmpty();
    }
    // A spin box's or a picker's own line edit is measured with it.
    if (qobject_cast<const QLineEdit *>(widget))
        return !qobject_cast<const QAbstractSpinBox *>(widget->parentWidget()) &&
               !qobject_cast<const QComboBox *>(widget->parentWidget());
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget);
}

} // namespace

// The list keeps the order of the walk, and controlsAsTallAs pairs two lists by position, so that
// order has to be the same in both views.
QList<ControlHeight> controlHeights(const ViewWalk &walk)
{
    QList<ControlHeight> result;
    for (QWidget *each : walk.visibleWidgets()) {
        if (control(each))
            result.append({ViewWalk::describe(each), QString::fromLatin1(each->metaObject()->className()), each->height()});
    }
    return result;
}

// Compares two views control by control and gives one line for each difference. A height may
// differ by one: 32 against 33 passes, 32 against 34 is a fault.
QStringList controlsAsTallAs(const QList<ControlHeight> &view, const QList<ControlHeight> &twin)
{
    QStringList faults;
    // A difference in number is reported, and the controls both lists have are still compared,
    // which helps to show where the views part.
    if (view.size() != twin.size())
        faults.append(QStringLiteral("%1 controls against %2").arg(view.size()).arg(twin.size()));
    for (qsizetype index = 0; index < std::min(view.size(), twin.size()); ++index) {
        const ControlHeight &each = view.at(index);
        const ControlHeight &other = twin.at(index);
        if (each.className != other.className) {
            faults.append(QStringLiteral("%1 stands where %2 does").arg(each.name, other.name));
            // Once the classes differ, the lists are out of step and each later pair would compare
            // unrelated controls, so the first mismatch ends the comparison.
            break;
        }
        if (std::abs(each.height - other.height) > 1)
            faults.append(QStringLiteral("%1 is %2 high, %3 %4").arg(each.name).arg(each.height).arg(other.name).arg(other.height));
    }
    return faults;
}

} // namespace ViewChecks
