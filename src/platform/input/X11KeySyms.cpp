#include "platform/input/X11KeySyms.h"

#include <X11/keysym.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Entry = std::pair<unsigned long, quint16>;

// In lookup order: the first keysym of a code is the one a shortcut is grabbed by.
std::vector<Entry> buildTable()
{
    std::vector<Entry> table = {
        {XK_Control_L, 17},
        {XK_Control_R, 17},
        {XK_Shift_L, 16},
        {XK_Shift_R, 16},
        {XK_Alt_L, 18},
        {XK_Alt_R, 18},
        {XK_Meta_L, 18},
        {XK_Meta_R, 18},
        {XK_ISO_Level3_Shift, 165},
        {XK_Mode_switch, 165},
        {XK_Super_L, 91},
        {XK_Super_R, 92},
        {XK_Menu, 93},
        {XK_BackSpace, 8},
        {XK_Tab, 9},
        {XK_ISO_Left_Tab, 9},
        {XK_Return, 13},
        {XK_KP_Enter, 13},
        {XK_Pause, 19},
        {XK_Caps_Lock, 20},
        {XK_Escape, 27},
        {XK_space, 32},
        {XK_Prior, 33},
        {XK_Next, 34},
        {XK_End, 35},
        {XK_Home, 36},
        {XK_Left, 37},
        {XK_Up, 38},
        {XK_Right, 39},
        {XK_Down, 40},
        {XK_Print, 44},
        {XK_Insert, 45},
        {XK_Delete, 46},
        {XK_Num_Lock, 144},
        {XK_Scroll_Lock, 145},
        {XK_semicolon, 186},
        {XK_equal, 187},
        {XK_plus, 187},
        {XK_comma, 188},
        {XK_minus, 189},
        {XK_period, 190},
        {XK_slash, 191},
        {XK_numbersign, 191},
        {XK_grave, 192},
        {XK_bracketleft, 219},
        {XK_backslash, 220},
        {XK_bracketright, 221},
        {XK_apostrophe, 222},
        {XK_less, 226},
        {XK_KP_Multiply, 106},
        {XK_KP_Add, 107},
        {XK_KP_Subtract, 109},
        {XK_KP_Decimal, 110},
        {XK_KP_Separator, 110},
        {XK_KP_Divide, 111},
        // A keypad without NumLock keysyms still reports its navigation keys.
        {XK_KP_Insert, 45},
        {XK_KP_Delete, 46},
        {XK_KP_End, 35},
        {XK_KP_Down, 40},
        {XK_KP_Next, 34},
        {XK_KP_Left, 37},
        {XK_KP_Right, 39},
        {XK_KP_Home, 36},
        {XK_KP_Up, 38},
        {XK_KP_Prior, 33},
    };
    for (quint16 i = 0; i < 10; ++i) {
        table.emplace_back(XK_0 + i, quint16(48 + i));
        table.emplace_back(XK_KP_0 + i, quint16(96 + i));
    }
    for (quint16 i = 0; i < 26; ++i) {
        table.emplace_back(XK_a + i, quint16(65 + i));
        table.emplace_back(XK_A + i, quint16(65 + i));
    }
    for (quint16 i = 0; i < 24; ++i)
        table.emplace_back(XK_F1 + i, quint16(112 + i));
    return table;
}

const std::vector<Entry>& table()
{
    static const std::vector<Entry> entries = buildTable();
    return entries;
}

} // namespace

quint16 keyCodeForKeysym(unsigned long keysym)
{
    const auto& entries = table();
    const auto it =
        std::find_if(entries.begin(), entries.end(), [keysym](const Entry& entry) { return entry.first == keysym; });
    return it == entries.end() ? 0 : it->second;
}

unsigned long keysymForKeyCode(quint16 code)
{
    const auto& entries = table();
    const auto it =
        std::find_if(entries.begin(), entries.end(), [code](const Entry& entry) { return entry.second == code; });
    return it == entries.end() ? 0 : it->first;
}

bool isKeypadNumberKeysym(unsigned long keysym)
{
    return (keysym >= XK_KP_0 && keysym <= XK_KP_9) || keysym == XK_KP_Decimal || keysym == XK_KP_Separator;
}

} // namespace platform
