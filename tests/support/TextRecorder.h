#pragma once

#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>
#include <QString>
#include <QTransform>

#include <optional>

// One text as the painter got it: one run of one direction and one font.
struct DrawnText
{
    QString text;
    QFont font;
    bool rightToLeft;
    double left;
    double right;
    double baseline;
    // Where its glyphs' ink reaches, from the top down.
    double inkTop;
    double inkBottom;
    // The painter's clip it was drawn under, where it had one.
    std::optional<QRectF> clip;
};

// A paint device that keeps the texts drawn on it and nothing else, so a
// widget rendered onto it tells every text it shows, whatever class draws
// it, and where.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(QSize size) : m_size(size) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<DrawnText> &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &changed) override;
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &at, const QTextItem &item) override;
        Type type() const override { return QPaintEngine::User; }

        QList<DrawnText> texts;

    private:
        QTransform m_transform;
        std::optional<QRectF> m_clip;
        bool m_clipEnabled = true;
    };

    QSize m_size;
    mutable Engine m_engine;
};
