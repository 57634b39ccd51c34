// Shots of the screen on show, each queued under a name at a point in a
// test's key sequence and taken when the screen next waits for input: the
// rows as shown, the attributes, the tones, and the state of the directory
// and the file screen at that moment. Tests read a shot by its name.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct Shot {
    std::string name;
    std::vector<std::string> text;           // shown rows, codes as bytes
    std::vector<std::string> utf8;           // shown rows as the terminal shows them
    std::vector<std::vector<uint8_t>> attr;  // attributes per cell
    uint32_t beeps = 0;   // tones since the test began (ResetShots)
    uint32_t lastHz = 0;  // the last tone's pitch
    // The directory screen.
    int32_t cursor = 0, page = 0, pagePos = 0, count = 0, markedCount = 0;
    bool locateMode = false;
    std::string locateText;
    std::string cursorName;  // name of the entry under the light bar
    std::string dir;         // CurrentPath.drive + dir
    // The file screen.
    uint64_t textTop = 0, hexTop = 0, topLine = 0, leftColumn = 0;
    uint16_t thumbRow = 0;

    std::string Row(int row) const { return text.at(row); }
    std::string Cells(int row, int col, int n) const { return text.at(row).substr(col, n); }
    std::string MessageLine() const;  // the text inside the message box
};

// Forgets every shot, queued or taken, and counts tones from now on; the
// screen fixtures call it as each test begins.
void ResetShots();
// Queues a shot under name: it is taken when the screen next waits for input
// (a screen task, in order with the keys). A name is taken once per test.
void QueueShot(const std::string& name);
// The shot taken under name; a name never taken fails the test with the
// name (the test stops there).
const Shot& Taken(const std::string& name);
// Every shot taken, in the order taken (a deque: taking more keeps the
// references handed out valid).
const std::deque<Shot>& TakenShots();
