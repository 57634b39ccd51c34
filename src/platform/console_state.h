// What the two console back ends share: the cell buffer, the mode, the
// cursor and the input queues, guarded by one lock.
#pragma once

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/console.h"

constexpr size_t kMaxCells = static_cast<size_t>(kMaxCols) * kMaxRows;

struct ConsoleState {
    // Guards the shown cells, mode and cursor and every write to the terminal.
    std::recursive_mutex lock;
    bool open = false;
    bool headless = true;
    uint16_t cols = 80;
    uint16_t rows = 25;
    uint16_t hres = 720;
    uint16_t vres = 400;
    // kMaxCols x kMaxRows cells each, from calloc: pages the screen never
    // reaches are never touched (a start-up cost of milliseconds otherwise).
    // Only the cells of the current size are kept meaningful.
    Cell* lvb = static_cast<Cell*>(std::calloc(kMaxCells, sizeof(Cell)));
    // What the screen displays: the cells of the buffer as last shown.
    Cell* shown = static_cast<Cell*>(std::calloc(kMaxCells, sizeof(Cell)));
    uint16_t curRow = 0;
    uint16_t curCol = 0;
    VIOCURSORINFO curType{};

    // Input, filled by the terminal reader or by tests.
    std::mutex inputLock;
    // One per kind of input: only the thread whose kind is first in the
    // queue is woken (the keyboard thread, or the mouse thread), so that a
    // key does not also wake the mouse thread, twice, on its way.
    std::condition_variable keyCv;
    std::condition_variable mouseCv;
    // Keys and mouse events in the one order they arrived in.
    struct InputRecord {
        bool isKey = true;
        KBDKEYINFO key{};
        MOUEVENTINFO mouse{};
    };
    std::deque<InputRecord> input;
    bool mouseAvailable = true;
    bool mouseOpen = false;
    uint16_t eventMask = 0x17;
};

ConsoleState& Console();

// Queues a key or a mouse event for the readers.
void ConsolePushKey(const KBDKEYINFO& key);
void ConsolePushMouse(const MOUEVENTINFO& event);
// Changes the mode size (terminal resized); the cells are cleared.
void ConsoleSetSize(uint16_t cols, uint16_t rows);

// Terminal back end hooks, called with the lock held.
// The shown cells or the cursor changed: the terminal gets them with the
// next flush.
void TerminalChanged();
bool TerminalFits(uint16_t cols, uint16_t rows);
void TerminalClear();
// The terminal's descriptor, -1 when the console is headless.
int TerminalFd();
