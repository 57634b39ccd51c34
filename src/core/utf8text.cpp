// Encoding, stepping back and case folding of UTF-8 text.
#include "core/utf8text.h"

#include <utf8proc.h>

namespace {

// Hands out the folded code points of a text one at a time without
// building the folded text; an invalid byte comes out as 0x110000 + byte,
// beyond every character, so it never equals one.
struct FoldReader {
    std::string_view text;
    size_t pos = 0;
    utf8proc_int32_t pending[8];
    int count = 0, next = 0;

    bool Next(utf8proc_int32_t* out) {
        if (next < count) {
            *out = pending[next++];
            return true;
        }
        if (pos >= text.size()) return false;
        const auto c = static_cast<uint8_t>(text[pos]);
        if (c < 0x80) {
            ++pos;
            *out = c >= 'A' && c <= 'Z' ? c + 32 : c;
            return true;
        }
        utf8proc_int32_t u = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                                                    static_cast<utf8proc_ssize_t>(text.size() - pos), &u);
        if (n <= 0) {
            ++pos;
            *out = 0x110000 + c;
            return true;
        }
        pos += static_cast<size_t>(n);
        int last = 0;
        const utf8proc_ssize_t m = utf8proc_decompose_char(u, pending, 8, UTF8PROC_CASEFOLD, &last);
        if (m <= 0 || m > 8) {
            *out = u;
            return true;
        }
        count = static_cast<int>(m);
        next = 1;
        *out = pending[0];
        return true;
    }
};

}  // namespace

size_t EncodeUtf8(char32_t u, char* out) {
    if ((u >= 0xD800 && u < 0xE000) || u > 0x10FFFF) return 0;
    const utf8proc_ssize_t n =
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(u), reinterpret_cast<utf8proc_uint8_t*>(out));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t LastCharStart(std::string_view text) {
    if (text.empty()) return 0;
    const size_t end = text.size();
    // A sequence is at most four bytes: try each start that could end here.
    for (size_t back = 2; back <= 4 && back <= end; ++back) {
        const size_t start = end - back;
        const auto lead = static_cast<uint8_t>(text[start]);
        if (lead < 0xC0) continue;
        utf8proc_int32_t u = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + start),
                                                    static_cast<utf8proc_ssize_t>(back), &u);
        return n == static_cast<utf8proc_ssize_t>(back) ? start : end - 1;
    }
    return end - 1;
}

int CompareFolded(std::string_view a, std::string_view b) {
    FoldReader ra{a}, rb{b};
    for (;;) {
        utf8proc_int32_t ca = 0, cb = 0;
        const bool ha = ra.Next(&ca), hb = rb.Next(&cb);
        if (!ha || !hb) return ha ? 1 : hb ? -1 : 0;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    FoldReader rt{text}, rp{prefix};
    for (;;) {
        utf8proc_int32_t cp = 0, ct = 0;
        if (!rp.Next(&cp)) return true;
        if (!rt.Next(&ct) || ct != cp) return false;
    }
}

std::string FoldText(std::string_view text) {
    FoldReader r{text};
    std::string out;
    out.reserve(text.size());
    utf8proc_int32_t u = 0;
    while (r.Next(&u)) {
        if (u >= 0x110000) {
            out.push_back(static_cast<char>(u - 0x110000));
            continue;
        }
        char buf[4];
        out.append(buf, EncodeUtf8(static_cast<char32_t>(u), buf));
    }
    return out;
}
