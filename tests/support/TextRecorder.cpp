#include "TextRecorder.h"

#include <QFontMetricsF>
#include <QTextItem>

#include <climits>

int TextRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    case PdmWidthMM: return m_size.width() * 254 / 960;
    case PdmHeightMM: return m_size.height() * 254 / 960;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

void TextRecorder::Engine::updateState(const QPaintEngineState &changed)
{
    if (changed.state() & QPaintEngine::DirtyTransform)
        m_transform = changed.transform();
}

void TextRecorder::Engine::drawTextItem(const QPointF &at, const QTextItem &item)
{
    const QPointF start = m_transform.map(at);
    const double width = item.width();
    QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text());
    if (ink.isEmpty())
        ink = QRectF();
    texts.append({item.text(), item.font(), bool(item.renderFlags() & QTextItem::RightToLeft), start.x(),
                  start.x() + width, start.y(), start.y() + ink.top(), start.y() + ink.bottom()});
}
