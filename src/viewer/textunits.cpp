// Units of the file's text read through the window; a unit that crosses a
// block boundary is gathered into a small buffer first.
#include "viewer/textunits.h"

#include <algorithm>
#include <string_view>

#include "viewer/fileview.h"
#include "viewer/window.h"

namespace {

// The most bytes one unit takes: a character and its marks. Marks beyond
// them start a unit of their own (on a blank), wherever the text lies.
constexpr uint32_t kUnitBytes = 64;

}  // namespace

void ReadFileUnit(uint64_t pos, const uint8_t* span, uint32_t len, bool wantCode, TextUnit* unit) {
    const uint64_t last = FileView.LastOffset;
    const uint8_t b = span[0];
    if (b >= 0x20 && b < 0x7F) {
        const uint8_t next = len > 1 ? span[1] : pos < last ? ByteAt(pos + 1) : 0;
        if (next < 0x80) {
            *unit = TextUnit{1, 1, b};
            return;
        }
    }
    const uint64_t left = last - pos + 1;  // bytes up to the end of the file
    if (len >= kUnitBytes || len == left) {
        const auto size = static_cast<size_t>(std::min(len, kUnitBytes));
        ReadTextUnit(std::string_view(reinterpret_cast<const char*>(span), size), wantCode, unit);
        return;
    }
    // Near the end of a block: the bytes of the next block join them.
    char buf[kUnitBytes];
    const auto size = static_cast<uint32_t>(std::min<uint64_t>(left, kUnitBytes));
    std::copy(span, span + len, buf);
    for (uint32_t i = len; i < size; ++i) buf[i] = static_cast<char>(ByteAt(pos + i));
    ReadTextUnit(std::string_view(buf, size), wantCode, unit);
}
