// Cell codes to terminal text, and the table of characters with marks.
#include "platform/cellchar.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include <utf8proc.h>

#include "platform/console.h"

namespace {

// Enough for every distinct accented character a session could show; a
// file made to fill it shows later characters without their marks.
constexpr size_t kMaxClusters = 1 << 16;

struct ClusterTable {
    std::mutex lock;
    std::vector<std::u32string> texts;
    std::unordered_map<std::u32string, uint32_t> index;
};

ClusterTable& Clusters() {
    static ClusterTable* table = new ClusterTable();  // the renderer may use it during exit
    return *table;
}

void AppendUtf8(std::string* out, uint32_t u) {
    // Nothing that a terminal would take for a control or cannot encode.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0xD800 && u < 0xE000) || u > 0x10FFFF) u = '?';
    char b[4];
    size_t n = 0;
    if (u < 0x80) {
        b[n++] = static_cast<char>(u);
    } else if (u < 0x800) {
        b[n++] = static_cast<char>(0xC0 | (u >> 6));
        b[n++] = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        b[n++] = static_cast<char>(0xE0 | (u >> 12));
        b[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        b[n++] = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        b[n++] = static_cast<char>(0xF0 | (u >> 18));
        b[n++] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        b[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        b[n++] = static_cast<char>(0x80 | (u & 0x3F));
    }
    out->append(b, n);
}

// The cluster's text, or an empty one for an index never handed out.
std::u32string ClusterText(char32_t code) {
    ClusterTable& t = Clusters();
    std::lock_guard lock(t.lock);
    const uint32_t i = code - kClusterCell;
    return i < t.texts.size() ? t.texts[i] : std::u32string();
}

}  // namespace

char32_t ClusterCellCode(const char32_t* points, size_t count) {
    if (count == 0) return ' ';
    if (count == 1) return UnicodeCellCode(points[0]);
    ClusterTable& t = Clusters();
    std::u32string text(points, count);
    std::lock_guard lock(t.lock);
    auto it = t.index.find(text);
    if (it != t.index.end()) return kClusterCell + it->second;
    if (t.texts.size() >= kMaxClusters) return UnicodeCellCode(points[0]);
    const auto i = static_cast<uint32_t>(t.texts.size());
    t.texts.push_back(text);
    t.index.emplace(std::move(text), i);
    return kClusterCell + i;
}

char32_t CellBaseChar(char32_t code) {
    if (IsStandInCode(code)) {
        code &= ~kStandInCell;
        if (code == 0x00) return 0x2400;  // the symbol for null
        if (code == 0xFF) return 0xFF;    // ÿ, its Latin-1 reading
    }
    if (code < 0x100) return Cp437Glyph(static_cast<uint8_t>(code));
    if (code == kWideTail) return 0;
    if (code >= kClusterCell && code < kWideTail) {
        const std::u32string text = ClusterText(code);
        return text.empty() ? U'?' : text[0];
    }
    if (code >= kUnicodeCell && code < kUnicodeCell + 0x100) return code - kUnicodeCell;
    return code;
}

bool IsWideCode(char32_t code) {
    // Code page codes and every character before U+1100 (Latin, Greek,
    // Cyrillic, ...) are never wide: most text needs no width look-up.
    if (code < kFirstWideChar || IsStandInCode(code) || code == kWideTail || (code >= kUnicodeCell && code < kUnicodeCell + 0x100)) return false;
    const char32_t base = CellBaseChar(code);
    return base <= 0x10FFFF && utf8proc_charwidth(static_cast<utf8proc_int32_t>(base)) == 2;
}

void AppendCellText(std::string* out, char32_t code) {
    if (code == kWideTail) return;
    if (!IsStandInCode(code) && code >= kClusterCell && code < kWideTail) {
        const std::u32string text = ClusterText(code);
        if (text.empty()) out->push_back('?');
        for (char32_t u : text) AppendUtf8(out, u);
        return;
    }
    AppendUtf8(out, CellBaseChar(code));
}

void ResetClusterTable() {
    ClusterTable& t = Clusters();
    std::lock_guard lock(t.lock);
    t.texts.clear();
    t.index.clear();
}
