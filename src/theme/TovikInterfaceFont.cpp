#include "TovikInterfaceFont.h"

#include "TovikFontLoader.h"

#include <QGuiApplication>
#include <QStringList>

namespace TovikInterfaceFont {

namespace {

// The body size of the system font the views' sizes were drawn with; one
// point is one pixel here.
constexpr int bodyPixelSize = 13;

} // namespace

void registerFaces()
{
    TovikFontLoader::registerFont(QStringLiteral("Inter"), QStringLiteral("ttf"));
    TovikFontLoader::registerFont(QStringLiteral("NotoSansArabic"), QStringLiteral("ttf"));
}

QFont font()
{
    QFont result = QGuiApplication::font();
    result.setPixelSize(bodyPixelSize);
    QStringList families;
    for (const QString &postScriptName : {QStringLiteral("Inter-Regular"), QStringLiteral("NotoSansArabic-Regular")}) {
        const QString family = TovikFontLoader::family(postScriptName);
        if (!family.isEmpty())
            families.append(family);
    }
    if (!families.isEmpty())
        result.setFamilies(families);
    return result;
}

} // namespace TovikInterfaceFont
