// The verdicts on characters, from libutf8proc's properties and the C
// library's wcwidth in a UTF-8 locale; worked out a block of 64 characters
// at a time, the first time one of them is met.
#include "platform/charclass.h"

#include <atomic>
#include <clocale>
#include <cwchar>

#include <locale.h>
#include <utf8proc.h>

namespace {

constexpr char32_t kLimit = 0x110000;
constexpr size_t kBlocks = kLimit / 64;

// A UTF-8 locale for wcwidth, whatever the user's locale is: the terminal's
// width table is what matters, not how KALVO was started. None found: the
// library's widths alone decide.
locale_t Utf8Locale() {
    static const locale_t loc = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            const locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
            if (l != static_cast<locale_t>(nullptr)) return l;
        }
        return static_cast<locale_t>(nullptr);
    }();
    return loc;
}

bool WidthsAgree(char32_t u, int width) {
    const locale_t loc = Utf8Locale();
    if (loc == static_cast<locale_t>(nullptr)) return true;
    const locale_t old = uselocale(loc);
    const int system = wcwidth(static_cast<wchar_t>(u));
    uselocale(old);
    return system == width;
}

bool Decide(char32_t u) {
    const auto c = static_cast<utf8proc_int32_t>(u);
    const utf8proc_property_t* p = utf8proc_get_property(c);
    switch (p->category) {
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return false;
        default:
            break;
    }
    if (p->boundclass == UTF8PROC_BOUNDCLASS_V || p->boundclass == UTF8PROC_BOUNDCLASS_T) return false;
    if (p->ignorable) return false;
    return WidthsAgree(u, utf8proc_charwidth(c));
}

struct Block {
    std::atomic<uint64_t> shown{0};
    std::atomic<bool> ready{false};
};

Block blocks[kBlocks];

}  // namespace

bool ShownAsItself(char32_t u) {
    if (u >= kLimit) return false;
    Block& b = blocks[u / 64];
    if (!b.ready.load(std::memory_order_acquire)) {
        // Two threads may work out the same block; they store the same bits.
        uint64_t bits = 0;
        const char32_t first = u / 64 * 64;
        for (char32_t i = 0; i < 64; ++i)
            if (Decide(first + i)) bits |= uint64_t{1} << i;
        b.shown.store(bits, std::memory_order_relaxed);
        b.ready.store(true, std::memory_order_release);
    }
    return (b.shown.load(std::memory_order_relaxed) >> (u % 64)) & 1;
}

bool JoinsAsMark(char32_t u) {
    if (u >= kLimit) return false;
    const auto c = static_cast<utf8proc_int32_t>(u);
    const auto category = utf8proc_category(c);
    if (category != UTF8PROC_CATEGORY_MN && category != UTF8PROC_CATEGORY_ME && category != UTF8PROC_CATEGORY_MC)
        return false;
    return utf8proc_charwidth(c) == 0 && WidthsAgree(u, 0);
}

bool IsFormatCharacter(char32_t u) {
    if (u >= kLimit) return false;
    const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(u));
    return p->ignorable || p->category == UTF8PROC_CATEGORY_CF || p->category == UTF8PROC_CATEGORY_ZL ||
           p->category == UTF8PROC_CATEGORY_ZP;
}

bool IsEmojiBase(char32_t u) {
    if (u >= kLimit) return false;
    const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(u));
    // The skin tone modifiers extend the emoji before them: the only
    // modifier symbols that do.
    if (p->boundclass == UTF8PROC_BOUNDCLASS_EXTEND && p->category == UTF8PROC_CATEGORY_SK) return true;
    switch (p->boundclass) {
        case UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC:
        case UTF8PROC_BOUNDCLASS_E_BASE:
        case UTF8PROC_BOUNDCLASS_E_MODIFIER:
        case UTF8PROC_BOUNDCLASS_E_BASE_GAZ:
        case UTF8PROC_BOUNDCLASS_GLUE_AFTER_ZWJ:
        case UTF8PROC_BOUNDCLASS_E_ZWG:
            return true;
        default:
            return false;
    }
}
