// The long lines' memo: a few lines, each with its next line's start and its
// column marks in order. It is small and bounded: past its limits it forgets
// whole lines, or every other mark of a line.
#include "viewer/linememo.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/runstate.h"
#include "core/settings.h"

namespace {

constexpr size_t kMaxLines = 512;
constexpr size_t kMaxMarks = 4096;

struct LineMemo {
    bool nextKnown = false;
    uint64_t next = 0;
    std::vector<ColumnMark> marks;  // rising in pos and col alike
};

struct Memo {
    std::unordered_map<uint64_t, LineMemo> lines;
    uint32_t rules = 0;  // the column rules the marks were made under
};

Memo& TheMemo() {
    static Memo* memo = new Memo;
    return *memo;
}

uint32_t Rules() { return (IsSet(ExpandTabs) ? 0x100u : 0u) | Settings.TabSize; }

// The line's memo, made when missing; the marks go when the rules changed.
LineMemo& LineOf(uint64_t lineStart) {
    Memo& m = TheMemo();
    if (m.rules != Rules()) {
        for (auto& [start, line] : m.lines) line.marks.clear();
        m.rules = Rules();
    }
    auto it = m.lines.find(lineStart);
    if (it != m.lines.end()) return it->second;
    if (m.lines.size() >= kMaxLines) m.lines.clear();
    return m.lines[lineStart];
}

const LineMemo* Find(uint64_t lineStart) {
    Memo& m = TheMemo();
    auto it = m.lines.find(lineStart);
    if (it == m.lines.end()) return nullptr;
    if (m.rules != Rules()) {
        for (auto& [start, line] : m.lines) line.marks.clear();
        m.rules = Rules();
    }
    return &it->second;
}

}  // namespace

void ForgetLines() { TheMemo().lines.clear(); }

void RememberNextLine(uint64_t lineStart, uint64_t next) {
    LineMemo& line = LineOf(lineStart);
    line.nextKnown = true;
    line.next = next;
}

bool RememberedNextLine(uint64_t lineStart, uint64_t* next) {
    const LineMemo* line = Find(lineStart);
    if (!line || !line->nextKnown) return false;
    *next = line->next;
    return true;
}

void RememberColumn(uint64_t lineStart, const ColumnMark& mark) {
    if (mark.pos < lineStart + kMemoFrom) return;
    std::vector<ColumnMark>& marks = LineOf(lineStart).marks;
    auto at = std::lower_bound(marks.begin(), marks.end(), mark.pos,
                               [](const ColumnMark& m, uint64_t pos) { return m.pos < pos; });
    if (at != marks.end() && at->pos == mark.pos) return;
    marks.insert(at, mark);
    if (marks.size() > kMaxMarks) {
        // Every other one goes; the walks from the rest grow no more than twice.
        size_t kept = 0;
        for (size_t i = 0; i < marks.size(); i += 2) marks[kept++] = marks[i];
        marks.resize(kept);
    }
}

ColumnMark MarkAtColumn(uint64_t lineStart, uint64_t col) {
    const LineMemo* line = Find(lineStart);
    ColumnMark best{lineStart, 0};
    if (!line) return best;
    auto at = std::upper_bound(line->marks.begin(), line->marks.end(), col,
                               [](uint64_t c, const ColumnMark& m) { return c < m.col; });
    if (at != line->marks.begin()) best = *(at - 1);
    return best;
}

ColumnMark MarkAtByte(uint64_t lineStart, uint64_t pos) {
    const LineMemo* line = Find(lineStart);
    ColumnMark best{lineStart, 0};
    if (!line) return best;
    auto at = std::upper_bound(line->marks.begin(), line->marks.end(), pos,
                               [](uint64_t p, const ColumnMark& m) { return p < m.pos; });
    if (at != line->marks.begin()) best = *(at - 1);
    return best;
}
