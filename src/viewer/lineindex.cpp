// The line index's marks and the walks from them through the read window.
#include "viewer/lineindex.h"

#include <algorithm>

#include "viewer/fileview.h"
#include "viewer/lineends.h"
#include "viewer/window.h"

// Keeps a sparse table of how many line ends lie before evenly spaced file offsets, and uses it to
// turn line numbers into offsets and back. The counter fills it in file order: it asks for the
// next due offset, counts up to it and adds the mark. A lookup copies the nearest earlier mark
// under the lock, then counts on from there through the read window with the lock released, so an
// unfinished count only makes the walk longer. IndexBegin has to run first, as it lays down the
// mark at offset 0.
LineIndexRecord& LineIndex() {
    static LineIndexRecord* index = [] {
        auto* r = new LineIndexRecord;
        r->marks.reserve(kMaxLineMarks);
        return r;
    }();
    return *index;
}

void IndexBegin(size_t maxMarks) {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    x.shift = 16;
    x.maxMarks = maxMarks < 2 ? 2 : maxMarks & ~size_t{1};  // even, so that halving keeps every boundary
    x.marks.clear();
    x.marks.push_back(0);
    x.countedTo = 0;
    x.complete = false;
    x.lastLineStart = 0;
}

uint64_t IndexNextMarkOffset() {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    return static_cast<uint64_t>(x.marks.size()) << x.shift;
}

namespace {

// Adds the mark due at offset (the lock held); false when offset is not due.
bool AddMark(LineIndexRecord& x, uint64_t offset, uint64_t endsBefore, bool prevCR) {
    if ((static_cast<uint64_t>(x.marks.size()) << x.shift) != offset) return false;
    if (x.marks.size() >= x.maxMarks) {
        // Twice the segment: keep the marks that start the wider segments.
        size_t kept = 0;
        // With 4 marks at 64 KB steps and 256 KB due, the marks at 0 and 128 KB stay; two marks at
        // 128 KB steps make 256 KB due again.
        for (size_t j = 0; j < x.marks.size(); j += 2) x.marks[kept++] = x.marks[j];
        x.marks.resize(kept);
        ++x.shift;
        if ((static_cast<uint64_t>(x.marks.size()) << x.shift) != offset) return false;
    }
    // 5 line ends with a CR just before offset give 11, without it 10.
    x.marks.push_back(endsBefore * 2 + (prevCR ? 1 : 0));
    return true;
}

}  // namespace

// A mark that is not due is dropped silently, so the caller has to stop exactly at
// IndexNextMarkOffset.
void IndexMark(uint64_t offset, uint64_t endsBefore, bool prevCR) {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    AddMark(x, offset, endsBefore, prevCR);
}

void IndexMarkHole(uint64_t from, uint64_t to, uint64_t endsBefore, bool prevCRAtFrom) {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    // The count stays the same across the NULs, and only a mark right at from can have a CR before
    // it.
    for (;;) {
        const uint64_t due = static_cast<uint64_t>(x.marks.size()) << x.shift;
        if (due < from || due > to || !AddMark(x, due, endsBefore, due == from && prevCRAtFrom)) return;
    }
}

void IndexProgress(uint64_t countedTo) {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    x.countedTo = countedTo;
}

void IndexFinish(bool complete, uint64_t lastLineStart) {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    x.complete = complete;
    x.lastLineStart = lastLineStart;
}

bool IndexComplete() {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    return x.complete;
}

uint64_t IndexCountedTo() {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    return x.countedTo;
}

bool IndexedLastLineStart(uint64_t* start) {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    if (!x.complete) return false;
    *start = x.lastLineStart;
    return true;
}

namespace {

struct Mark {
    uint64_t offset;
    uint64_t ends;
    bool prevCR;
};

// The last mark whose line-end count is below m.
bool MarkBeforeLineEnd(uint64_t m, Mark* mark) {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    if (x.marks.empty()) return false;
    // marks hold ends * 2 + flag; ends < m  <=>  value < 2m.
    auto it = std::lower_bound(x.marks.begin(), x.marks.end(), m * 2);
    // The values may dip: a mark between CR and LF can hold 11 and the next one 10. The search
    // still works, because the ends themselves never fall and so all values below 2m come first.
    if (it == x.marks.begin()) return false;
    --it;
    const auto j = static_cast<uint64_t>(it - x.marks.begin());
    *mark = Mark{j << x.shift, *it / 2, (*it & 1) != 0};
    return true;
}

// The last mark at or before offset.
bool MarkAtOrBefore(uint64_t offset, Mark* mark) {
    LineIndexRecord& x = LineIndex();
    std::lock_guard lock(x.lock);
    if (x.marks.empty()) return false;
    const uint64_t j = std::min<uint64_t>(offset >> x.shift, x.marks.size() - 1);
    *mark = Mark{j << x.shift, x.marks[j] / 2, (x.marks[j] & 1) != 0};
    return true;
}

}  // namespace

// Skips whole spans by their count, then goes byte by byte through the one that reaches line end k
// - 1. False when the file has too few line ends; after a final line end the start is LastOffset +
// 1.
bool IndexedLineStart(uint64_t k, uint64_t* start) {
    if (k <= 1) {
        *start = 0;
        return true;
    }
    const uint64_t m = k - 1;  // the line end that line k follows
    Mark mark{};
    if (!MarkBeforeLineEnd(m, &mark)) return false;
    const uint64_t last = FileView.LastOffset;
    uint64_t pos = mark.offset;
    uint64_t ends = mark.ends;
    bool cr = mark.prevCR;
    while (pos <= last) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        const uint64_t here = CountLineEnds(span, len, cr);
        if (ends + here < m) {
            ends += here;
            cr = span[len - 1] == kCR;
            pos += len;
            continue;
        }
        for (uint32_t i = 0; i < len; ++i) {
            const uint8_t v = span[i];
            // This LF was counted with its CR, which may lie in the span before or just before the
            // mark.
            if (cr && v == kLF) {
                cr = false;
                continue;
            }
            cr = v == kCR;
            if (!IsLineEndByte(v) || ++ends < m) continue;
            const uint64_t q = pos + i;
            // The LF may lie beyond this span, so it is fetched by offset. With a CR at 1 and its
            // LF at 2, the next line starts at 3.
            if (v == kCR && q + 1 <= last && ByteAt(q + 1) == kLF) {
                *start = q + 2;
            } else {
                *start = q + 1;
            }
            return true;
        }
        pos += len;
    }
    return false;
}

bool IndexedEndsBefore(uint64_t offset, uint64_t* ends, bool* prevCR) {
    Mark mark{};
    if (!MarkAtOrBefore(offset, &mark)) return false;
    bool cr = mark.prevCR;
    *ends = mark.ends + LineEndsIn(mark.offset, offset, &cr);
    *prevCR = cr;
    return true;
}

// The loop knows no file end, so to may be at most LastOffset + 1. An empty range leaves *cr as it
// was.
uint64_t LineEndsIn(uint64_t from, uint64_t to, bool* cr) {
    uint64_t count = 0;
    for (uint64_t pos = from; pos < to;) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        if (pos + len > to) len = static_cast<uint32_t>(to - pos);
        count += CountLineEnds(span, len, *cr);
        *cr = span[len - 1] == kCR;
        pos += len;
    }
    return count;
}

bool IndexedLineAt(uint64_t offset, uint64_t* line, uint64_t* start) {
    if (offset > FileView.LastOffset + 1) offset = FileView.LastOffset + 1;
    uint64_t ends = 0;
    bool cr = false;
    if (!IndexedEndsBefore(offset, &ends, &cr)) return false;
    // A CR just before offset whose LF is at offset ends its line after offset.
    if (cr && offset <= FileView.LastOffset && ByteAt(offset) == kLF) --ends;
    *line = ends + 1;
    return IndexedLineStart(*line, start);
}
