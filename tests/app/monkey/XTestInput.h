#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>

struct xcb_connection_t;

// The real pointer and keyboard of an X server, driven through XTest as a
// user's would be: the program sees device events, not synthetic ones.
// Text that the keymap cannot type (Arabic, emoji) is typed through spare
// key codes, each bound to one character for good the first time it is
// needed, as xdotool does (rebinding a code while the program may still be
// reading an earlier key would type the wrong character).
class XTestInput
{
public:
    enum Button : uint8_t { left = 1, middle = 2, right = 3, wheelUp = 4, wheelDown = 5, wheelLeft = 6, wheelRight = 7 };
    // Keysyms a test uses by name.
    enum Key : uint32_t {
        backspace = 0xff08, tab = 0xff09, enter = 0xff0d, escape = 0xff1b, deleteKey = 0xffff,
        home = 0xff50, leftArrow = 0xff51, upArrow = 0xff52, rightArrow = 0xff53, downArrow = 0xff54,
        pageUp = 0xff55, pageDown = 0xff56, end = 0xff57, space = 0x20,
        shift = 0xffe1, control = 0xffe3, alt = 0xffe9,
    };

    explicit XTestInput(const QByteArray &display);
    ~XTestInput();
    XTestInput(const XTestInput &) = delete;
    XTestInput &operator=(const XTestInput &) = delete;

    bool isConnected() const;
    QSize screenSize() const;

    void move(QPoint to);
    // Moves in steps, as a hand does, so hover and drag thresholds see it.
    void glide(QPoint from, QPoint to, int steps);
    void press(Button button);
    void release(Button button);
    void click(QPoint at, Button button = left, int count = 1);
    // Positive steps scroll down (or right), negative up (or left).
    void scroll(QPoint at, int steps, bool horizontal = false);

    // One key, with modifiers held around it (keysyms, e.g. control).
    void key(uint32_t keysym, std::initializer_list<uint32_t> modifiers = {});
    void type(const QString &text);

    QPoint pointer() const;
    // Returns once the server has handled everything sent so far.
    void sync();

private:
    struct KeyPlace
    {
        uint8_t code = 0;
        bool shifted = false;
    };
    void loadKeymap();
    KeyPlace placeOf(uint32_t keysym);
    void fake(uint8_t type, uint8_t detail, QPoint at = QPoint(0, 0));
    void tap(const KeyPlace &place);

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    QHash<uint32_t, KeyPlace> m_keys;
    QList<uint8_t> m_spareCodes;
    uint8_t m_shiftCode = 0;
};
