// The long lines' memo: a few lines, each with its next line's start and its
// column marks in order. It is small and bounded: past its limits it forgets
// whole lines, or every other mark of a line.
#include "viewer/linememo.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"

namespace {

constexpr size_t kMaxLines = 512;
constexpr size_t kMaxMarks = 4096;

struct LineMemo {
    bool nextKnown = false;
    uint64_t next = 0;
    std::vector<ColumnMark> marks;  // rising in pos and col alike
    std::vector<uint64_t> rows;     // row starts, rising
};

struct Memo {
    std::unordered_map<uint64_t, LineMemo> lines;
    uint32_t rules = 0;  // the column rules the marks were made under
};

Memo& TheMemo() {
    static Memo* memo = new Memo;
    return *memo;
}

uint32_t Rules() {
    return (static_cast<uint32_t>(ScreenGeometry.LastCol) << 16) | (IsSet(ExpandTabs) ? 0x100u : 0u) | Settings.TabSize;
}

void ForgetLayout(Memo& m) {
    for (auto& [start, line] : m.lines) {
        line.marks.clear();
        line.rows.clear();
    }
    m.rules = Rules();
}

// The line's memo, made when missing; the marks go when the rules changed.
LineMemo& LineOf(uint64_t lineStart) {
    Memo& m = TheMemo();
    if (m.rules != Rules()) ForgetLayout(m);
    auto it = m.lines.find(lineStart);
    if (it != m.lines.end()) return it->second;
    if (m.lines.size() >= kMaxLines) m.lines.clear();
    return m.lines[lineStart];
}

const LineMemo* Find(uint64_t lineStart) {
    Memo& m = TheMemo();
    auto it = m.lines.find(lineStart);
    if (it == m.lines.end()) return nullptr;
    if (m.rules != Rules()) ForgetLayout(m);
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

void RememberRow(uint64_t lineStart, uint64_t rowStart) {
    if (rowStart < lineStart + kMemoFrom) return;
    std::vector<uint64_t>& rows = LineOf(lineStart).rows;
    auto at = std::lower_bound(rows.begin(), rows.end(), rowStart);
    if (at != rows.end() && *at == rowStart) return;
    rows.insert(at, rowStart);
    if (rows.size() > kMaxMarks) {
        size_t kept = 0;
        for (size_t i = 0; i < rows.size(); i += 2) rows[kept++] = rows[i];
        rows.resize(kept);
    }
}

uint64_t RowBefore(uint64_t lineStart, uint64_t pos) {
    const LineMemo* line = Find(lineStart);
    if (!line) return lineStart;
    auto at = std::lower_bound(line->rows.begin(), line->rows.end(), pos);
    return at == line->rows.begin() ? lineStart : *(at - 1);
}
