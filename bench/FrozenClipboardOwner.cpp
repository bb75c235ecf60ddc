// The frozen clipboard holder of the clipboard bench: an X client that
// takes the CLIPBOARD selection and never answers a request for it, taking
// it anew every few seconds as an application copying again would. Meanwhile
// it pings a window of the program under test (_NET_WM_PING, which Qt
// answers from its main thread) every 20 ms and reports how late the answers
// came: what a user feels as the rail freezing. With "quiet" it does not
// ping, so that the program's CPU time is its own cost of the holder.
//
//   FrozenClipboardOwner PID SECONDS COPY_EVERY_SECONDS [quiet]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

std::optional<uint32_t> cardinal(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<uint32_t> value;
    if (reply && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<uint32_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

// Whether the window takes part in the ping protocol: the toolkit's client
// leader carries the process id too, but it is no window that answers.
bool answersPings(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t ping)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool found = false;
    if (reply) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        found = std::find(atoms, atoms + count, ping) != atoms + count;
    }
    std::free(reply);
    return found;
}

// A window of the process (by _NET_WM_PID) that answers pings, searched two
// levels below the root: a window manager puts each client inside a frame of
// its own.
std::optional<xcb_window_t> windowOf(xcb_connection_t *connection, xcb_window_t parent, uint32_t pid,
                                     xcb_atom_t pidAtom, xcb_atom_t protocols, xcb_atom_t ping, int depth)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
    if (!tree)
        return std::nullopt;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::optional<xcb_window_t> found;
    for (int n = 0; n < count && !found; ++n) {
        if (cardinal(connection, children[n], pidAtom) == pid && answersPings(connection, children[n], protocols, ping))
            found = children[n];
        else if (depth > 0)
            found = windowOf(connection, children[n], pid, pidAtom, protocols, ping, depth - 1);
    }
    std::free(tree);
    return found;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "quiet") == 0)) {
        std::fprintf(stderr, "usage: %s PID SECONDS COPY_EVERY_SECONDS [quiet]\n", argv[0]);
        return 2;
    }
    const uint32_t pid = uint32_t(std::strtoul(argv[1], nullptr, 10));
    const double seconds = std::atof(argv[2]);
    const double copyEvery = std::atof(argv[3]);
    const bool quiet = argc == 5;

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "FrozenClipboardOwner: no X server\n");
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Two connections: the holder never reads its events (so it never
    // answers), the prober reads the pings' answers.
    xcb_connection_t *holder = xcb_connect(nullptr, nullptr);
    const xcb_window_t holderWindow = xcb_generate_id(holder);
    xcb_create_window(holder, XCB_COPY_FROM_PARENT, holderWindow, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(holder, "CLIPBOARD");

    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(connection, "_NET_WM_PING");
    const std::optional<xcb_window_t> target = windowOf(connection, screen->root, pid, atom(connection, "_NET_WM_PID"), protocols, ping, 2);
    if (!target) {
        std::fprintf(stderr, "FrozenClipboardOwner: no window of process %u\n", pid);
        return 1;
    }
    // The toolkit sends its answers to the root window for the clients that
    // watch the root's own structure.
    const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection);

    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Clock::time_point nextCopy = start;
    Clock::time_point nextPing = start;
    int copies = 0;
    uint32_t sequence = 0;
    std::map<uint32_t, Clock::time_point> sent;
    std::vector<double> lateness;
    const auto milliseconds = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };

    while (Clock::now() < end) {
        const Clock::time_point now = Clock::now();
        if (now >= nextCopy) {
            xcb_set_selection_owner(holder, holderWindow, clipboard, XCB_CURRENT_TIME);
            xcb_flush(holder);
            ++copies;
            nextCopy += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(copyEvery));
        }
        if (!quiet && now >= nextPing) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = *target;
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = ++sequence;
            message.data.data32[2] = *target;
            char bytes[32]{};
            std::memcpy(bytes, &message, sizeof message);
            xcb_send_event(connection, 0, *target, XCB_EVENT_MASK_NO_EVENT, bytes);
            xcb_flush(connection);
            sent[sequence] = now;
            nextPing += std::chrono::milliseconds(20);
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                const auto *reply = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (reply->type == protocols && reply->data.data32[0] == ping) {
                    const auto found = sent.find(reply->data.data32[1]);
                    if (found != sent.end()) {
                        lateness.push_back(milliseconds(Clock::now() - found->second));
                        sent.erase(found);
                    }
                }
            }
            std::free(event);
        }
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, 5);
    }
    // Pings still unanswered count as late as the run is long.
    const size_t unanswered = sent.size();
    for (const auto &[each, at] : sent)
        lateness.push_back(milliseconds(Clock::now() - at));
    std::printf("copies by the frozen holder: %d   pings: %u, unanswered at the end: %zu\n", copies, sequence, unanswered);
    if (!quiet)
        std::printf("answer lateness (ms): p50 %.1f   p99 %.1f   max %.1f\n", percentile(lateness, 0.5),
                percentile(lateness, 0.99), lateness.empty() ? 0.0 : *std::max_element(lateness.begin(), lateness.end()));
    xcb_disconnect(holder);
    xcb_disconnect(connection);
    return 0;
}
