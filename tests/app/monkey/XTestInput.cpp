/*
 * Turns pointer moves, clicks, wheel steps and typed text into XTest requests on one xcb
 * connection. The constructor reads the keymap once into m_keys (keysym to key code and shift
 * state) and m_spareCodes (codes with no symbol); from then on placeOf() answers from that table
 * and adds to it when a character is new. Every gesture ends in a flush, since xcb otherwise keeps
 * requests in its buffer, while sync() also waits for the server.
 */
#include "XTestInput.h"

#include <QSize>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

XTestInput::XTestInput(const QByteArray &display)
    : m_connection(xcb_connect(display.constData(), nullptr))
{
    // Without a connection there is no setup to read, so the root and the keymap stay empty.
    // Callers check isConnected() before using the rest.
    if (!isConnected())
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    loadKeymap();
}

XTestInput::~XTestInput()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XTestInput::isConnected() const
{
    return m_connection && !xcb_connection_has_error(m_connection);
}

QSize XTestInput::screenSize() const
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    return QSize(screen->width_in_pixels, screen->height_in_pixels);
}

void XTestInput::loadKeymap()
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const uint8_t first = setup->min_keycode;
    // X key codes lie between 8 and 255, so the count is at most 248 and fits the byte.
    const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t *reply =
        xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, first, count), nullptr);
    if (!reply)
        return;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    for (int index = 0; index < count; ++index) {
        const auto code = uint8_t(first + index);
        bool empty = true;
        for (int column = 0; column < perCode; ++column) {
            const xcb_keysym_t symbol = symbols[index * perCode + column];
            // Zero is the keysym for "nothing here".
            if (symbol == 0)
                continue;
            empty = false;
            // The plain and the shifted place of the first group only.
            if (column < 2 && !m_keys.contains(symbol))
                m_keys.insert(symbol, KeyPlace{code, column == 1});
        }
        // Codes that type nothing are free to borrow.
        if (empty)
            m_spareCodes.append(code);
    }
    std::free(reply);
    m_shiftCode = m_keys.value(shift).code;
}

XTestInput::KeyPlace XTestInput::placeOf(uint32_t keysym)
{
    // A character bound earlier is found here too, so it takes up one spare code however often it
    // is typed. With no spare left the answer has code 0, which tap() and key() skip.
    if (const auto found = m_keys.constFind(keysym); found != m_keys.cend())
        return *found;
    if (m_spareCodes.isEmpty())
        return {};
    // The server orders the mapping change before the key, so the program
    // reads the key with a map that has it.
    const KeyPlace place{m_spareCodes.takeLast(), false};
    // The same symbol stands in the plain and the shifted column, so the key types it whether or
    // not Shift is down.
    const xcb_keysym_t symbols[2] = {keysym, keysym};
    xcb_change_keyboard_mapping(m_connection, 1, place.code, 2, symbols);
    sync();
    m_keys.insert(keysym, place);
    return place;
}

void XTestInput::fake(uint8_t type, uint8_t detail, QPoint at)
{
    // For motion, detail 0 means absolute coordinates, measured on the root window. Buttons and
    // keys take no position: they act where the pointer or the focus is.
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME,
                        type == XCB_MOTION_NOTIFY ? m_root : xcb_window_t(XCB_WINDOW_NONE), int16_t(at.x()), int16_t(at.y()), 0);
}

void XTestInput::move(QPoint to)
{
    fake(XCB_MOTION_NOTIFY, 0, to);
    xcb_flush(m_connection);
}

void XTestInput::glide(QPoint from, QPoint to, int steps)
{
    steps = std::max(1, steps);
    // Starts at step 1, as the pointer is taken to be at the first point already. From x 0 to 100
    // in 4 steps it visits 25, 50, 75 and 100, and multiplying before dividing makes the last step
    // land exactly on the target.
    for (int step = 1; step <= steps; ++step) {
        move(from + (to - from) * step / steps);
        QThread::msleep(8);
    }
}

void XTestInput::press(Button button)
{
    fake(XCB_BUTTON_PRESS, button);
    xcb_flush(m_connection);
}

void XTestInput::release(Button button)
{
    fake(XCB_BUTTON_RELEASE, button);
    xcb_flush(m_connection);
}

void XTestInput::click(QPoint at, Button button, int count)
{
    move(at);
    for (int i = 0; i < count; ++i) {
        fake(XCB_BUTTON_PRESS, button);
        fake(XCB_BUTTON_RELEASE, button);
    }
    xcb_flush(m_connection);
}

void XTestInput::scroll(QPoint at, int steps, bool horizontal)
{
    move(at);
    // A wheel notch is a press and release of its own button, so the sign picks the button and the
    // size gives the number of notches: -3 vertical is three clicks of wheelUp.
    const Button button = horizontal ? (steps > 0 ? wheelRight : wheelLeft) : (steps > 0 ? wheelDown : wheelUp);
    for (int i = 0; i < std::abs(steps); ++i) {
        fake(XCB_BUTTON_PRESS, button);
        fake(XCB_BUTTON_RELEASE, button);
    }
    xcb_flush(m_connection);
}

void XTestInput::tap(const KeyPlace &place)
{
    if (!place.code)
        return;
    if (place.shifted && m_shiftCode)
        fake(XCB_KEY_PRESS, m_shiftCode);
    fake(XCB_KEY_PRESS, place.code);
    fake(XCB_KEY_RELEASE, place.code);
    if (place.shifted && m_shiftCode)
        fake(XCB_KEY_RELEASE, m_shiftCode);
    xcb_flush(m_connection);
}

void XTestInput::key(uint32_t keysym, std::initializer_list<uint32_t> modifiers)
{
    for (uint32_t modifier : modifiers) {
        if (const uint8_t code = placeOf(modifier).code)
            fake(XCB_KEY_PRESS, code);
    }
    tap(placeOf(keysym));
    // Released in reverse order, so the modifier pressed first is held longest, as by hand.
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
        if (const uint8_t code = placeOf(*modifier).code)
            fake(XCB_KEY_RELEASE, code);
    }
    xcb_flush(m_connection);
}

void XTestInput::type(const QString &text)
{
    for (const char32_t character : text.toUcs4()) {
        // Latin-1 characters are their own keysyms; other characters are their code point with
        // 0x01000000 set. Arabic alef, U+0627, becomes 0x01000627. Newline and tab map to the keys
        // that produce them.
        uint32_t keysym;
        if (character == U'\n')
            keysym = enter;
        else if (character == U'\t')
            keysym = tab;
        else if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff))
            keysym = character;
        else
            keysym = 0x01000000 | character;
        tap(placeOf(keysym));
    }
}

QPoint XTestInput::pointer() const
{
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
    if (!reply)
        return {};
    const QPoint at(reply->root_x, reply->root_y);
    std::free(reply);
    return at;
}

void XTestInput::sync()
{
    // The server answers a connection's requests in order, so the reply to this harmless question
    // proves that the earlier ones were handled.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
