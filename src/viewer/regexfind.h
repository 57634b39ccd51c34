// The regular-expression search through the file: the first hit forward from
// a place in a line through the rest of the file, and the last hit of one
// line, both on the lines as the viewer knows them (CR, LF and CR LF end
// them; a hit never spans one).
#pragma once

#include <cstdint>
#include <functional>

struct RegexHit {
    uint64_t offset = 0;
    uint64_t bytes = 0;
    uint64_t lineStart = 0;
    uint64_t linesDown = 0;  // line ends between the first line and lineStart
};

enum class RegexOutcome { Hit, None, Stopped };

// Asked now and then with how far the search has come (an offset) and the
// lines passed; true stops the search.
using RegexPoll = std::function<bool(uint64_t pos, uint64_t lines)>;

// The first hit starting at or after from, which lies in the line that
// starts at lineStart, up to the end of the file. A line that starts on the
// file's last byte is never searched, but for the first line.
RegexOutcome RegexForward(uint64_t lineStart, uint64_t from, const RegexPoll& poll, RegexHit* hit);

// The last hit of the line that starts at lineStart that begins before
// before; false when it has none.
bool RegexLastInLine(uint64_t lineStart, uint64_t before, RegexHit* hit);

// Every hit of the line starting at lineStart that begins before limit, in
// order, each with its offset and bytes, while each returns true.
void RegexHitsInLine(uint64_t lineStart, uint64_t limit, const std::function<bool(uint64_t, uint64_t)>& each);
