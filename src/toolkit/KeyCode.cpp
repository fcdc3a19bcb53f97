/*
 * Translates Qt keys to the virtual key codes through two constant tables. An event carrying the
 * keypad flag is looked up in the keypad table first, and a key not found there goes on to the
 * main table, whose misses give `unknown`. The modifier tests at the end unpack an event for the
 * flag tests in the header.
 */
#include "toolkit/KeyCode.h"

#include <QHash>
#include <QKeyEvent>

namespace quenlark {

namespace {
using K = KeyCode;

// Keys that mean the same with or without the keypad flag, and shifted symbols by their key on
// an ANSI keyboard.
const QHash<int, quint16>& mainKeys()
{
    // The lookup goes by the symbol Qt reports, not by the physical key: "!" gives the code of 1,
    // which is 18, and "&" that of 7, which is 26. On a layout where Shift+7 types "/", the result
    // is therefore `slash`, 44. Key_Control maps to `command` and Key_Meta to `control`, in step
    // with ModifierKeys. Key_Shift gives `shift` for either side, so `rightShift` is not produced
    // here.
    static const QHash<int, quint16> map = {
        {Qt::Key_Return, K::returnKey}, {Qt::Key_Enter, K::enter}, {Qt::Key_Tab, K::tab}, {Qt::Key_Backtab, K::tab},
        {Qt::Key_Space, K::space}, {Qt::Key_Backspace, K::deleteKey}, {Qt::Key_Escape, K::escape},
        {Qt::Key_Control, K::command}, {Qt::Key_Shift, K::shift}, {Qt::Key_CapsLock, K::capsLock},
        {Qt::Key_Alt, K::option}, {Qt::Key_AltGr, K::rightOption}, {Qt::Key_Meta, K::control},
        {Qt::Key_Left, K::leftArrow}, {Qt::Key_Right, K::rightArrow}, {Qt::Key_Down, K::downArrow},
        {Qt::Key_Up, K::upArrow}, {Qt::Key_VolumeUp, K::volumeUp}, {Qt::Key_VolumeDown, K::volumeDown},
        {Qt::Key_VolumeMute, K::mute}, {Qt::Key_Help, K::help}, {Qt::Key_Home, K::home}, {Qt::Key_PageUp, K::pageUp},
        {Qt::Key_Delete, K::forwardDelete}, {Qt::Key_End, K::end}, {Qt::Key_PageDown, K::pageDown},
        {Qt::Key_F1, K::F1}, {Qt::Key_F2, K::F2}, {Qt::Key_F3, K::F3}, {Qt::Key_F4, K::F4}, {Qt::Key_F5, K::F5},
        {Qt::Key_F6, K::F6}, {Qt::Key_F7, K::F7}, {Qt::Key_F8, K::F8}, {Qt::Key_F9, K::F9}, {Qt::Key_F10, K::F10},
        {Qt::Key_F11, K::F11}, {Qt::Key_F12, K::F12}, {Qt::Key_F13, K::F13}, {Qt::Key_F14, K::F14},
        {Qt::Key_F15, K::F15}, {Qt::Key_F16, K::F16}, {Qt::Key_F17, K::F17}, {Qt::Key_F18, K::F18},
        {Qt::Key_F19, K::F19}, {Qt::Key_F20, K::F20}, {Qt::Key_Clear, K::keypadClear},
        {Qt::Key_A, K::a}, {Qt::Key_B, K::b}, {Qt::Key_C, K::c}, {Qt::Key_D, K::d}, {Qt::Key_E, K::e},
        {Qt::Key_F, K::f}, {Qt::Key_G, K::g}, {Qt::Key_H, K::h}, {Qt::Key_I, K::i}, {Qt::Key_J, K::j},
        {Qt::Key_K, K::k}, {Qt::Key_L, K::l}, {Qt::Key_M, K::m}, {Qt::Key_N, K::n}, {Qt::Key_O, K::o},
        {Qt::Key_P, K::p}, {Qt::Key_Q, K::q}, {Qt::Key_R, K::r}, {Qt::Key_S, K::s}, {Qt::Key_T, K::t},
        {Qt::Key_U, K::u}, {Qt::Key_V, K::v}, {Qt::Key_W, K::w}, {Qt::Key_X, K::x}, {Qt::Key_Y, K::y},
        {Qt::Key_Z, K::z},
        {Qt::Key_0, K::zero}, {Qt::Key_1, K::one}, {Qt::Key_2, K::two}, {Qt::Key_3, K::three}, {Qt::Key_4, K::four},
        {Qt::Key_5, K::five}, {Qt::Key_6, K::six}, {Qt::Key_7, K::seven}, {Qt::Key_8, K::eight}, {Qt::Key_9, K::nine},
        {Qt::Key_ParenRight, K::zero}, {Qt::Key_Exclam, K::one}, {Qt::Key_At, K::two}, {Qt::Key_NumberSign, K::three},
        {Qt::Key_Dollar, K::four}, {Qt::Key_Percent, K::five}, {Qt::Key_AsciiCircum, K::six},
        {Qt::Key_Ampersand, K::seven}, {Qt::Key_Asterisk, K::eight}, {Qt::Key_ParenLeft, K::nine},
        {Qt::Key_Equal, K::equal}, {Qt::Key_Plus, K::equal}, {Qt::Key_Minus, K::minus}, {Qt::Key_Underscore, K::minus},
        {Qt::Key_Semicolon, K::semicolon}, {Qt::Key_Colon, K::semicolon}, {Qt::Key_Apostrophe, K::quote},
        {Qt::Key_QuoteDbl, K::quote}, {Qt::Key_Comma, K::comma}, {Qt::Key_Less, K::comma}, {Qt::Key_Period, K::period},
        {Qt::Key_Greater, K::period}, {Qt::Key_Slash, K::slash}, {Qt::Key_Question, K::slash},
        {Qt::Key_Backslash, K::backslash}, {Qt::Key_Bar, K::backslash}, {Qt::Key_QuoteLeft, K::grave},
        {Qt::Key_AsciiTilde, K::grave}, {Qt::Key_BracketLeft, K::leftBracket}, {Qt::Key_BraceLeft, K::leftBracket},
        {Qt::Key_BracketRight, K::rightBracket}, {Qt::Key_BraceRight, K::rightBracket},
    };
    return map;
}

const QHash<int, quint16>& keypadKeys()
{
    // Holds the keys whose keypad code matters: Key_4 is 86 here but 21 in the main table. Period
    // and comma both give `keypadDecimal`, as the decimal key's symbol depends on the layout.
    // Return with the keypad flag becomes `keypadEnter`, 76, which isAccept() also takes because
    // `enter` has the same value.
    static const QHash<int, quint16> map = {
        {Qt::Key_0, K::keypad0}, {Qt::Key_1, K::keypad1}, {Qt::Key_2, K::keypad2}, {Qt::Key_3, K::keypad3},
        {Qt::Key_4, K::keypad4}, {Qt::Key_5, K::keypad5}, {Qt::Key_6, K::keypad6}, {Qt::Key_7, K::keypad7},
        {Qt::Key_8, K::keypad8}, {Qt::Key_9, K::keypad9}, {Qt::Key_Period, K::keypadDecimal},
        {Qt::Key_Comma, K::keypadDecimal}, {Qt::Key_Asterisk, K::keypadMultiply}, {Qt::Key_Plus, K::keypadPlus},
        {Qt::Key_Slash, K::keypadDivide}, {Qt::Key_Minus, K::keypadMinus}, {Qt::Key_Equal, K::keypadEquals},
        {Qt::Key_Enter, K::keypadEnter}, {Qt::Key_Return, K::keypadEnter}, {Qt::Key_Clear, K::keypadClear},
    };
    return map;
}
} // namespace

quint16 KeyCode::of(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        const auto found = keypadKeys().constFind(qtKey);
        // A miss is not an error: arrow keys can carry the keypad flag, notably on macOS, and get
        // their codes from the main table below.
        if (found != keypadKeys().constEnd())
            return found.value();
    }
    // The default must be given explicitly, because the hash's own default of 0 is the valid code
    // of `a`.
    return mainKeys().value(qtKey, unknown);
}

quint16 KeyCode::of(const QKeyEvent* event)
{
    // A null event gives `unknown`, so a handler can compare the result without a check of its
    // own.
    return event ? of(event->key(), event->modifiers()) : unknown;
}

// In these four overloads a null event counts as the modifier not being held; otherwise the
// event's flags go to the overload of the same name that takes modifiers, so the mapping to Qt's
// flags stays in one place.
bool ModifierKeys::command(const QInputEvent* event) { return event && command(event->modifiers()); }
bool ModifierKeys::option(const QInputEvent* event) { return event && option(event->modifiers()); }
bool ModifierKeys::shift(const QInputEvent* event) { return event && shift(event->modifiers()); }
bool ModifierKeys::control(const QInputEvent* event) { return event && control(event->modifiers()); }

} // namespace quenlark
