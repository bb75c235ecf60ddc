# Precompiled headers: the standard and Qt headers nearly every file
# includes are parsed once per layer instead of once per file. Each layer
# builds its set in one target and the others of the layer reuse it. The
# compiler takes a set only where every definition it was built with is
# also given (others may be added), so the owner of a layer is the target
# with the fewest Qt modules. -Winvalid-pch makes a refused set show.

set(AMVO_PCH_CORE
  <algorithm> <array> <chrono> <cmath> <functional> <map> <memory> <optional> <utility> <variant> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject>
  <QJsonValue> <QList> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QTimeZone>
  <QUrl> <QUuid> <QVariant>)

set(AMVO_PCH_WIDGETS ${AMVO_PCH_CORE}
  <QColor> <QFont> <QFontMetricsF> <QGuiApplication> <QImage> <QPainter> <QPainterPath> <QPointF> <QRect>
  <QRectF> <QVariantAnimation> <QWidget>)

# amvo_precompile_headers(TIER CORE|WIDGETS OWNER <target> REUSERS <target>...)
function(amvo_precompile_headers)
  cmake_parse_arguments(ARG "" "TIER;OWNER" "REUSERS;EXTRA" ${ARGN})
  target_precompile_headers(${ARG_OWNER} PRIVATE ${AMVO_PCH_${ARG_TIER}} ${ARG_EXTRA})
  target_compile_options(${ARG_OWNER} PRIVATE -Winvalid-pch)
  foreach(reuser IN LISTS ARG_REUSERS)
    target_precompile_headers(${reuser} REUSE_FROM ${ARG_OWNER})
    target_compile_options(${reuser} PRIVATE -Winvalid-pch)
  endforeach()
endfunction()
