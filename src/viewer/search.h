// Text search on the file screen: forward from the top line, with or without
// regard to case, and again from just after the last hit. The search state
// lives across files; the line of the last hit is forgotten with its file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kSearchTextSize = 31;  // 30 characters and the terminator

extern char SearchText[kSearchTextSize];  // the text last entered; empty when none
extern uint64_t SearchFrom;               // byte within the top line where the next search compares first
extern uint64_t LastHitLine;              // TopLine at the last hit; 0 before any

// Forward from the top line, or backward from there (?, N).
enum class SearchWay : uint8_t { Forward, Backward };

// F2, / and \ (and ? backward): ask for the text, then search from the top
// line's start.
void SearchCommand(SearchWay way = SearchWay::Forward);
// The question for the text, its glyph the direction; 1 when nothing was
// entered.
int SearchPrompt(SearchWay way = SearchWay::Forward);
// F3 and n (N backward): search again. 0 after a result (found or not), 1
// with nothing to search for.
int Search(SearchWay way = SearchWay::Forward);

// The last hit belongs to the file it was found in.
void ForgetLastHit();
// Empty text, no hit (tests).
void ResetSearch();
