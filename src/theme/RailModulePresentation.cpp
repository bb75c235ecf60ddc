#include "RailModulePresentation.h"

#include "core/L10n.h"
#include "theme/TovikStyle.h"

namespace RailModulePresentation {

namespace {

struct Rgb
{
    double r, g, b;
};

// default, flatOlive, activeDark.
struct Tints
{
    Rgb standard, flatOlive, activeDark;
};

Tints tints(RailModule module)
{
    switch (module) {
    case RailModule::today: return {{1.0, 0.68, 0.24}, {0.56, 0.665, 0.315}, {1.0, 0.725, 0.26}};
    case RailModule::calendar: return {{0.38, 0.65, 1.0}, {0.56, 0.665, 0.315}, {1.0, 0.315, 0.095}};
    case RailModule::prayers: return {{0.38, 0.72, 0.92}, {0.42, 0.65, 0.83}, {0.52, 0.78, 1.0}};
    case RailModule::notes: return {{0.24, 0.83, 0.76}, {0.57, 0.72, 0.36}, {0.32, 0.86, 0.36}};
    case RailModule::focus: return {{1.0, 0.62, 0.3}, {0.965, 0.79, 0.3}, {1.0, 0.725, 0.26}};
    case RailModule::keepAwake: return {{0.36, 0.76, 1.0}, {0.65, 0.78, 0.95}, {0.52, 0.78, 1.0}};
    case RailModule::links: return {{0.36, 0.77, 0.9}, {0.93, 0.56, 0.745}, {0.61, 0.71, 0.95}};
    case RailModule::fileTray: return {{0.64, 0.72, 1.0}, {0.65, 0.78, 0.95}, {0.32, 0.86, 0.36}};
    case RailModule::wallpapers: return {{0.68, 0.84, 0.42}, {0.56, 0.665, 0.315}, {1.0, 0.315, 0.095}};
    case RailModule::reminders: return {{0.36, 0.82, 0.46}, {0.72, 0.87, 0.67}, {0.32, 0.86, 0.36}};
    case RailModule::nowPlaying: return {{1.0, 0.82, 0.12}, {0.965, 0.79, 0.3}, {1.0, 0.725, 0.26}};
    }
    return {};
}

QColor srgb(const Rgb &c)
{
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b));
}

struct Texts
{
    const char *titleKey, *title, *subtitleKey, *subtitle;
};

Texts texts(RailModule module)
{
    switch (module) {
    case RailModule::today:
        return {"module.today.title", "Today", "module.today.subtitle", "Your day at a glance."};
    case RailModule::calendar:
        return {"module.calendar.title", "Calendar", "module.calendar.subtitle", "What is next, right at the edge."};
    case RailModule::prayers:
        return {"module.prayers.title", "Prayers", "module.prayers.subtitle", "Prayer times with gentle alerts."};
    case RailModule::notes:
        return {"module.notes.title", "Notes", "module.notes.subtitle", "A quick doorway into your notes."};
    case RailModule::focus:
        return {"module.focus.title", "Focus", "module.focus.subtitle", "A simple timer that stays out of the way."};
    // The one module whose keys are its English texts.
    case RailModule::keepAwake: return {"Awake", "Awake", "Keep long runs alive.", "Keep long runs alive."};
    case RailModule::links:
        return {"module.links.title", "Favorites Links", "module.links.subtitle", "Favorite websites within reach."};
    case RailModule::fileTray:
        return {"module.fileTray.title", "Tray", "module.fileTray.subtitle", "Files and captured copies in one place."};
    case RailModule::wallpapers:
        return {"module.wallpapers.title", "Wallpapers", "module.wallpapers.subtitle", "Fresh desktop inspiration."};
    case RailModule::reminders:
        return {"module.reminders.title", "Reminders", "module.reminders.subtitle",
                "Your reminders, right on the edge."};
    // Shown as Soundscapes.
    case RailModule::nowPlaying:
        return {"module.soundscapes.title", "Soundscapes", "module.soundscapes.subtitle",
                "Calm audio, right on the edge."};
    }
    return {"", "", "", ""};
}

} // namespace

QColor tint(RailModule module, TovikTheme theme, const QColor &heroColor)
{
    const Tints table = tints(module);
    switch (theme) {
    case TovikTheme::default_: return srgb(table.standard);
    case TovikTheme::flatOlive: return srgb(table.flatOlive);
    case TovikTheme::activeDark: return srgb(table.activeDark);
    case TovikTheme::heroLight: return heroColor;
    }
    return srgb(table.standard);
}

QColor tint(RailModule module)
{
    const TovikTheme theme = TovikThemes::current();
    return tint(module, theme, theme == TovikTheme::heroLight ? TovikStyle::heroColor() : QColor());
}

QString symbol(RailModule module)
{
    switch (module) {
    case RailModule::today: return QStringLiteral("sun.max");
    case RailModule::calendar: return QStringLiteral("calendar");
    case RailModule::prayers: return QStringLiteral("seal");
    case RailModule::notes: return QStringLiteral("note.text");
    case RailModule::focus: return QStringLiteral("timer");
    case RailModule::keepAwake: return QStringLiteral("eye");
    case RailModule::links: return QStringLiteral("star");
    case RailModule::fileTray: return QStringLiteral("tray.and.arrow.down");
    case RailModule::wallpapers: return QStringLiteral("photo.on.rectangle.angled");
    case RailModule::reminders: return QStringLiteral("checklist");
    case RailModule::nowPlaying: return QStringLiteral("music.note");
    }
    return {};
}

QString title(RailModule module)
{
    const Texts t = texts(module);
    return L10n::text(QString::fromUtf8(t.titleKey), QString::fromUtf8(t.title));
}

QString subtitle(RailModule module)
{
    const Texts t = texts(module);
    return L10n::text(QString::fromUtf8(t.subtitleKey), QString::fromUtf8(t.subtitle));
}

} // namespace RailModulePresentation
