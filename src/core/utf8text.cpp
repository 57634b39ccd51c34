// Encoding, stepping back and case folding of UTF-8 text.
#include "core/utf8text.h"

#include <cstdint>

#include <utf8proc.h>

namespace {

// Hands out the folded code points of a text one at a time without
// building the folded text; an invalid byte comes out as 0x110000 + byte,
// beyond every character, so it never equals one.
struct FoldReader {
    std::string_view text;
    size_t pos = 0;
    char32_t pending[kMaxFolded];
    int count = 0, next = 0;

    // Empties pending before it reads on in text, because one character may fold to several code
    // points: "ß" comes out as two calls with 's'. Returns false once both are used up.
    bool Next(utf8proc_int32_t* out) {
        if (next < count) {
            *out = static_cast<utf8proc_int32_t>(pending[next++]);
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
        // Steps over the one bad byte only, so decoding resumes right behind it; 0xFF comes out as
        // 0x1100FF.
        if (n <= 0) {
            ++pos;
            *out = 0x110000 + c;
            return true;
        }
        pos += static_cast<size_t>(n);
        // FoldChar returns at least 1, so pending[0] is always filled; next = 1 leaves the others
        // to the following calls.
        count = FoldChar(static_cast<char32_t>(u), pending);
        next = 1;
        *out = static_cast<utf8proc_int32_t>(pending[0]);
        return true;
    }
};

}  // namespace

int FoldChar(char32_t u, char32_t out[kMaxFolded]) {
    if (u < 0x80) {
        out[0] = u >= 'A' && u <= 'Z' ? u + 32 : u;
        return 1;
    }
    int last = 0;
    utf8proc_int32_t folded[kMaxFolded];
    const utf8proc_ssize_t m =
        utf8proc_decompose_char(static_cast<utf8proc_int32_t>(u), folded, kMaxFolded, UTF8PROC_CASEFOLD, &last);
    // On an error, an empty result or one too long for folded, the character stands for itself, so
    // callers always get at least one code point.
    if (m <= 0 || m > kMaxFolded) {
        out[0] = u;
        return 1;
    }
    for (utf8proc_ssize_t i = 0; i < m; ++i) out[i] = static_cast<char32_t>(folded[i]);
    return static_cast<int>(m);
}

// Tries every code point up to 0x10FFFF, so a call is costly. For 's' it sets, among others, 's',
// 'S' and 0xC3, the lead byte of "ß", whose folding "ss" begins with 's'.
void FoldStartLeadBytes(char32_t first, bool leads[256]) {
    for (int b = 0; b < 256; ++b) leads[b] = false;
    if (first >= 0x110000) {
        // An invalid byte matches only itself.
        leads[first - 0x110000] = true;
        return;
    }
    if (first < 0x80) leads[first] = true;
    if (first >= 'a' && first <= 'z') leads[first - 32] = true;
    // Every character beyond ASCII whose folding begins with first: most
    // have no folding at all and stand for themselves.
    for (char32_t u = 0x80; u < 0x110000; ++u) {
        // Jumps over the surrogates, which are no characters and have no UTF-8.
        if (u == 0xD800) u = 0xE000;
        const utf8proc_property_t* prop = utf8proc_get_property(static_cast<utf8proc_int32_t>(u));
        char32_t lead = u;
        // UINT16_MAX marks a character without a folding; testing it here spares a FoldChar call
        // for most of the range.
        if (prop->casefold_seqindex != UINT16_MAX) {
            char32_t folded[kMaxFolded];
            FoldChar(u, folded);
            lead = folded[0];
        }
        if (lead != first) continue;
        char bytes[4];
        if (EncodeUtf8(u, bytes) > 0) leads[static_cast<uint8_t>(bytes[0])] = true;
    }
}

size_t EncodeUtf8(char32_t u, char* out) {
    // Surrogates and values past the last code point are turned away before the encoder sees them.
    if ((u >= 0xD800 && u < 0xE000) || u > 0x10FFFF) return 0;
    const utf8proc_ssize_t n =
        utf8proc_encode_char(static_cast<utf8proc_int32_t>(u), reinterpret_cast<utf8proc_uint8_t*>(out));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t DecodeUtf8(std::string_view text, char32_t* u) {
    if (text.empty()) return 0;
    utf8proc_int32_t v = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                                static_cast<utf8proc_ssize_t>(text.size()), &v);
    // *u stays untouched on failure; callers must look at the length first.
    if (n <= 0) return 0;
    *u = static_cast<char32_t>(v);
    return static_cast<size_t>(n);
}

size_t LastCharStart(std::string_view text) {
    if (text.empty()) return 0;
    const size_t end = text.size();
    // A sequence is at most four bytes: try each start that could end here.
    for (size_t back = 2; back <= 4 && back <= end; ++back) {
        const size_t start = end - back;
        const auto lead = static_cast<uint8_t>(text[start]);
        // A continuation or ASCII byte cannot begin a longer sequence, so look further back.
        if (lead < 0xC0) continue;
        utf8proc_int32_t u = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + start),
                                                    static_cast<utf8proc_ssize_t>(back), &u);
        // The sequence must reach exactly to the end. In "éa" the lead 0xC3 is met at back 3 but
        // decodes to 2 bytes, so the answer is end - 1, the 'a'.
        return n == static_cast<utf8proc_ssize_t>(back) ? start : end - 1;
    }
    return end - 1;
}

int CompareFolded(std::string_view a, std::string_view b) {
    FoldReader ra{a}, rb{b};
    for (;;) {
        utf8proc_int32_t ca = 0, cb = 0;
        const bool ha = ra.Next(&ca), hb = rb.Next(&cb);
        // Both readers advance in step; the text that ends first sorts lower, and two that end
        // together are equal.
        if (!ha || !hb) return ha ? 1 : hb ? -1 : 0;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    FoldReader rt{text}, rp{prefix};
    for (;;) {
        utf8proc_int32_t cp = 0, ct = 0;
        // The prefix is read first, so an empty one matches every text. It may also end inside a
        // folded character: "s" is a prefix of "ß".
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
        // Takes the offset off again, so an invalid byte goes out unchanged.
        if (u >= 0x110000) {
            out.push_back(static_cast<char>(u - 0x110000));
            continue;
        }
        char buf[4];
        // EncodeUtf8 fills buf while the arguments are evaluated, before append reads it.
        out.append(buf, EncodeUtf8(static_cast<char32_t>(u), buf));
    }
    return out;
}

std::string UpperText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t u = 0;
        const size_t n = DecodeUtf8(text.substr(pos), &u);
        if (n == 0) {
            out.push_back(text[pos++]);
            continue;
        }
        pos += n;
        char buf[4];
        // Maps one code point to one, unlike folding, though the UTF-8 length may change.
        const auto upper = static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(u)));
        out.append(buf, EncodeUtf8(upper, buf));
    }
    return out;
}
