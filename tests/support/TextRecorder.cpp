#include "TextRecorder.h"

#include <QFontMetricsF>
#include <QPainterPath>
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
    const QPaintEngine::DirtyFlags flags = changed.state();
    if (flags & QPaintEngine::DirtyTransform)
        m_transform = changed.transform();
    // A clip comes in the coordinates of the transform it was set under,
    // which the same update brings first.
    if (flags & (QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath)) {
        const QRectF area = m_transform.mapRect(flags & QPaintEngine::DirtyClipPath
                                                    ? changed.clipPath().boundingRect()
                                                    : QRectF(changed.clipRegion().boundingRect()));
        switch (changed.clipOperation()) {
        case Qt::NoClip: m_clip.reset(); break;
        case Qt::ReplaceClip: m_clip = area; break;
        case Qt::IntersectClip: m_clip = m_clip ? (*m_clip & area) : area; break;
        }
    }
    if (flags & QPaintEngine::DirtyClipEnabled)
        m_clipEnabled = changed.isClipEnabled();
}

void TextRecorder::Engine::drawTextItem(const QPointF &at, const QTextItem &item)
{
    const QPointF start = m_transform.map(at);
    const double width = item.width();
    QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text());
    if (ink.isEmpty())
        ink = QRectF();
    texts.append({item.text(), item.font(), bool(item.renderFlags() & QTextItem::RightToLeft), start.x(),
                  start.x() + width, start.y(), start.y() + ink.top(), start.y() + ink.bottom(),
                  m_clipEnabled ? m_clip : std::nullopt});
}
