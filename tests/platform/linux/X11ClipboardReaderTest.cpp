// Reading the X11 clipboard from applications that answer slowly, never,
// or with more than the history keeps: the main thread never waits, a
// silent holder costs one unanswered request per copy, and large data is
// read in increments only up to the cap.
#include "FakeClock.h"
#include "WaitFor.h"
#include "platform/ClipboardContent.h"
#include "platform/linux/QtClipboard.h"
#include "services/ClipboardService.h"

#include <QHash>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

// Another X client that takes the CLIPBOARD selection. A silent one never
// reads its events, so it never answers a request; an answering one serves
// its offers from a thread of its own, in increments (INCR) of the given
// size when that is not zero.
class SelectionHolder
{
public:
    struct Offer
    {
        QByteArray type;
        QByteArray data;
    };

    // extraTargets are further formats it names but never serves, after
    // its offers or, with extraFirst, before them.
    explicit SelectionHolder(QList<Offer> offers = {}, bool answers = false, qsizetype increment = 0,
                             const QList<QByteArray> &extraTargets = {}, bool extraFirst = false)
        : m_offers(std::move(offers))
        , m_increment(increment)
        , m_extraFirst(extraFirst)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        m_incr = atom("INCR");
        for (const Offer &offer : m_offers)
            m_offerAtoms.insert(atom(offer.type.constData()), offer);
        // Asked for all at once, then the answers taken.
        QList<xcb_intern_atom_cookie_t> asked;
        for (const QByteArray &name : extraTargets)
            asked.append(xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()));
        for (const xcb_intern_atom_cookie_t &cookie : std::as_const(asked)) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
            m_extraTargets.append(reply->atom);
            std::free(reply);
        }
        xcb_flush(m_connection);
        if (answers) {
            m_stop = ::eventfd(0, EFD_CLOEXEC);
            m_thread = std::thread([this] { serve(); });
        }
    }
    ~SelectionHolder()
    {
        if (m_thread.joinable()) {
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_stop, &one, sizeof one);
            m_thread.join();
            ::close(m_stop);
        }
        xcb_disconnect(m_connection);
    }

    // A copy: the holder takes the selection (again).
    void take()
    {
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    qint64 bytesSent() const { return m_bytesSent; }
    int requestsFor(const QByteArray &type) const
    {
        const QMutexLocker locker(&m_lock);
        return m_requests.value(type);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        std::free(reply);
        return value;
    }

    void notify(const xcb_selection_request_event_t *request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t event{};
        event.response_type = XCB_SELECTION_NOTIFY;
        event.time = request->time;
        event.requestor = request->requestor;
        event.selection = request->selection;
        event.target = request->target;
        event.property = property;
        char bytes[32]{};
        std::memcpy(bytes, &event, sizeof event);
        xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, bytes);
    }

    void answer(const xcb_selection_request_event_t *request)
    {
        const xcb_atom_t property = request->property ? request->property : request->target;
        if (request->target == m_targets) {
            QList<xcb_atom_t> atoms{m_targets};
            atoms += m_extraFirst ? m_extraTargets + m_offerAtoms.keys() : m_offerAtoms.keys() + m_extraTargets;
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                                uint32_t(atoms.size()), atoms.constData());
            notify(request, property);
            return;
        }
        const auto offer = m_offerAtoms.constFind(request->target);
        if (offer == m_offerAtoms.cend()) {
            notify(request, XCB_ATOM_NONE);
            return;
        }
        {
            const QMutexLocker locker(&m_lock);
            m_requests[offer->type] += 1;
        }
        if (m_increment > 0 && offer->data.size() > m_increment) {
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, request->requestor, XCB_CW_EVENT_MASK, &events);
            const uint32_t size = uint32_t(offer->data.size());
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property, m_incr, 32, 1, &size);
            m_transfers.insert({request->requestor, property}, Transfer{request->target, offer->data, 0});
        } else {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property, request->target, 8,
                                uint32_t(offer->data.size()), offer->data.constData());
            m_bytesSent += offer->data.size();
        }
        notify(request, property);
    }

    // The requestor deleted the property: the next piece, or the empty one
    // that ends the transfer.
    void nextPiece(const xcb_property_notify_event_t *deleted)
    {
        const auto transfer = m_transfers.find({deleted->window, deleted->atom});
        if (transfer == m_transfers.end())
            return;
        const QByteArray piece = transfer->data.mid(transfer->offset, m_increment);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, deleted->window, deleted->atom, transfer->type, 8,
                            uint32_t(piece.size()), piece.constData());
        transfer->offset += piece.size();
        m_bytesSent += piece.size();
        if (piece.isEmpty())
            m_transfers.erase(transfer);
    }

    void serve()
    {
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                switch (event->response_type & ~0x80) {
                case XCB_SELECTION_REQUEST:
                    answer(reinterpret_cast<xcb_selection_request_event_t *>(event));
                    break;
                case XCB_PROPERTY_NOTIFY: {
                    const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
                    if (notify->state == XCB_PROPERTY_DELETE)
                        nextPiece(notify);
                    break;
                }
                default:
                    break;
                }
                std::free(event);
            }
            xcb_flush(m_connection);
            pollfd descriptors[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_stop, POLLIN, 0}};
            ::poll(descriptors, 2, -1);
            if (descriptors[1].revents)
                return;
        }
    }

    struct Transfer
    {
        xcb_atom_t type = XCB_ATOM_NONE;
        QByteArray data;
        qsizetype offset = 0;
    };

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0;
    xcb_atom_t m_targets = 0;
    xcb_atom_t m_incr = 0;
    QList<Offer> m_offers;
    QHash<xcb_atom_t, Offer> m_offerAtoms;
    qsizetype m_increment = 0;
    QList<xcb_atom_t> m_extraTargets;
    bool m_extraFirst = false;
    QHash<std::pair<xcb_window_t, xcb_atom_t>, Transfer> m_transfers;
    mutable QMutex m_lock;
    QHash<QByteArray, int> m_requests;
    std::atomic<qint64> m_bytesSent = 0;
    int m_stop = -1;
    std::thread m_thread;
};

class X11ClipboardReaderTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_qs) << "needs the X server"; }

    // The history on the application's real clipboard.
    void makeHistory(X11ClipboardReader::Timeouts timeouts)
    {
        clipboard = std::make_unique<QtClipboard>(timeouts);
        service = std::make_unique<ClipboardService>(*clipboard, folder.path(), clock, [] { return QStringList(); });
    }
    // Another application copies; the change reaches Qt from the server.
    void copy(SelectionHolder &holder)
    {
        const int before = clipboard->changeCount();
        holder.take();
        ASSERT_TRUE(waitFor([&] { return clipboard->changeCount() != before; }));
    }
    struct Answer
    {
        bool answered = false;
        std::optional<ClipboardItem> item;
    };
    std::shared_ptr<Answer> poll()
    {
        auto answer = std::make_shared<Answer>();
        service->captureLatestIfNeeded([answer](std::optional<ClipboardCaptureResult> result) {
            answer->answered = true;
            if (result)
                answer->item = result->item;
        });
        return answer;
    }
    std::optional<ClipboardItem> pollAndWait()
    {
        const std::shared_ptr<Answer> answer = poll();
        EXPECT_TRUE(waitFor([&] { return answer->answered; }, 30000));
        return answer->item;
    }
    // A holder that went before leaves with a change of its own, which the
    // first look may find alone: look again once the next change is in.
    std::optional<ClipboardItem> pollForItem()
    {
        for (int look = 0; look < 3; ++look) {
            if (std::optional<ClipboardItem> item = pollAndWait())
                return item;
            waitFor([&] { return clipboard->changeCount() != service->lastChangeCount(); }, 2000);
        }
        return std::nullopt;
    }

    QTemporaryDir folder;
    FakeClock clock;
    std::unique_ptr<QtClipboard> clipboard;
    std::unique_ptr<ClipboardService> service;
};

TEST_F(X11ClipboardReaderTest, ASilentHolderNeverHoldsUpThePoll)
{
    // A holder that would be waited for a minute, were anyone waiting.
    makeHistory({60'000, 60'000});
    SelectionHolder silent;
    copy(silent);
    const std::shared_ptr<Answer> answer = poll();
    EXPECT_TRUE(service->isReading());
    ASSERT_TRUE(waitFor([&] { return clipboard->x11Reader() && clipboard->x11Reader()->requestsSent() == 1; }));
    EXPECT_FALSE(answer->answered);

    // Copying again from the same silent holder asks nothing more while
    // the first request waits.
    copy(silent);
    poll();
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard->x11Reader()->requestsSent(), 1);

    // Quitting does not wait out the minute: the reader is told to stop.
    service.reset();
    clipboard.reset();
}

TEST_F(X11ClipboardReaderTest, ASilentHolderCostsOneUnansweredRequestPerCopy)
{
    makeHistory({200, 2'000});
    {
        SelectionHolder silent;
        copy(silent);
        EXPECT_FALSE(pollAndWait());
        EXPECT_EQ(clipboard->x11Reader()->requestsSent(), 1) << "one request, not one per format";
        EXPECT_EQ(clipboard->x11Reader()->unansweredRequests(), 1);
    }
    // The next copy, by an application that answers, is read as usual.
    SelectionHolder answering({{"UTF8_STRING", "copied after the silence"}}, true);
    copy(answering);
    const std::optional<ClipboardItem> item = pollForItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->value, u"copied after the silence"_qs);
    EXPECT_EQ(clipboard->x11Reader()->unansweredRequests(), 1);
}

TEST_F(X11ClipboardReaderTest, LargeDataArrivesInIncrementsUpToTheCap)
{
    makeHistory({2'000, 10'000});
    constexpr qsizetype increment = 16 * 1024;
    QSignalSpy refused(service.get(), &ClipboardService::textTooLongToKeep);

    // 40 KiB in pieces of 16: read whole.
    QByteArray kept(40 * 1024, 'k');
    kept[7] = ' ';
    {
        SelectionHolder holder({{"UTF8_STRING", kept}}, true, increment);
        copy(holder);
        const std::optional<ClipboardItem> item = pollAndWait();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->value.toUtf8(), kept);
    }

    // 8 MB: the reader stops asking for pieces at the cap.
    SelectionHolder holder({{"UTF8_STRING", QByteArray(8 * 1024 * 1024, 'x')}}, true, increment);
    copy(holder);
    // The earlier holder's leaving is a change of its own, and may be the
    // one the first look finds; a look reads only after a change, so the
    // text is read once. The refusal is told by a queued signal.
    for (int look = 0; look < 3 && refused.count() == 0; ++look) {
        EXPECT_FALSE(pollAndWait());
        waitFor([&] { return refused.count() == 1; }, 2000);
    }
    EXPECT_EQ(refused.count(), 1);
    EXPECT_LE(holder.bytesSent(), ClipboardContent::textByteLimit + increment);
}

// An application that names 60,000 formats: the text is looked for among
// the first few hundred and kept when it is there; when it lies beyond
// them, the copy is said not to be kept.
TEST_F(X11ClipboardReaderTest, EndlessFormatsAreLookedAtOnlySoFar)
{
    makeHistory({2'000, 10'000});
    QSignalSpy notKept(service.get(), &ClipboardService::tooManyFormatsToKeep);
    QList<QByteArray> formats;
    for (int n = 0; n < 60'000; ++n)
        formats.append("application/x-amvo-format-" + QByteArray::number(n));
    {
        SelectionHolder holder({{"UTF8_STRING", "named among the first"}}, true, 0, formats);
        copy(holder);
        const std::optional<ClipboardItem> item = pollForItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->value, u"named among the first"_qs);
        EXPECT_EQ(notKept.count(), 0);
    }
    SelectionHolder buried({{"UTF8_STRING", "named last"}}, true, 0, formats, true);
    copy(buried);
    for (int look = 0; look < 3 && notKept.count() == 0; ++look) {
        EXPECT_FALSE(pollAndWait());
        waitFor([&] { return notKept.count() == 1; }, 2000);
    }
    EXPECT_EQ(notKept.count(), 1);
    EXPECT_EQ(buried.requestsFor("UTF8_STRING"), 0);
}

TEST_F(X11ClipboardReaderTest, NothingOfAConcealedCopyIsReadButItsMark)
{
    makeHistory({2'000, 10'000});
    SelectionHolder holder({{"x-kde-passwordManagerHint", "secret"}, {"UTF8_STRING", "hunter2"}}, true);
    copy(holder);
    EXPECT_FALSE(pollAndWait());
    EXPECT_EQ(holder.requestsFor("x-kde-passwordManagerHint"), 1);
    EXPECT_EQ(holder.requestsFor("UTF8_STRING"), 0);
}

} // namespace
