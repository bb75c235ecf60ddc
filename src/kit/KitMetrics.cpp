#include "KitMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace KitMetrics {

double lineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font);
    double height = metrics.height();
    const QStringList families = font.families();
    for (const QString &family : families) {
        QFont face = font;
        face.setFamilies({family});
        height = std::min(height, QFontMetricsF(face).height());
    }
    return height;
}

} // namespace KitMetrics
