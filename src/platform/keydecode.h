// Turns the bytes a terminal sends (xterm, tmux, rxvt and the Linux console
// sequences) into OS/2 key records and mouse event records.
#pragma once

#include <string>
#include <vector>

#include "platform/os2types.h"

struct DecodedInput {
    enum Kind { Key, Mouse } kind = Key;
    KBDKEYINFO key{};
    MOUEVENTINFO mouse{};
};

// What the decoder carries from one read to the next: a bracketed paste
// may end in a later read than the one it began in.
struct DecodeState {
    bool pasting = false;
};

// Decodes what buf holds and removes it. A sequence cut short stays in buf
// for the next call unless flush is set (the terminal went quiet): then a
// lone Esc is Esc and an unfinished sequence is taken as the keys it holds.
// Between the terminal's paste brackets every byte is text: each character
// comes as a key marked KEY_PASTED, escape sequences included, never as a
// function key or mouse report. time stamps every event made.
void DecodeInput(std::string& buf, bool flush, uint32_t time, std::vector<DecodedInput>& out, DecodeState& state);
// The same for input that holds no paste begun in an earlier call.
void DecodeInput(std::string& buf, bool flush, uint32_t time, std::vector<DecodedInput>& out);

// Record of a plain key: character, scan code, extended flag, shift state.
KBDKEYINFO MakeKey(uint8_t ch, uint8_t scan, bool extended, uint16_t state, uint32_t time);

// Scan codes (US layout) the screens dispatch on.
enum : uint8_t {
    SC_ESC = 0x01, SC_1 = 0x02, SC_5 = 0x06, SC_BACKSPACE = 0x0E, SC_TAB = 0x0F, SC_Q = 0x10, SC_W = 0x11,
    SC_E = 0x12, SC_R = 0x13, SC_T = 0x14, SC_Y = 0x15, SC_I = 0x17, SC_O = 0x18, SC_P = 0x19, SC_ENTER = 0x1C,
    SC_A = 0x1E, SC_S = 0x1F, SC_D = 0x20, SC_F = 0x21, SC_G = 0x22, SC_H = 0x23, SC_K = 0x25, SC_L = 0x26,
    SC_BACKSLASH = 0x2B, SC_X = 0x2D, SC_C = 0x2E, SC_V = 0x2F, SC_B = 0x30, SC_N = 0x31, SC_M = 0x32,
    SC_SLASH = 0x35, SC_SPACE = 0x39, SC_F1 = 0x3B, SC_F2 = 0x3C, SC_F3 = 0x3D, SC_F10 = 0x44, SC_HOME = 0x47,
    SC_UP = 0x48, SC_PGUP = 0x49, SC_LEFT = 0x4B, SC_RIGHT = 0x4D, SC_END = 0x4F, SC_DOWN = 0x50,
    SC_PGDN = 0x51, SC_INS = 0x52, SC_DEL = 0x53, SC_ALT_1 = 0x78, SC_ALT_5 = 0x7C, SC_ALT_LEFT = 0x9B,
    SC_ALT_INS = 0xA2, SC_ALT_DEL = 0xA3, SC_PAD_ENTER = 0xE0,
};

// Scan code of a printable ASCII character on a US keyboard, 0 when none.
uint8_t ScanOfChar(uint8_t ch);
