// Terminal byte sequences to OS/2 key and mouse records. Kept free of any
// terminal state so that tests can feed it bytes and read records.
#include "platform/keydecode.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <utf8proc.h>

namespace {

constexpr uint8_t kStatusFinal = 0x40;

// Scan codes of the US layout for ASCII 0x20..0x7E.
const uint8_t kScanTable[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// The grey keys: plain, Ctrl and Alt scan codes.
enum GreyKey { kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel, kGreyCount };
const uint8_t kGreyScan[kGreyCount][3] = {
    {0x47, 0x77, 0x97}, {0x48, 0x8D, 0x98}, {0x49, 0x84, 0x99}, {0x4B, 0x73, 0x9B}, {0x4D, 0x74, 0x9D},
    {0x4F, 0x75, 0x9F}, {0x50, 0x91, 0xA0}, {0x51, 0x76, 0xA1}, {0x52, 0x92, 0xA2}, {0x53, 0x93, 0xA3},
};

// Function keys F1..F12: plain, Shift, Ctrl, Alt.
uint8_t FunctionScan(int n, bool shift, bool ctrl, bool alt) {
    if (n >= 1 && n <= 10) {
        if (alt) return static_cast<uint8_t>(0x68 + n - 1);
        if (ctrl) return static_cast<uint8_t>(0x5E + n - 1);
        if (shift) return static_cast<uint8_t>(0x54 + n - 1);
        return static_cast<uint8_t>(0x3B + n - 1);
    }
    const int k = n - 11;  // F11, F12
    if (alt) return static_cast<uint8_t>(0x8B + k);
    if (ctrl) return static_cast<uint8_t>(0x89 + k);
    if (shift) return static_cast<uint8_t>(0x87 + k);
    return static_cast<uint8_t>(0x85 + k);
}

uint16_t StateOf(bool ctrl, bool alt, bool shift = false) {
    // A terminal cannot tell the two Shift keys apart: Shift reads as the left one.
    return static_cast<uint16_t>((ctrl ? KBD_CTRL : 0) | (alt ? KBD_ALT : 0) | (shift ? KBD_LEFTSHIFT : 0));
}

void PushKey(std::vector<DecodedInput>& out, const KBDKEYINFO& key) {
    DecodedInput d;
    d.kind = DecodedInput::Key;
    d.key = key;
    out.push_back(d);
}

void PushGrey(std::vector<DecodedInput>& out, GreyKey k, int mods, uint32_t time) {
    const bool ctrl = mods & 4, alt = mods & 2, shift = mods & 1;
    const uint8_t scan = kGreyScan[k][alt ? 2 : ctrl ? 1 : 0];
    PushKey(out, MakeKey(alt ? 0 : 0xE0, scan, true, StateOf(ctrl, alt, shift), time));
}

void PushFunction(std::vector<DecodedInput>& out, int n, int mods, uint32_t time) {
    const bool shift = mods & 1, alt = mods & 2, ctrl = mods & 4;
    PushKey(out, MakeKey(0, FunctionScan(n, shift, ctrl, alt), true, StateOf(ctrl, alt, shift), time));
}

// A single byte typed on its own; alt when an Esc came right before it.
void PushByte(std::vector<DecodedInput>& out, uint8_t c, bool alt, uint32_t time) {
    if (alt) {
        if (c >= '1' && c <= '9') {
            PushKey(out, MakeKey(0, static_cast<uint8_t>(0x78 + c - '1'), true, KBD_ALT, time));
        } else if (c == '0') {
            PushKey(out, MakeKey(0, 0x81, true, KBD_ALT, time));
        } else if (c == ' ') {
            PushKey(out, MakeKey(0, SC_SPACE, true, KBD_ALT, time));
        } else if (c >= 0x20 && c < 0x7F) {
            PushKey(out, MakeKey(0, ScanOfChar(c), true, KBD_ALT, time));
        } else if (c == 0x1B) {
            PushKey(out, MakeKey(0, 0x01, true, KBD_ALT, time));
        } else if (c == 0x0D || c == 0x0A) {
            PushKey(out, MakeKey(0, 0x1C, true, KBD_ALT, time));
        } else if (c == 0x7F || c == 0x08) {
            PushKey(out, MakeKey(0, 0x0E, true, KBD_ALT, time));
        } else if (c >= 1 && c <= 26) {
            PushKey(out, MakeKey(0, ScanOfChar(static_cast<uint8_t>('a' + c - 1)), true, KBD_CTRL | KBD_ALT, time));
        } else {
            PushKey(out, MakeKey(c, 0, false, KBD_ALT, time));
        }
        return;
    }
    switch (c) {
        case 0x0D:
        case 0x0A: PushKey(out, MakeKey(0x0D, SC_ENTER, false, 0, time)); return;
        case 0x09: PushKey(out, MakeKey(0x09, SC_TAB, false, 0, time)); return;
        case 0x7F:
        case 0x08: PushKey(out, MakeKey(0x08, SC_BACKSPACE, false, 0, time)); return;
        case 0x1B: PushKey(out, MakeKey(0x1B, SC_ESC, false, 0, time)); return;
        case 0x00: PushKey(out, MakeKey(0, SC_SPACE, false, KBD_CTRL, time)); return;
        default: break;
    }
    if (c < 0x20) {
        // Ctrl+A..Ctrl+Z and Ctrl+\ ] ^ _: the control character, the key's scan code and Ctrl.
        const uint8_t letter = c <= 26 ? static_cast<uint8_t>('a' + c - 1) : static_cast<uint8_t>(c + 0x40);
        PushKey(out, MakeKey(c, ScanOfChar(letter), false, KBD_CTRL, time));
        return;
    }
    // Printable ASCII, and a byte that starts no UTF-8 character: the byte
    // itself.
    PushKey(out, MakeKey(c, ScanOfChar(c), false, 0, time));
}

// A UTF-8 character at buf[pos]: 0 when the bytes there are no valid
// character, -1 when they may still become one (more bytes to come),
// else its length with *u set.
int Utf8At(const std::string& buf, size_t pos, char32_t* u) {
    const auto lead = static_cast<uint8_t>(buf[pos]);
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (need == 1 || lead > 0xF4) return 0;
    const size_t have = std::min(buf.size() - pos, need);
    for (size_t i = 1; i < have; ++i)
        if ((static_cast<uint8_t>(buf[pos + i]) & 0xC0) != 0x80) return 0;
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(buf.data() + pos), static_cast<utf8proc_ssize_t>(have), &cp);
    if (n == static_cast<utf8proc_ssize_t>(need)) {
        *u = static_cast<char32_t>(cp);
        return static_cast<int>(n);
    }
    // A short start is worth waiting for only while it could still be valid
    // (no overlong form, no surrogate, nothing beyond U+10FFFF).
    if (have < need) {
        const auto second = have > 1 ? static_cast<uint8_t>(buf[pos + 1]) : 0x80;
        const bool bad = lead < 0xC2 || (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                         (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F);
        if (have > 1 && bad) return 0;
        if (lead < 0xC2) return 0;
        return -1;
    }
    return 0;
}

KBDKEYINFO CharKey(char32_t u, bool alt, uint32_t time) {
    KBDKEYINFO k = MakeKey(0, 0, false, alt ? KBD_ALT : 0, time);
    k.uchar = u;
    return k;
}

void PushMouse(std::vector<DecodedInput>& out, uint16_t fs, int x, int y, uint32_t time) {
    DecodedInput d;
    d.kind = DecodedInput::Mouse;
    d.mouse.fs = fs;
    d.mouse.time = time ? time : 1;
    d.mouse.row = static_cast<uint16_t>(y > 0 ? y - 1 : 0);
    d.mouse.col = static_cast<uint16_t>(x > 0 ? x - 1 : 0);
    out.push_back(d);
}

// One xterm mouse report: button bits b at 1-based (x, y); release marks an
// SGR "m" or an X10 button 3.
void MouseReport(std::vector<DecodedInput>& out, int b, int x, int y, bool release, uint32_t time) {
    if (b & 64) {
        // The wheel: three lines a notch.
        const uint8_t scan = (b & 1) ? SC_DOWN : SC_UP;
        if ((b & 3) > 1) return;  // sideways
        KBDKEYINFO line = MakeKey(0xE0, scan, true, 0, time);
        line.source = KEY_WHEEL;
        for (int i = 0; i < 3; ++i) PushKey(out, line);
        return;
    }
    const int button = b & 3;
    if (b & 32) {
        PushMouse(out, button == 0 ? MOUSE_MOTION_WITH_BN1_DOWN : MOUSE_MOTION, x, y, time);
        return;
    }
    if (release || button == 3) {
        PushMouse(out, 0, x, y, time);
        return;
    }
    if (button == 0) PushMouse(out, MOUSE_BN1_DOWN, x, y, time);
    if (button == 2) PushMouse(out, MOUSE_BN2_DOWN, x, y, time);
}

// Parses "n;n;n" of a CSI; returns the count of numbers read.
int ReadParams(const std::string& body, int* params, int max) {
    int n = 0;
    int value = 0;
    bool any = false;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > 100000) value = 100000;
            any = true;
        } else if (c == ';' || c == ':') {
            if (n < max) params[n++] = any ? value : 0;
            value = 0;
            any = false;
        }
    }
    if (any && n < max) params[n++] = value;
    return n;
}

// A finished CSI sequence: intro holds what stands between "[" and the final
// byte. extraAlt: an Esc came before the whole sequence.
void CsiKey(std::vector<DecodedInput>& out, const std::string& intro, char final, bool extraAlt, uint32_t time) {
    int p[4] = {0, 0, 0, 0};
    if (!intro.empty() && intro[0] == '<') {
        const int n = ReadParams(intro.substr(1), p, 3);
        if (n == 3 && (final == 'M' || final == 'm')) MouseReport(out, p[0], p[1], p[2], final == 'm', time);
        return;
    }
    if (!intro.empty() && intro[0] == '[') {
        // Linux console F1..F5: ESC [ [ A..E.
        if (final >= 'A' && final <= 'E') PushFunction(out, final - 'A' + 1, extraAlt ? 2 : 0, time);
        return;
    }
    const int n = ReadParams(intro, p, 4);
    int mods = (n >= 2 && p[1] >= 2) ? p[1] - 1 : 0;
    if (extraAlt) mods |= 2;
    switch (final) {
        case 'A': PushGrey(out, kUp, mods, time); return;
        case 'B': PushGrey(out, kDown, mods, time); return;
        case 'C': PushGrey(out, kRight, mods, time); return;
        case 'D': PushGrey(out, kLeft, mods, time); return;
        case 'H': PushGrey(out, kHome, mods, time); return;
        case 'F': PushGrey(out, kEnd, mods, time); return;
        case 'Z': PushKey(out, MakeKey(0, SC_TAB, true, 0, time)); return;  // Shift+Tab
        case 'P': PushFunction(out, 1, mods, time); return;
        case 'Q': PushFunction(out, 2, mods, time); return;
        case 'R': PushFunction(out, 3, mods, time); return;
        case 'S': PushFunction(out, 4, mods, time); return;
        case '~': break;
        default: return;  // focus reports and the like mean nothing here
    }
    switch (n >= 1 ? p[0] : 0) {
        case 1:
        case 7: PushGrey(out, kHome, mods, time); return;
        case 2: PushGrey(out, kIns, mods, time); return;
        case 3: PushGrey(out, kDel, mods, time); return;
        case 4:
        case 8: PushGrey(out, kEnd, mods, time); return;
        case 5: PushGrey(out, kPgUp, mods, time); return;
        case 6: PushGrey(out, kPgDn, mods, time); return;
        case 11: PushFunction(out, 1, mods, time); return;
        case 12: PushFunction(out, 2, mods, time); return;
        case 13: PushFunction(out, 3, mods, time); return;
        case 14: PushFunction(out, 4, mods, time); return;
        case 15: PushFunction(out, 5, mods, time); return;
        case 17: PushFunction(out, 6, mods, time); return;
        case 18: PushFunction(out, 7, mods, time); return;
        case 19: PushFunction(out, 8, mods, time); return;
        case 20: PushFunction(out, 9, mods, time); return;
        case 21: PushFunction(out, 10, mods, time); return;
        case 23: PushFunction(out, 11, mods, time); return;
        case 24: PushFunction(out, 12, mods, time); return;
        default: return;
    }
}

// ESC O x (application cursor keys, F1..F4, keypad Enter).
void Ss3Key(std::vector<DecodedInput>& out, char final, bool alt, uint32_t time) {
    const int mods = alt ? 2 : 0;
    switch (final) {
        case 'A': PushGrey(out, kUp, mods, time); return;
        case 'B': PushGrey(out, kDown, mods, time); return;
        case 'C': PushGrey(out, kRight, mods, time); return;
        case 'D': PushGrey(out, kLeft, mods, time); return;
        case 'H': PushGrey(out, kHome, mods, time); return;
        case 'F': PushGrey(out, kEnd, mods, time); return;
        case 'P': PushFunction(out, 1, mods, time); return;
        case 'Q': PushFunction(out, 2, mods, time); return;
        case 'R': PushFunction(out, 3, mods, time); return;
        case 'S': PushFunction(out, 4, mods, time); return;
        case 'M': PushKey(out, MakeKey(0x0D, SC_PAD_ENTER, false, 0, time)); return;
        default: return;
    }
}

enum class Parse { Done, Incomplete, NotASequence };

// Tries to read one escape sequence at buf[pos] (an Esc). On Done, *used
// holds its length.
Parse ParseEscape(const std::string& buf, size_t pos, bool extraAlt, size_t* used, std::vector<DecodedInput>& out,
                  uint32_t time) {
    if (pos + 1 >= buf.size()) return Parse::Incomplete;
    const char intro = buf[pos + 1];
    if (intro == '[') {
        // X10 mouse: ESC [ M b x y.
        if (pos + 2 < buf.size() && buf[pos + 2] == 'M') {
            if (buf.size() < pos + 6) return Parse::Incomplete;
            const int b = static_cast<uint8_t>(buf[pos + 3]) - 32;
            const int x = static_cast<uint8_t>(buf[pos + 4]) - 32;
            const int y = static_cast<uint8_t>(buf[pos + 5]) - 32;
            MouseReport(out, b, x, y, false, time);
            *used = 6;
            return Parse::Done;
        }
        size_t i = pos + 2;
        if (i < buf.size() && buf[i] == '[') {
            if (i + 1 >= buf.size()) return Parse::Incomplete;
            CsiKey(out, "[", buf[i + 1], extraAlt, time);
            *used = i + 2 - pos;
            return Parse::Done;
        }
        for (; i < buf.size(); ++i) {
            const auto c = static_cast<unsigned char>(buf[i]);
            if (c >= 0x40 && c <= 0x7E) {
                CsiKey(out, buf.substr(pos + 2, i - pos - 2), static_cast<char>(c), extraAlt, time);
                *used = i + 1 - pos;
                return Parse::Done;
            }
            if (c < 0x20 || i - pos > 32) return Parse::NotASequence;
        }
        return Parse::Incomplete;
    }
    if (intro == 'O') {
        if (pos + 2 >= buf.size()) return Parse::Incomplete;
        Ss3Key(out, buf[pos + 2], extraAlt, time);
        *used = 3;
        return Parse::Done;
    }
    return Parse::NotASequence;
}

const std::string kPasteStart = "\x1b[200~";
const std::string kPasteEnd = "\x1b[201~";

// Inside a paste, at buf[pos]: one character as a pasted key, or the end of
// the paste. Returns the bytes used, 0 when they must wait for more input.
size_t DecodePasted(const std::string& buf, size_t pos, bool flush, uint32_t time, std::vector<DecodedInput>& out,
                    bool* pasting) {
    const auto c = static_cast<uint8_t>(buf[pos]);
    const size_t first = out.size();
    size_t used = 1;
    if (c == 0x1B) {
        const size_t have = std::min(buf.size() - pos, kPasteEnd.size());
        if (buf.compare(pos, have, kPasteEnd, 0, have) == 0) {
            if (have == kPasteEnd.size()) {
                *pasting = false;
                return have;
            }
            // Most of the paste's end: the rest is on its way. A terminal
            // gone quiet has sent it all, and the bytes are text.
            if (!flush) return 0;
        }
        PushByte(out, c, false, time);
    } else if (c >= 0x80) {
        char32_t u = 0;
        const int n = Utf8At(buf, pos, &u);
        if (n < 0 && !flush) return 0;
        if (n > 0) {
            PushKey(out, CharKey(u, false, time));
            used = static_cast<size_t>(n);
        } else {
            PushByte(out, c, false, time);
        }
    } else {
        PushByte(out, c, false, time);
    }
    for (size_t i = first; i < out.size(); ++i) out[i].key.source = KEY_PASTED;
    return used;
}

}  // namespace

KBDKEYINFO MakeKey(uint8_t ch, uint8_t scan, bool extended, uint16_t state, uint32_t time) {
    KBDKEYINFO k;
    k.chChar = ch;
    k.chScan = scan;
    k.fbStatus = static_cast<uint8_t>(kStatusFinal | (extended ? KBD_EXTENDED : 0));
    k.fsState = state;
    k.time = time;
    return k;
}

uint8_t ScanOfChar(uint8_t ch) {
    if (ch < 0x20 || ch > 0x7E) return 0;
    return kScanTable[ch - 0x20];
}

void DecodeInput(std::string& buf, bool flush, uint32_t time, std::vector<DecodedInput>& out) {
    DecodeState state;
    DecodeInput(buf, flush, time, out, state);
}

void DecodeInput(std::string& buf, bool flush, uint32_t time, std::vector<DecodedInput>& out, DecodeState& state) {
    size_t pos = 0;
    while (pos < buf.size()) {
        if (state.pasting) {
            const size_t used = DecodePasted(buf, pos, flush, time, out, &state.pasting);
            if (used == 0) break;
            pos += used;
            continue;
        }
        const auto c = static_cast<uint8_t>(buf[pos]);
        if (c >= 0x80) {
            char32_t u = 0;
            const int n = Utf8At(buf, pos, &u);
            if (n < 0 && !flush) break;
            if (n > 0) {
                PushKey(out, CharKey(u, false, time));
                pos += static_cast<size_t>(n);
                continue;
            }
        }
        if (c != 0x1B) {
            PushByte(out, c, false, time);
            ++pos;
            continue;
        }
        if (buf.compare(pos, kPasteStart.size(), kPasteStart) == 0) {
            state.pasting = true;
            pos += kPasteStart.size();
            continue;
        }
        size_t used = 0;
        Parse r = ParseEscape(buf, pos, false, &used, out, time);
        if (r == Parse::Done) {
            pos += used;
            continue;
        }
        if (r == Parse::Incomplete && !flush) break;
        if (r == Parse::Incomplete && pos + 1 >= buf.size()) {  // a lone Esc after the wait
            PushByte(out, 0x1B, false, time);
            ++pos;
            continue;
        }
        // Esc before a key: the key with Alt. Esc before a whole sequence: that
        // sequence with Alt (how terminals without modifier codes send Alt+Up).
        if (pos + 1 < buf.size() && buf[pos + 1] == 0x1B) {
            r = ParseEscape(buf, pos + 1, true, &used, out, time);
            if (r == Parse::Done) {
                pos += 1 + used;
                continue;
            }
            if (r == Parse::Incomplete && !flush) break;
            // Two Escs that start no sequence are two Esc keys: each one
            // pressed counts (the history keys and the prompt both see it).
            PushByte(out, 0x1B, false, time);
            ++pos;
            continue;
        }
        if (pos + 1 < buf.size() && static_cast<uint8_t>(buf[pos + 1]) >= 0x80) {
            // Esc before a UTF-8 character: that character with Alt.
            char32_t u = 0;
            const int n = Utf8At(buf, pos + 1, &u);
            if (n < 0 && !flush) break;
            if (n > 0) {
                PushKey(out, CharKey(u, true, time));
                pos += 1 + static_cast<size_t>(n);
                continue;
            }
        }
        if (pos + 1 < buf.size()) {
            PushByte(out, static_cast<uint8_t>(buf[pos + 1]), true, time);
            pos += 2;
        } else {
            PushByte(out, 0x1B, false, time);
            ++pos;
        }
    }
    buf.erase(0, pos);
}
