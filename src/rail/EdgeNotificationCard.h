#pragma once

#include "PaintCache.h"
#include "core/RailEnums.h"

#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppState;

// What the four edge notification cards share: a rounded glass card in the
// module's tint with a coloured symbol tile, two or three lines of text and
// the card's buttons at the trailing end. The hosts give every card its
// fixed size. A card holds no state: its texts follow the alert at every
// update, and its buttons end or postpone the alert, which removes the card
// wherever it shows.
class EdgeNotificationCard : public QWidget
{
    Q_OBJECT
public:
    // The fixed frame the hosts give the card of a module: 318 x 76 for
    // focus and calendar, 332 x 82 for prayers and reminders.
    static QSize cardSize(RailModule module);

    RailModule module() const { return m_look.module; }

    struct Line
    {
        QString text;
        double pointSize = 12;
        QFont::Weight weight = QFont::DemiBold;
        bool secondary = true;
        double opacity = 1;
        int maxLines = 0; // 0: no limit
    };
    // The text column, top to bottom.
    virtual QList<Line> lines() const = 0;
    // The lines as they show in the text column's width.
    QStringList shownLines() const;

    QSize sizeHint() const override { return cardSize(m_look.module); }
    const PaintCache &drawing() const { return m_drawing; }

    static constexpr double cornerRadius = 28;
    ~EdgeNotificationCard() override;

protected:
    struct Look
    {
        RailModule module;
        QString symbol;
        double symbolSize;
        double tileSide;
        double tileShadowOpacity;
        double rowSpacing;
        double textWidth;
    };
    EdgeNotificationCard(AppState &state, const Look &look, QWidget *parent);

    AppState &state() const { return m_state; }
    // Buttons go at the trailing end, in the order added.
    void addControl(QWidget *control);
    // A fixed label: a key of the string table whose English text is the key.
    static QString label(const QString &key);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeControls();
    QRectF mirrored(const QRectF &rect) const;
    QPainterPath cardShape() const;
    QRectF tileRect() const;
    QRectF textRect() const;
    // The text column as it would be drawn now.
    QByteArray linesKey() const;
    // Repaints when the text column would come out otherwise than drawn.
    void refreshLines();

    AppState &m_state;
    Look m_look;
    QList<QWidget *> m_controls;
    PaintCache m_drawing;
    // Gone with the card; the parent may delete it first.
    QPointer<QWidget> m_shadow;
    // The text column as last drawn; none before the first paint.
    std::optional<QByteArray> m_lines;
};
