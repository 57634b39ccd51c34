// Looking keys up in a screen's key table, and its help lines.
#include "core/keytable.h"

#include <algorithm>
#include <cstring>

// Answers questions about a screen's key table by walking its rows in order. FindKey turns a
// pressed key into a row and WordKey a header letter into a scan code; in both, the first of
// several equal candidates wins. HelpPage sets the two-column lines of KeyHelpLines between a
// title and a tail.
const KeyRow* FindKey(const KeyTable& table, uint8_t scan, KeyShift shift, uint8_t ch) {
    const KeyRow* any = nullptr;
    for (size_t i = 0; i < table.count; ++i) {
        const KeyRow& row = table.rows[i];
        if (row.scan != scan || row.shift != shift) continue;
        // A catch-all row is only remembered here, since a later row may name the exact character.
        if (row.ch == 0) {
            if (!any) any = &row;
        } else if (row.ch == ch) {
            return &row;
        }
    }
    return any;
}

uint8_t WordKey(const KeyTable& table, char letter, bool locate) {
    // strchr also finds a string's terminator, so '\0' would otherwise match the very first row.
    if (letter == '\0') return 0;
    for (size_t i = 0; i < table.count; ++i) {
        const KeyRow& row = table.rows[i];
        if (std::strchr(locate ? row.locateWords : row.words, letter)) return row.scan;
    }
    return 0;
}

std::vector<std::string> KeyHelpLines(const KeyTable& table) {
    // The left column's texts start at column 2, the right column's at 42.
    constexpr size_t kIndent = 2, kLeftWidth = 40;
    std::vector<std::string> left, right;
    for (size_t i = 0; i < table.count; ++i) {
        const KeyRow& row = table.rows[i];
        if (row.help) (row.helpOnRight ? right : left).push_back(row.help);
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        std::string line(kIndent, ' ');
        if (i < left.size()) line += left[i];
        if (i < right.size()) {
            const size_t used = line.size();
            // Pads to column 42: a left text of 10 makes used 12 and gets 30 spaces. One of 40 or
            // more still gets a single space.
            line.append(used < kIndent + kLeftWidth ? kIndent + kLeftWidth - used : 1, ' ');
            line += right[i];
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> HelpPage(const char* title, const KeyTable& table, std::span<const char* const> tail) {
    std::vector<std::string> lines{title, ""};
    for (std::string& line : KeyHelpLines(table)) lines.push_back(std::move(line));
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}
