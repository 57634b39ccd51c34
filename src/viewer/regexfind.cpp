// The regular-expression search through the read window. PCRE2 looks at a
// line a piece of at most kPiece bytes at a time (a line may be gigabytes
// long): a hit that runs past a piece is tried again from its start in the
// next one. Where the pattern allows it, the block scan runs ahead and only
// the lines where a hit may end are handed to PCRE2; the lines it passes
// are counted off block by block.
#include "viewer/regexfind.h"

#include <algorithm>
#include <vector>

#include "viewer/fileview.h"
#include "viewer/lineends.h"
#include "viewer/regex.h"
#include "viewer/window.h"

namespace {

constexpr uint64_t kPiece = uint64_t{1} << 20;
// Bytes searched between two polls.
constexpr uint64_t kPollEvery = uint64_t{1} << 20;

// Copies the file's bytes [a, b) into out.
void ReadRange(uint64_t a, uint64_t b, std::vector<uint8_t>* out) {
    out->clear();
    while (a < b) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(a, &len);
        const uint64_t take = std::min<uint64_t>(len, b - a);
        out->insert(out->end(), span, span + take);
        a += take;
    }
}

// The offset of the line end byte at or after pos, or LastOffset + 1.
uint64_t LineEndFrom(uint64_t pos) {
    const uint64_t last = FileView.LastOffset;
    while (pos <= last) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        const size_t i = FindLineEndByte(span, len);
        if (i < len) return pos + i;
        pos += len;
    }
    return last + 1;
}

// Where the line after the one ending at the line end byte e starts.
uint64_t NextLineStart(uint64_t e) {
    if (e < FileView.LastOffset && ByteAt(e) == kCR && ByteAt(e + 1) == kLF) return e + 2;
    return e + 1;
}

// The first hit in [lineStart, lineEnd) starting at or after from.
bool FirstInLine(uint64_t lineStart, uint64_t lineEnd, uint64_t from, uint64_t* at, uint64_t* len) {
    static std::vector<uint8_t> piece;
    uint64_t start = from;
    bool whole = false;  // the piece may not end early: the rest of the line
    while (start <= lineEnd) {
        const uint64_t context = std::min<uint64_t>(start - lineStart, RegexLookBehind());
        const uint64_t a = start - context;
        const uint64_t b = whole ? lineEnd : std::min(lineEnd, a + context + kPiece);
        ReadRange(a, b, &piece);
        const RegexSubject s{piece.data(), piece.size(), a == lineStart, b == lineEnd};
        size_t i = 0, n = 0;
        const RegexFound r = RegexFirst(s, static_cast<size_t>(context), &i, &n);
        if (r == RegexFound::Hit) {
            *at = a + i;
            *len = n;
            return true;
        }
        if (r == RegexFound::None) {
            if (b == lineEnd) return false;
            start = b;
            continue;
        }
        // A hit may run past the piece: try from its start with a piece
        // that begins there, or, when it already did, to the line's end.
        if (a + i > start) {
            start = a + i;
        } else {
            whole = true;
        }
    }
    return false;
}

// From pos (in a line starting at *lineStart), moves *lineStart to the line
// that holds the byte t, counting the line ends passed into *lines.
void PassLines(uint64_t pos, uint64_t t, uint64_t* lineStart, uint64_t* lines) {
    // The LF of a CR LF belongs to the line the CR ends.
    if (t > pos && ByteAt(t) == kLF && ByteAt(t - 1) == kCR) --t;
    bool cr = false;
    while (pos < t) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(len, t - pos));
        *lines += CountLineEnds(span, n, cr);
        cr = span[n - 1] == kCR;
        const size_t q = FindLastLineEndByte(span, n);
        if (q < n) *lineStart = pos + q + 1;
        pos += n;
    }
}

// The first place from `from` on where the block scan says a hit may end,
// scanning from scanFrom; LastOffset + 2 when there is none, 0 when stopped.
uint64_t ScanAhead(uint64_t scanFrom, uint64_t from, uint64_t lines, const RegexPoll& poll) {
    const uint64_t last = FileView.LastOffset;
    RegexScanOpen();
    uint64_t pos = scanFrom;
    uint64_t polled = pos;
    while (pos <= last) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        uint64_t end = 0;
        if (RegexScanBlock(span, len, from - scanFrom, &end)) {
            RegexScanClose();
            return scanFrom + end;
        }
        pos += len;
        if (pos - polled >= kPollEvery) {
            polled = pos;
            if (poll(pos, lines)) {
                RegexScanClose();
                return 0;
            }
        }
    }
    RegexScanClose();
    return last + 2;
}

}  // namespace

RegexOutcome RegexForward(uint64_t lineStart, uint64_t from, const RegexPoll& poll, RegexHit* hit) {
    const uint64_t last = FileView.LastOffset;
    const uint64_t first = lineStart;
    uint64_t lines = 0;
    uint64_t pos = from;
    uint64_t polled = pos;
    while (pos <= last) {
        if (RegexScans()) {
            // The scan starts at the line's start, so that what stands
            // before the place in the line is read as PCRE2 reads it.
            const uint64_t end = ScanAhead(lineStart, pos, lines, poll);
            if (end == 0) return RegexOutcome::Stopped;
            if (end > last + 1) return RegexOutcome::None;
            PassLines(pos, end - 1, &lineStart, &lines);
            pos = std::max(pos, lineStart);
        }
        const uint64_t lineEnd = LineEndFrom(pos);
        uint64_t at = 0, len = 0;
        if (!(lineStart == last && lineStart > first) && FirstInLine(lineStart, lineEnd, pos, &at, &len)) {
            *hit = RegexHit{at, len, lineStart, lines};
            return RegexOutcome::Hit;
        }
        if (lineEnd > last) break;
        lineStart = NextLineStart(lineEnd);
        pos = lineStart;
        ++lines;
        if (pos - polled >= kPollEvery) {
            polled = pos;
            if (poll(pos, lines)) return RegexOutcome::Stopped;
        }
    }
    return RegexOutcome::None;
}

void RegexHitsInLine(uint64_t lineStart, uint64_t limit, const std::function<bool(uint64_t, uint64_t)>& each) {
    const uint64_t lineEnd = LineEndFrom(lineStart);
    uint64_t from = lineStart;
    uint64_t at = 0, len = 0;
    while (from < limit && from <= lineEnd && FirstInLine(lineStart, lineEnd, from, &at, &len) && at < limit) {
        if (!each(at, len)) return;
        // The next hit may begin inside this one, as the next search's would.
        from = at + 1;
    }
}

bool RegexLastInLine(uint64_t lineStart, uint64_t before, RegexHit* hit) {
    bool any = false;
    RegexHitsInLine(lineStart, before, [&](uint64_t at, uint64_t len) {
        *hit = RegexHit{at, len, lineStart, 0};
        any = true;
        return true;
    });
    return any;
}
