#pragma once

#include <QtGlobal>
#include <Qt>

class QInputEvent;
class QKeyEvent;

namespace quenlark {

// Virtual key codes by the names the key handlers compare against. The values are those of the
// ANSI keyboard's virtual key codes, so that handlers and stored shortcuts read the same on
// every platform; of() turns a Qt key event into one. `enter` and `keypadEnter` are both the
// keypad's Enter key; a handler that accepts Return accepts `returnKey` and `enter` alike
// (isAccept()).
struct KeyCode {
    static constexpr quint16 unknown = 0xFFFF;

    static constexpr quint16 returnKey = 36, enter = 76, tab = 48, space = 49, deleteKey = 51, escape = 53,
                             command = 55, shift = 56, capsLock = 57, option = 58, control = 59, rightShift = 60,
                             rightOption = 61, rightControl = 62, leftArrow = 123, rightArrow = 124,
                             downArrow = 125, upArrow = 126, volumeUp = 72, volumeDown = 73, mute = 74, help = 114,
                             home = 115, pageUp = 116, forwardDelete = 117, end = 119, pageDown = 121, function = 63;

    static constexpr quint16 F1 = 122, F2 = 120, F3 = 99, F4 = 118, F5 = 96, F6 = 97, F7 = 98, F8 = 100, F9 = 101,
                             F10 = 109, F11 = 103, F12 = 111, F13 = 105, F14 = 107, F15 = 113, F16 = 106, F17 = 64,
                             F18 = 79, F19 = 80, F20 = 90;

    static constexpr quint16 a = 0, s = 1, d = 2, f = 3, h = 4, g = 5, z = 6, x = 7, c = 8, v = 9, b = 11, q = 12,
                             w = 13, e = 14, r = 15, y = 16, t = 17, o = 31, u = 32, i = 34, p = 35, l = 37, j = 38,
                             k = 40, n = 45, m = 46;

    static constexpr quint16 zero = 29, one = 18, two = 19, three = 20, four = 21, five = 23, six = 22, seven = 26,
                             eight = 28, nine = 25;

    static constexpr quint16 equal = 24, minus = 27, semicolon = 41, quote = 39, comma = 43, period = 47, slash = 44,
                             backslash = 42, grave = 50, leftBracket = 33, rightBracket = 30;

    static constexpr quint16 keypadDecimal = 65, keypadMultiply = 67, keypadPlus = 69, keypadClear = 71,
                             keypadDivide = 75, keypadEnter = 76, keypadMinus = 78, keypadEquals = 81, keypad0 = 82,
                             keypad1 = 83, keypad2 = 84, keypad3 = 85, keypad4 = 86, keypad5 = 87, keypad6 = 88,
                             keypad7 = 89, keypad8 = 91, keypad9 = 92;

    // The code of a Qt key (with the keypad flag from the event's modifiers); `unknown` for
    // keys without one.
    static quint16 of(const QKeyEvent* event);
    static quint16 of(int qtKey, Qt::KeyboardModifiers modifiers);

    // Return or the keypad's Enter.
    static constexpr bool isAccept(quint16 code) { return code == returnKey || code == enter; }
};

// Tests of an event's modifier keys. `command` is Qt's ControlModifier, which is the Command key
// on macOS and Ctrl elsewhere; `control` is Qt's MetaModifier (Control on macOS).
struct ModifierKeys {
    static bool command(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::ControlModifier); }
    static bool option(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::AltModifier); }
    static bool shift(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::ShiftModifier); }
    static bool control(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::MetaModifier); }

    static bool command(const QInputEvent* event);
    static bool option(const QInputEvent* event);
    static bool shift(const QInputEvent* event);
    static bool control(const QInputEvent* event);
};

} // namespace quenlark
