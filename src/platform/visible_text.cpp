// Control bytes made visible for output outside the full screen.
#include "platform/visible_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/charclass.h"

namespace {

// Length of the well-formed UTF-8 sequence at text[i] and its code point;
// 0 when the bytes there are not one.
size_t Utf8Sequence(const std::string& text, size_t i, uint32_t* cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = b(i);
    size_t n;
    uint32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, min = 0x80, *cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, min = 0x800, *cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, min = 0x10000, *cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        *cp = (*cp << 6) | (b(i + k) & 0x3F);
    }
    if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return 0;
    return n;
}

void AppendHex(std::string* out, unsigned value) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", value & 0xFF);
    *out += hex;
}

}  // namespace

std::string VisibleText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20) {
            out += '^';
            out += static_cast<char>(c + 0x40);
            ++i;
        } else if (c == 0x7F) {
            out += "^?";
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            uint32_t cp = 0;
            const size_t n = Utf8Sequence(text, i, &cp);
            if (n == 0) {
                AppendHex(&out, c);
                ++i;
            } else if (cp <= 0x9F) {
                AppendHex(&out, cp);
                i += n;
            } else if (!ShownAsItself(cp)) {
                // Invisible or of a width terminals differ on, as on the
                // screen: named, never passed through.
                char code[16];
                std::snprintf(code, sizeof code, cp > 0xFFFF ? "\\U%08X" : "\\u%04X", cp);
                out += code;
                i += n;
            } else {
                out.append(text, i, n);
                i += n;
            }
        }
    }
    return out;
}
