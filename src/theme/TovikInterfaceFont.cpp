#include "TovikInterfaceFont.h"

#include "TovikFontLoader.h"

#include <QGuiApplication>
#include <QStringList>

#include <mutex>
#include <utility>

namespace TovikInterfaceFont {

namespace {

// The body size of the system font the views' sizes were drawn with; one
// point is one pixel here.
constexpr int bodyPixelSize = 13;

const QString latinFace = QStringLiteral("Inter");
const QString arabicFace = QStringLiteral("NotoSansArabic");
const QString extension = QStringLiteral("ttf");

} // namespace

void registerFaces()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        TovikFontLoader::registerFont(latinFace, extension);
        TovikFontLoader::registerFont(arabicFace, extension);
    });
}

QFont font(const QString &languageCode)
{
    static std::once_flag read;
    std::call_once(read, [] {
        TovikFontLoader::readFont(latinFace, extension);
        TovikFontLoader::readFont(arabicFace, extension);
    });
    QFont result = QGuiApplication::font();
    result.setPixelSize(bodyPixelSize);
    QStringList faces{QStringLiteral("Inter-Regular"), QStringLiteral("NotoSansArabic-Regular")};
    if (languageCode == u"ar")
        std::swap(faces.first(), faces.last());
    QStringList families;
    for (const QString &postScriptName : std::as_const(faces)) {
        const QString family = TovikFontLoader::family(postScriptName);
        if (!family.isEmpty())
            families.append(family);
    }
    if (!families.isEmpty())
        result.setFamilies(families);
    return result;
}

} // namespace TovikInterfaceFont
