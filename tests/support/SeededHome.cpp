#include "SeededHome.h"

#include "core/ClipboardItem.h"
#include "core/LocalStore.h"
#include "core/PrayerDay.h"
#include "core/PrayerSettings.h"
#include "core/SavedLink.h"
#include "services/PrayerTimesService.h"
#include "services/QuranRadioStation.h"
#include "services/WallpaperService.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QTimeZone>
#include <QUuid>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString icsTime(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QString icsDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// iCalendar lines end in CRLF; a long line is folded at 73 octets, never
// inside a UTF-8 sequence.
QByteArray calendarFile(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        const QByteArray utf8 = line.toUtf8();
        qsizetype at = 0;
        bool first = true;
        while (at < utf8.size()) {
            qsizetype take = std::min<qsizetype>(first ? 73 : 72, utf8.size() - at);
            while (at + take < utf8.size() && (uchar(utf8.at(at + take)) & 0xC0) == 0x80)
                --take;
            if (!first)
                out += ' ';
            out += utf8.mid(at, take) + "\r\n";
            at += take;
            first = false;
        }
    }
    return out;
}

struct SeedEvent
{
    QString uid;
    QString title;
    int startMinutes; // from now
    int durationMinutes;
    QString location;
    QString url;
    QStringList attendees; // "Name <address>"
    QString description;
};

struct SeedTodo
{
    QString uid;
    QString title;
    std::optional<QDateTime> due;
    bool dueIsDate = false;
    int priority = 0;
    QString notes;
    bool completed = false;
};

QImage picture(QSize size, QColor from, QColor to, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 47 + i * 60) % 360, 120, 230, 150));
        const int side = size.width() / (3 + i % 3);
        painter.drawEllipse(QRect((seed * 37 + i * 71) % size.width(), (seed * 53 + i * 29) % size.height(), side, side));
    }
    return image;
}

} // namespace

SeededHome::SeededHome(const QString &folder)
    : m_home(QDir(folder).absolutePath())
{
}

QProcessEnvironment SeededHome::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome());
    environment.insert(QStringLiteral("XDG_STATE_HOME"), m_home + QStringLiteral("/.local/state"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    return environment;
}

bool SeededHome::write(const Options &options)
{
    for (const QString &folder : {configHome(), dataHome(), cacheHome(), runtimeDir()})
        QDir().mkpath(folder);
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Whole minutes, as people set their events.
    const QTime time = options.now.time();
    const QDateTime now(options.now.date(), QTime(time.hour(), time.minute()), options.now.timeZone());
    return writeDocuments() && writeWallpapers() && writeSettings(options) && writeCalendars(now) && writeNotes()
        && writeRecords(now);
}

bool SeededHome::writeDocuments()
{
    const QString folder = m_home + QStringLiteral("/Documents");
    const QList<std::pair<QString, QByteArray>> files{
        {QStringLiteral("Quarterly report.pdf"), QByteArrayLiteral("%PDF-1.4\n% seeded\n")},
        {QStringLiteral("Meeting notes.txt"), QByteArrayLiteral("Agenda\n- budget\n- hiring\n")},
        {QStringLiteral("تقرير المشروع النهائي.txt"), QStringLiteral("ملخص المشروع\n").toUtf8()},
        {QStringLiteral("A file whose name goes on and on past any row width it could be given.md"),
         QByteArrayLiteral("# Long\n")},
        {QStringLiteral("archive.zip"), QByteArrayLiteral("PK\x05\x06") + QByteArray(18, '\0')},
    };
    m_documents.clear();
    for (const auto &[name, bytes] : files) {
        if (!writeFile(folder + u'/' + name, bytes))
            return false;
        m_documents.append(folder + u'/' + name);
    }
    const QString photo = folder + QStringLiteral("/Holiday photo.png");
    QDir().mkpath(folder);
    if (!picture(QSize(640, 420), QColor(0x2f, 0x80, 0xed), QColor(0xf2, 0x99, 0x4a), 3).save(photo))
        return false;
    m_documents.append(photo);
    m_heldFiles = {m_documents.at(0), m_documents.at(2), m_documents.at(3), photo};
    return true;
}

bool SeededHome::writeWallpapers()
{
    const QString folder = m_home + QStringLiteral("/Pictures/Photos");
    QDir().mkpath(folder);
    for (int i = 0; i < 4; ++i) {
        const QImage image = picture(QSize(960, 540), QColor::fromHsv(i * 80, 160, 120), QColor::fromHsv(i * 80 + 40, 90, 240), i);
        if (!image.save(folder + QStringLiteral("/photo-%1.jpg").arg(i + 1)))
            return false;
    }
    return true;
}

bool SeededHome::writeSettings(const Options &options)
{
    QJsonObject settings{
        {QStringLiteral("hasCompletedTovikOnboarding"), true},
        {QStringLiteral("appLanguage"), options.language},
        {QStringLiteral("tovikAppearanceMode"), options.look},
        {WallpaperService::localFolderPathKey, QString(m_home + QStringLiteral("/Pictures/Photos"))},
        {WallpaperService::localFolderNameKey, QStringLiteral("Photos")},
        {QStringLiteral("quranCustomRadioStationsV1"),
         QJsonArray{QuranRadioStation::custom(QStringLiteral("custom-seeded-1"), QStringLiteral("Night Recitations"),
                                              // Nothing listens there: playing fails at once, offline.
                                              QUrl(QStringLiteral("http://127.0.0.1:9/live/stream.m3u8")))
                        .toJson()}},
    };
    if (options.language == u"arabic")
        settings.insert(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("ar")});
    else if (options.language == u"english")
        settings.insert(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("en")});
    return writeFile(settingsFile(), QJsonDocument(settings).toJson());
}

bool SeededHome::writeCalendars(const QDateTime &now)
{
    const QString stamp = icsTime(now);
    const QList<SeedEvent> events{
        {QStringLiteral("seed-standup"), QStringLiteral("Team stand-up"), 12, 15, QStringLiteral("Room 4"),
         QStringLiteral("https://meet.example.org/abc-defg-hij"),
         {QStringLiteral("Amira Haddad <amira@example.org>"), QStringLiteral("Ben Ortiz <ben@example.org>"),
          QStringLiteral("Chen Wei <chen@example.org>"), QStringLiteral("Dana Novak <dana@example.org>"),
          QStringLiteral("Eli Sato <eli@example.org>")},
         QString()},
        {QStringLiteral("seed-review"), QStringLiteral("Quarterly planning review with the regional partners, the finance "
                                                        "team and everyone else who asked to be invited"),
         55, 90, QStringLiteral("Main conference room, second floor, east wing"), QString(),
         {QStringLiteral("Fatima Zahra <fatima@example.org>"), QStringLiteral("George Lin <george@example.org>")},
         QStringLiteral("Join: https://video.example.com/j/123456789?pwd=seeded")},
        {QStringLiteral("seed-now"), QStringLiteral("Focus block"), -20, 60, QString(), QString(), {}, QString()},
        {QStringLiteral("seed-arabic"), QStringLiteral("اجتماع مراجعة الميزانية السنوية مع فريق المالية"), 180, 45,
         QStringLiteral("قاعة الاجتماعات"), QStringLiteral("https://meet.example.org/ar-budget"),
         {QStringLiteral("خالد العتيبي <khalid@example.org>"), QStringLiteral("نورة السالم <noura@example.org>")},
         QString()},
        {QStringLiteral("seed-lunch"), QStringLiteral("Lunch with Sam"), 60 * 26, 60, QStringLiteral("Café Nord"),
         QString(), {QStringLiteral("Sam Field <sam@example.org>")}, QString()},
        {QStringLiteral("seed-flight"), QStringLiteral("رحلة إلى دبي"), 60 * 50, 180, QString(), QString(), {},
         QString()},
        {QStringLiteral("seed-dentist"), QStringLiteral("Dentist"), 60 * 74, 30, QString(), QString(), {}, QString()},
    };
    const QString work = calendars() + QStringLiteral("/work");
    for (const SeedEvent &event : events) {
        QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                          QStringLiteral("PRODID:-//Seeded home//EN"), QStringLiteral("BEGIN:VEVENT"),
                          u"UID:" + event.uid, u"DTSTAMP:" + stamp,
                          u"DTSTART:" + icsTime(now.addSecs(event.startMinutes * 60LL)),
                          u"DTEND:" + icsTime(now.addSecs((event.startMinutes + event.durationMinutes) * 60LL)),
                          u"SUMMARY:" + event.title};
        if (!event.location.isEmpty())
            lines.append(u"LOCATION:" + event.location);
        if (!event.url.isEmpty())
            lines.append(u"URL:" + event.url);
        if (!event.description.isEmpty())
            lines.append(u"DESCRIPTION:" + event.description);
        for (const QString &attendee : event.attendees) {
            const QString name = attendee.section(u'<', 0, 0).trimmed();
            const QString address = attendee.section(u'<', 1).chopped(1);
            lines.append(u"ATTENDEE;CN=\"" + name + u"\":mailto:" + address);
        }
        lines << QStringLiteral("END:VEVENT") << QStringLiteral("END:VCALENDAR");
        if (!writeFile(work + u'/' + event.uid + u".ics", calendarFile(lines)))
            return false;
    }

    const QDate today = now.date();
    const QList<SeedTodo> todos{
        {QStringLiteral("seed-todo-call"), QStringLiteral("Call the bank about the card"), now.addSecs(2 * 3600), false, 1,
         QStringLiteral("Ask about the annual fee"), false},
        {QStringLiteral("seed-todo-report"), QStringLiteral("Send the weekly report"), now.addSecs(-26 * 3600), false, 5,
         QString(), false},
        {QStringLiteral("seed-todo-milk"), QStringLiteral("شراء الحليب والخبز"), QDateTime(today, QTime(0, 0)), true, 0,
         QString(), false},
        {QStringLiteral("seed-todo-overdue"), QStringLiteral("Renew the passport before the summer travel season starts, "
                                                             "with photos and the old passport"),
         QDateTime(today.addDays(-3), QTime(0, 0)), true, 9, QStringLiteral("Two photos, 35 x 45 mm"), false},
        {QStringLiteral("seed-todo-someday"), QStringLiteral("Read the book Lina lent me"), std::nullopt, false, 0,
         QString(), false},
        {QStringLiteral("seed-todo-tomorrow"), QStringLiteral("Water the plants"), now.addSecs(24 * 3600), false, 0,
         QString(), false},
        {QStringLiteral("seed-todo-arabic-notes"), QStringLiteral("مراجعة العقد"), now.addSecs(-90 * 60), false, 1,
         QStringLiteral("البند الثالث والخامس"), false},
        {QStringLiteral("seed-todo-done"), QStringLiteral("Book the venue"), now.addSecs(-48 * 3600), false, 0, QString(),
         true},
    };
    const QString reminders = calendars() + QStringLiteral("/reminders");
    for (const SeedTodo &todo : todos) {
        QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                          QStringLiteral("PRODID:-//Seeded home//EN"), QStringLiteral("BEGIN:VTODO"),
                          u"UID:" + todo.uid, u"DTSTAMP:" + stamp, u"SUMMARY:" + todo.title};
        if (todo.due)
            lines.append(todo.dueIsDate ? QString(u"DUE;VALUE=DATE:" + icsDate(todo.due->date()))
                                        : QString(u"DUE:" + icsTime(*todo.due)));
        if (todo.priority > 0)
            lines.append(u"PRIORITY:" + QString::number(todo.priority));
        if (!todo.notes.isEmpty())
            lines.append(u"DESCRIPTION:" + todo.notes);
        lines.append(todo.completed ? QStringLiteral("STATUS:COMPLETED") : QStringLiteral("STATUS:NEEDS-ACTION"));
        if (todo.completed)
            lines.append(u"COMPLETED:" + icsTime(now.addSecs(-3600)));
        lines << QStringLiteral("END:VTODO") << QStringLiteral("END:VCALENDAR");
        if (!writeFile(reminders + u'/' + todo.uid + u".ics", calendarFile(lines)))
            return false;
    }
    return true;
}

bool SeededHome::writeNotes()
{
    const QString root = records() + QStringLiteral("/Notes");
    const QList<std::pair<QString, QString>> notes{
        {QStringLiteral("Work/Roadmap.md"), QStringLiteral("# Roadmap\n\n- Ship the rail\n- Polish the cards\n")},
        {QStringLiteral("Work/Interview questions.md"),
         QStringLiteral("# Interview questions for the platform team, first and second rounds\n\nWhat broke last?\n")},
        {QStringLiteral("ملاحظات/أفكار.md"), QStringLiteral("# أفكار للمشروع الجديد\n\nتطبيق للمهام اليومية\n")},
        {QStringLiteral("ملاحظات/قائمة التسوق.md"), QStringLiteral("# قائمة التسوق\n\n- تمر\n- قهوة\n")},
        {QStringLiteral("Personal/Books.md"), QStringLiteral("# Books to read\n\n1. The Dispossessed\n")},
    };
    for (const auto &[path, text] : notes) {
        if (!writeFile(root + u'/' + path, text.toUtf8()))
            return false;
    }
    return true;
}

bool SeededHome::writeRecords(const QDateTime &now)
{
    QDir().mkpath(records());
    QFile::setPermissions(records(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    LocalStore store(records());

    const QString clipboardFolder = store.subdirectory(QStringLiteral("Clipboard"));
    QList<ClipboardItem> clipboard;
    const auto add = [&](ClipboardItemKind kind, const QString &title, const QString &value, int minutesAgo,
                         std::optional<QString> source = std::nullopt, std::optional<QString> file = std::nullopt) {
        clipboard.append(ClipboardItem{QUuid::createUuid(), kind, title, value, now.addSecs(-60LL * minutesAgo),
                                       std::move(source), std::move(file)});
    };
    for (int i = 0; i < 2; ++i) {
        const QString path = clipboardFolder + QStringLiteral("/clipboard-seeded-%1.png").arg(i);
        if (!picture(QSize(320, 200), QColor::fromHsv(200 + i * 70, 180, 200), QColor(250, 250, 250), 7 + i).save(path))
            return false;
        add(ClipboardItemKind::image, QStringLiteral("Image"), path, 3 + i * 20, std::nullopt, path);
    }
    add(ClipboardItemKind::text, QStringLiteral("Text"), QStringLiteral("The meeting moved to Thursday at 3 pm."), 1);
    add(ClipboardItemKind::text, QStringLiteral("Text"), QStringLiteral("مرحبا، هل يمكننا تأجيل الاجتماع إلى الغد؟"), 5);
    add(ClipboardItemKind::link, QStringLiteral("Link"), QStringLiteral("https://example.org/articles/rail-design"), 8);
    add(ClipboardItemKind::text, QStringLiteral("Text"),
        QStringLiteral("A long paragraph copied from a document, which runs across several lines of the history and "
                       "must be cut off neatly wherever the row ends, with no overlap and nothing lost in the record."),
        12);
    add(ClipboardItemKind::file, m_documents.at(1).section(u'/', -1), m_documents.at(1), 30, std::nullopt,
        m_documents.at(1));
    add(ClipboardItemKind::file, m_documents.at(2).section(u'/', -1), m_documents.at(2), 45, std::nullopt,
        m_documents.at(2));
    add(ClipboardItemKind::text, QStringLiteral("Text"), QStringLiteral("Thanks! 👋🏽 See you there ✅"), 70);
    std::sort(clipboard.begin(), clipboard.end(),
              [](const ClipboardItem &a, const ClipboardItem &b) { return a.dateAdded > b.dateAdded; });
    store.loadList<ClipboardItem>(LocalStore::Key::clipboardItems);
    if (!store.saveList(LocalStore::Key::clipboardItems, clipboard))
        return false;

    const QList<SavedLink> links{
        {QUuid::createUuid(), QStringLiteral("Example"), QStringLiteral("https://example.org/"), now.addDays(-3), true},
        {QUuid::createUuid(), QStringLiteral("Docs"), QStringLiteral("https://docs.example.org/guide"), now.addDays(-2),
         true},
        {QUuid::createUuid(), QStringLiteral("الأخبار"), QStringLiteral("https://news.example.net/ar"), now.addDays(-1),
         true},
        {QUuid::createUuid(), QStringLiteral("A saved article with a title much too long for its tile"),
         QStringLiteral("https://blog.example.com/2024/05/a-very-long-path/that-keeps-going?ref=seeded"),
         now.addSecs(-3600), false},
    };
    store.loadList<SavedLink>(LocalStore::Key::links);
    if (!store.saveList(LocalStore::Key::links, links))
        return false;

    const PrayerSettings settings;
    PrayerDay day;
    day.dateID = PrayerTimesService::gregorianDayID(now);
    day.city = settings.city;
    day.country = settings.country;
    day.method = settings.method;
    day.fetchedAt = now.addSecs(-600);
    const QDate date = now.date();
    const QList<std::pair<PrayerName, QTime>> times{
        {PrayerName::fajr, QTime(4, 41)},   {PrayerName::sunrise, QTime(6, 2)}, {PrayerName::dhuhr, QTime(12, 21)},
        {PrayerName::asr, QTime(15, 44)},   {PrayerName::maghrib, QTime(18, 39)}, {PrayerName::isha, QTime(20, 9)},
    };
    for (const auto &[name, time] : times)
        day.times.append(PrayerTime{name, QDateTime(date, time), name != PrayerName::sunrise});
    store.loadRecord<PrayerSettings>(LocalStore::Key::prayerSettings);
    store.loadRecord<PrayerDay>(LocalStore::Key::prayerDay);
    return store.save(LocalStore::Key::prayerSettings, settings.toJson())
        && store.save(LocalStore::Key::prayerDay, day.toJson());
}
