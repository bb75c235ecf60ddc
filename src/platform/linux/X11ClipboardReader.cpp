#include "X11ClipboardReader.h"

#include <QDeadlineTimer>
#include <QPromise>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Image formats worth asking for, the loss-free and most common first.
constexpr const char *imageTypes[] = {"image/png", "image/jpeg", "image/webp", "image/gif", "image/bmp", "image/tiff"};
// Text formats, UTF-8 first; STRING is Latin-1.
constexpr const char *textTypes[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING"};
constexpr const char *uriListType = "text/uri-list";

// More formats than any application offers; an application that offers
// more has only its first ones looked at.
constexpr qsizetype maximumTargets = 512;
constexpr qsizetype targetListBytes = maximumTargets * 4;
constexpr qsizetype hintBytes = 1024;
constexpr qsizetype uriListBytes = 1024 * 1024;
constexpr qsizetype maximumUrls = 1000;

// Targets that name no content; Qt leaves them out of a clipboard's formats.
bool isMetaTarget(const QString &name)
{
    return name == u"TARGETS" || name == u"MULTIPLE" || name == u"TIMESTAMP" || name == u"SAVE_TARGETS";
}

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

int eventType(const void *event)
{
    return static_cast<const xcb_generic_event_t *>(event)->response_type & ~0x80;
}

QList<QUrl> parseUriList(const QByteArray &bytes)
{
    QList<QUrl> urls;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url(QString::fromUtf8(line));
        if (url.isValid())
            urls.append(url);
        if (urls.size() >= maximumUrls)
            break;
    }
    return urls;
}

} // namespace

struct X11ClipboardReader::Transfer
{
    enum class Status { ok, refused, unanswered, tooLarge, failed };
    Status status = Status::failed;
    QByteArray data;
    // Only the start of the data was read (a transfer that keeps it).
    bool cut = false;
};

X11ClipboardReader::X11ClipboardReader() : X11ClipboardReader(Timeouts{}) {}

X11ClipboardReader::X11ClipboardReader(Timeouts timeouts) : m_timeouts(timeouts)
{
    m_cancel = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread.setObjectName(QStringLiteral("amvo-clipboard-reader"));
    m_thread.setMaxThreadCount(1);
}

X11ClipboardReader::~X11ClipboardReader()
{
    // A read waiting on a silent holder ends at once.
    m_stopping = true;
    if (m_cancel >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_cancel, &one, sizeof one);
    }
    m_thread.waitForDone();
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_cancel >= 0)
        ::close(m_cancel);
}

QFuture<std::optional<ClipboardContent>> X11ClipboardReader::read()
{
    auto promise = std::make_shared<QPromise<std::optional<ClipboardContent>>>();
    QFuture<std::optional<ClipboardContent>> future = promise->future();
    promise->start();
    m_thread.start([this, promise] {
        promise->addResult(m_stopping ? std::nullopt : readNow());
        promise->finish();
    });
    return future;
}

bool X11ClipboardReader::connect()
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_atoms.clear();
        m_atomNames.clear();
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int n = 0; n < screenNumber && screens.rem > 1; ++n)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_connection = connection;
    return true;
}

unsigned X11ClipboardReader::atom(const char *name)
{
    const QByteArray key(name);
    if (const auto found = m_atoms.constFind(key); found != m_atoms.cend())
        return *found;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(key.size()), name), nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    m_atoms.insert(key, reply->atom);
    m_atomNames.insert(reply->atom, QString::fromLatin1(key));
    return reply->atom;
}

QStringList X11ClipboardReader::atomNames(const QList<unsigned> &atoms)
{
    // Every unknown name is asked for at once, then the answers are taken.
    QList<std::pair<unsigned, xcb_get_atom_name_cookie_t>> asked;
    for (const unsigned each : atoms) {
        if (!m_atomNames.contains(each))
            asked.append({each, xcb_get_atom_name(m_connection, each)});
    }
    for (const auto &[each, cookie] : asked) {
        Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
        if (reply)
            m_atomNames.insert(each, QString::fromUtf8(xcb_get_atom_name_name(reply.get()),
                                                       xcb_get_atom_name_name_length(reply.get())));
    }
    QStringList names;
    for (const unsigned each : atoms)
        names.append(m_atomNames.value(each));
    return names;
}

bool X11ClipboardReader::waitForEvent(const std::function<bool(const void *)> &matches, qint64 deadline)
{
    QDeadlineTimer timer;
    timer.setDeadline(deadline);
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Events for windows of earlier reads (a holder that woke up
            // late) and for other steps are dropped here.
            const bool found = matches(event);
            std::free(event);
            if (found)
                return true;
        }
        if (m_stopping || xcb_connection_has_error(m_connection))
            return false;
        const qint64 remaining = timer.remainingTime();
        if (remaining == 0)
            return false;
        pollfd descriptors[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_cancel, POLLIN, 0}};
        if (::poll(descriptors, 2, int(std::min<qint64>(remaining, 60'000))) < 0 && errno != EINTR)
            return false;
        if (descriptors[1].revents)
            return false;
    }
}

X11ClipboardReader::Transfer X11ClipboardReader::convert(unsigned window, unsigned target, qsizetype cap,
                                                         qint64 readDeadline, bool keepStart)
{
    Transfer transfer;
    const unsigned property = atom("AMVO_SELECTION");
    const auto answerDeadline = [&] {
        const qint64 now = QDeadlineTimer::current().deadline();
        return std::min(now + m_timeouts.answerMilliseconds, readDeadline);
    };
    const auto unanswered = [&] {
        if (!m_stopping && !xcb_connection_has_error(m_connection))
            ++m_unanswered;
        transfer.status = Transfer::Status::unanswered;
        return transfer;
    };

    xcb_convert_selection(m_connection, window, atom("CLIPBOARD"), target, property, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    ++m_requestsSent;
    unsigned answered = XCB_ATOM_NONE;
    const bool notified = waitForEvent(
        [&](const void *event) {
            if (eventType(event) != XCB_SELECTION_NOTIFY)
                return false;
            const auto *notify = static_cast<const xcb_selection_notify_event_t *>(event);
            if (notify->requestor != window || notify->target != target)
                return false;
            answered = notify->property;
            return true;
        },
        answerDeadline());
    if (!notified)
        return unanswered();
    if (answered == XCB_ATOM_NONE) {
        transfer.status = Transfer::Status::refused;
        return transfer;
    }

    const auto units = [](qsizetype bytes) { return uint32_t(std::min<qsizetype>(bytes / 4 + 1, UINT32_MAX)); };
    const auto take = [&](qsizetype room) {
        return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units(room)),
            nullptr));
    };
    const auto deleteProperty = [&] {
        xcb_delete_property(m_connection, window, property);
        xcb_flush(m_connection);
    };

    Reply<xcb_get_property_reply_t> reply = take(cap);
    if (!reply)
        return transfer;
    const int length = xcb_get_property_value_length(reply.get());
    const char *value = static_cast<const char *>(xcb_get_property_value(reply.get()));
    if (reply->type != atom("INCR")) {
        deleteProperty();
        transfer.cut = reply->bytes_after > 0 || length > cap;
        if (transfer.cut && !keepStart) {
            transfer.status = Transfer::Status::tooLarge;
            return transfer;
        }
        transfer.data = QByteArray(value, std::min<qsizetype>(length, cap));
        transfer.status = Transfer::Status::ok;
        return transfer;
    }

    // In increments: the holder names a lower bound of the size, then
    // writes each piece after we delete the previous one; an empty piece
    // ends it. Past the cap we stop deleting, and the holder gives up.
    if (length >= 4) {
        quint32 announced = 0;
        std::memcpy(&announced, value, sizeof announced);
        if (qsizetype(announced) > cap && !keepStart) {
            transfer.status = Transfer::Status::tooLarge;
            return transfer;
        }
    }
    deleteProperty();
    QByteArray data;
    for (;;) {
        const bool arrived = waitForEvent(
            [&](const void *event) {
                if (eventType(event) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto *notify = static_cast<const xcb_property_notify_event_t *>(event);
                return notify->window == window && notify->atom == property
                    && notify->state == XCB_PROPERTY_NEW_VALUE;
            },
            answerDeadline());
        if (!arrived)
            return unanswered();
        const qsizetype room = cap - data.size();
        Reply<xcb_get_property_reply_t> piece = take(room);
        if (!piece)
            return transfer;
        const int pieceLength = xcb_get_property_value_length(piece.get());
        if (pieceLength == 0) {
            deleteProperty();
            transfer.data = data;
            transfer.status = Transfer::Status::ok;
            return transfer;
        }
        if (piece->bytes_after > 0 || pieceLength > room) {
            if (keepStart) {
                transfer.data = data + QByteArray(static_cast<const char *>(xcb_get_property_value(piece.get())),
                                                  std::min<qsizetype>(pieceLength, room));
                transfer.cut = true;
                transfer.status = Transfer::Status::ok;
                return transfer;
            }
            transfer.status = Transfer::Status::tooLarge;
            return transfer;
        }
        data.append(static_cast<const char *>(xcb_get_property_value(piece.get())), pieceLength);
        deleteProperty();
    }
}

std::optional<ClipboardContent> X11ClipboardReader::readNow()
{
    if (!connect())
        return std::nullopt;
    const qint64 readDeadline = QDeadlineTimer::current().deadline() + m_timeouts.readMilliseconds;
    // A window of this read alone: answers that a holder sends after we
    // gave up name a window that no longer exists and are never mistaken
    // for those of a later read.
    const xcb_window_t window = xcb_generate_id(m_connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);

    const auto readFrom = [&]() -> std::optional<ClipboardContent> {
        using Status = Transfer::Status;
        // Of a longer list, the first formats are looked at and the content
        // tells that others went unseen.
        const Transfer targets = convert(window, atom("TARGETS"), targetListBytes, readDeadline, true);
        if (targets.status == Status::refused)
            return ClipboardContent{}; // nothing holds the selection
        if (targets.status != Status::ok)
            return std::nullopt;
        QList<unsigned> offered;
        for (qsizetype at = 0; at + 4 <= targets.data.size(); at += 4) {
            quint32 each = 0;
            std::memcpy(&each, targets.data.constData() + at, sizeof each);
            offered.append(each);
        }
        const QStringList names = atomNames(offered);
        ClipboardContent content;
        content.formatsCut = targets.cut;
        QHash<QString, unsigned> atomOf;
        for (qsizetype n = 0; n < names.size(); ++n) {
            if (names[n].isEmpty() || isMetaTarget(names[n]) || atomOf.contains(names[n]))
                continue;
            atomOf.insert(names[n], offered[n]);
            content.types.append(names[n]);
        }
        // Nothing of a concealed copy is read beyond what tells it is one.
        if (content.isConcealed())
            return content;
        if (const auto hint = atomOf.constFind(ClipboardContent::passwordManagerHintType); hint != atomOf.cend()) {
            const Transfer read = convert(window, *hint, hintBytes, readDeadline);
            if (read.status == Status::unanswered)
                return std::nullopt;
            content.passwordManagerHint = read.data;
            if (content.isConcealed())
                return content;
        }
        for (const char *type : imageTypes) {
            const auto offeredImage = atomOf.constFind(QLatin1StringView(type));
            if (offeredImage == atomOf.cend())
                continue;
            const Transfer read = convert(window, *offeredImage, ClipboardContent::imageByteLimit, readDeadline);
            if (read.status == Status::unanswered)
                return std::nullopt;
            if (read.status == Status::ok)
                content.image = read.data;
            if (read.status == Status::ok || read.status == Status::tooLarge)
                break;
        }
        if (content.hasImage())
            return content;
        if (const auto list = atomOf.constFind(QLatin1StringView(uriListType)); list != atomOf.cend()) {
            const Transfer read = convert(window, *list, uriListBytes, readDeadline);
            if (read.status == Status::unanswered)
                return std::nullopt;
            content.urls = parseUriList(read.data);
            for (const QUrl &url : std::as_const(content.urls)) {
                if (url.isLocalFile())
                    return content; // a copied file is all the history takes
            }
        }
        for (const char *type : textTypes) {
            const auto offeredText = atomOf.constFind(QLatin1StringView(type));
            if (offeredText == atomOf.cend())
                continue;
            const Transfer read = convert(window, *offeredText, ClipboardContent::textByteLimit, readDeadline);
            if (read.status == Status::unanswered)
                return std::nullopt;
            if (read.status == Status::tooLarge) {
                content.textIsCut = true;
                break;
            }
            if (read.status == Status::ok) {
                content.text = qstrcmp(type, "STRING") == 0 ? QString::fromLatin1(read.data) : QString::fromUtf8(read.data);
                break;
            }
        }
        return content;
    };
    std::optional<ClipboardContent> content = readFrom();
    xcb_destroy_window(m_connection, window);
    xcb_flush(m_connection);
    return content;
}
