// A screen's keys as one table: its key loop dispatches through it, locate
// mode lets through the rows that say so, the mouse layer finds there the
// key a header word stands for, and the help page lists the keys from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/os2types.h"

// The shift state a row answers to: no Alt (and no Ctrl), or Alt.
enum class KeyShift : uint8_t { Plain, Alt };

struct KeyRow {
    uint8_t scan;
    KeyShift shift;
    // The character typed, for keys told apart by it (f and F, / and ?);
    // 0 for a row that takes every character of its scan code.
    uint8_t ch = 0;
    // The command; true when it ends the screen's key loop.
    bool (*run)(const KBDKEYINFO& key);
    // Goes on to its command in locate mode.
    bool locate = false;
    // The header letters that stand for the key: a command word's first
    // letter, a key hint's letter after "=". locateWords while locate mode
    // shows its own header.
    const char* words = "";
    const char* locateWords = "";
    // Its line on the help page, with the key's name in front; null when a
    // row before it speaks for it too (the arrows). The page has two
    // columns.
    const char* help = nullptr;
    bool helpOnRight = false;
};

struct KeyTable {
    const KeyRow* rows;
    size_t count;
};

// The row of scan with shift: the one of the character typed, else the one
// that takes every character; null when the table has neither.
const KeyRow* FindKey(const KeyTable& table, uint8_t scan, KeyShift shift, uint8_t ch = 0);
// The key a header letter stands for; 0 when none.
uint8_t WordKey(const KeyTable& table, char letter, bool locate);
// The help page's key lines: the rows' help texts of the left column beside
// those of the right one, each column in table order.
std::vector<std::string> KeyHelpLines(const KeyTable& table);
// A whole help page: the title, a blank line, the key lines, then tail.
std::vector<std::string> HelpPage(const char* title, const KeyTable& table, std::span<const char* const> tail);
