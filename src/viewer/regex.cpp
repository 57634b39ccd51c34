// The regular-expression engine. PCRE2 decides every hit: it is compiled for
// UTF-8 with Unicode properties, with invalid bytes in the text allowed
// (they match nothing but themselves), and run by its JIT. vectorscan only
// narrows down where to look: it scans whole blocks in one stream for the
// places where hits may end. It is used only for patterns whose every piece
// matches plain ASCII bytes and nothing else, where it and PCRE2 read the
// pattern alike on any text: no anchors, no ".", no negated class, no
// escape other than a quoted punctuation character, no "(?" group, no
// POSIX class, and, without regard to case, no k or s (PCRE2 lets them
// match the Kelvin sign and the long s). Anything else, or a pattern
// vectorscan refuses, is searched by PCRE2 alone.
#include "viewer/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <hs.h>
#include <pcre2.h>

#include <cstring>

#include "core/messagetext.h"

namespace {

struct RegexRecord {
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr;
    size_t lookBehind = 0;
    hs_database_t* db = nullptr;
    hs_scratch_t* scratch = nullptr;
    hs_stream_t* stream = nullptr;
    // The first end found by the block scan beyond `after`.
    uint64_t after = 0;
    uint64_t end = 0;
    bool found = false;
};
RegexRecord Regex;

void FreeScan() {
    RegexScanClose();
    if (Regex.scratch) hs_free_scratch(Regex.scratch);
    if (Regex.db) hs_free_database(Regex.db);
    Regex.scratch = nullptr;
    Regex.db = nullptr;
}

void FreeAll() {
    FreeScan();
    if (Regex.match) pcre2_match_data_free(Regex.match);
    if (Regex.code) pcre2_code_free(Regex.code);
    Regex.match = nullptr;
    Regex.code = nullptr;
    Regex.lookBehind = 0;
}

// Whether every piece of the pattern matches ASCII bytes only (see above).
bool PlainAscii(const char* p, bool caseless) {
    for (; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80 || c == '.' || c == '^' || c == '$') return false;
        if (c == '(' && p[1] == '?') return false;
        if (c == '[' && p[1] == ':') return false;  // POSIX classes are Unicode's
        if (c == '\\') {
            const auto e = static_cast<unsigned char>(p[1]);
            if (e == '\0' || (e >= '0' && e <= '9') || ((e | 0x20) >= 'a' && (e | 0x20) <= 'z')) return false;
            ++p;
            continue;
        }
        if (caseless && ((c | 0x20) == 'k' || (c | 0x20) == 's')) return false;
    }
    return true;
}

void CompileScan(const char* pattern, bool caseless) {
    if (!PlainAscii(pattern, caseless)) return;
    hs_compile_error_t* error = nullptr;
    const unsigned flags = caseless ? HS_FLAG_CASELESS : 0;
    if (hs_compile(pattern, flags, HS_MODE_STREAM, nullptr, &Regex.db, &error) != HS_SUCCESS) {
        hs_free_compile_error(error);
        Regex.db = nullptr;
        return;
    }
    if (hs_alloc_scratch(Regex.db, &Regex.scratch) != HS_SUCCESS) FreeScan();
}

int OnEnd(unsigned int, unsigned long long, unsigned long long to, unsigned int, void*) {
    if (to <= Regex.after) return 0;
    Regex.end = to;
    Regex.found = true;
    return 1;  // the first one is all the search needs
}

}  // namespace

bool RegexCompile(const char* pattern, bool caseless) {
    FreeAll();
    int error = 0;
    PCRE2_SIZE where = 0;
    uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (caseless) options |= PCRE2_CASELESS;
    Regex.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, options, &error,
                               &where, nullptr);
    if (!Regex.code) {
        PCRE2_UCHAR reason[120];
        pcre2_get_error_message(error, reason, sizeof reason);
        MessageSet("%s at %zu", reinterpret_cast<const char*>(reason), static_cast<size_t>(where) + 1);
        return false;
    }
    // Without the JIT the interpreter finds the same hits, slower.
    pcre2_jit_compile(Regex.code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
    Regex.match = pcre2_match_data_create_from_pattern(Regex.code, nullptr);
    uint32_t behind = 0;
    pcre2_pattern_info(Regex.code, PCRE2_INFO_MAXLOOKBEHIND, &behind);
    Regex.lookBehind = static_cast<size_t>(behind) * 4;  // characters of up to 4 bytes
    CompileScan(pattern, caseless);
    return true;
}

bool RegexReady() { return Regex.code != nullptr; }
bool RegexScans() { return Regex.db != nullptr; }
size_t RegexLookBehind() { return Regex.lookBehind; }

RegexFound RegexFirst(const RegexSubject& s, size_t from, size_t* at, size_t* len) {
    if (!Regex.code || from > s.n) return RegexFound::None;
    uint32_t options = PCRE2_NOTEMPTY;
    if (!s.atLineStart) options |= PCRE2_NOTBOL;
    if (!s.atLineEnd) options |= PCRE2_NOTEOL | PCRE2_PARTIAL_HARD;
    // An empty piece still needs a pointer that is not null.
    static const uint8_t kNone = 0;
    const uint8_t* bytes = s.bytes ? s.bytes : &kNone;
    const int rc = pcre2_match(Regex.code, bytes, s.n, from, options, Regex.match, nullptr);
    const PCRE2_SIZE* v = pcre2_get_ovector_pointer(Regex.match);
    if (rc == PCRE2_ERROR_PARTIAL) {
        *at = v[0];
        *len = 0;
        return RegexFound::Partial;
    }
    if (rc < 0) return RegexFound::None;
    *at = v[0];
    *len = v[1] - v[0];
    return RegexFound::Hit;
}

void RegexScanOpen() {
    RegexScanClose();
    if (Regex.db && hs_open_stream(Regex.db, 0, &Regex.stream) != HS_SUCCESS) Regex.stream = nullptr;
}

bool RegexScanBlock(const uint8_t* block, size_t n, uint64_t after, uint64_t* end) {
    if (!Regex.stream) return false;
    Regex.after = after;
    Regex.found = false;
    hs_scan_stream(Regex.stream, reinterpret_cast<const char*>(block), static_cast<unsigned>(n), 0, Regex.scratch,
                   OnEnd, nullptr);
    if (!Regex.found) return false;
    *end = Regex.end;
    return true;
}

void RegexScanClose() {
    if (Regex.stream) hs_close_stream(Regex.stream, nullptr, nullptr, nullptr);
    Regex.stream = nullptr;
}

void ResetRegex() { FreeAll(); }
