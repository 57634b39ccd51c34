// The console calls over the shared cell buffer: every write changes the
// buffer and copies the changed cells to the shown screen, which the open
// back end displays (the terminal's in batches).
#include "platform/console.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/cellchar.h"
#include "platform/console_state.h"
#include "platform/sync.h"

// Holds the one console state and carries out the screen, keyboard and mouse calls on it. A screen
// write changes cells in lvb, then Show copies them to shown, which the headless readers look at
// and the terminal back end is told about. Keys and mouse events share one queue, input, and only
// its front record can be taken, so a reader of one kind waits while an older record of the other
// kind is unread. After a push, a take or a flush the kind now in front is woken. Cells, size and
// cursor are guarded by lock, the queue and the mouse settings by inputLock.
ConsoleState& Console() {
    static ConsoleState* state = new ConsoleState();  // lives to the very end, also for exit paths
    return *state;
}

namespace {

// The largest screen has 512 * 256 = 131072 cells, more than 16 bits hold, so cell counts and
// indexes are 32-bit throughout.
uint32_t ScreenCells(const ConsoleState& c) { return static_cast<uint32_t>(c.cols) * c.rows; }

// Shows cells [first, first + count) of the buffer: they are copied to the
// shown screen, which only the console touches (screens write the buffer
// itself without the lock), and the terminal is told it changed.
void Show(ConsoleState& c, uint32_t first, uint32_t count) {
    const uint32_t total = ScreenCells(c);
    // A start past the end must leave here, or total - first below would wrap round to a huge
    // count.
    if (first >= total) return;
    count = std::min(count, total - first);
    std::copy(c.lvb + first, c.lvb + first + count, c.shown + first);
    if (!c.headless) TerminalChanged();
}

// Start cell of (row, col) and how many of count cells fit before the end.
bool Span(const ConsoleState& c, uint16_t row, uint16_t col, uint32_t count, uint32_t* first, uint32_t* fit) {
    if (row >= c.rows || col >= c.cols) return false;
    *first = static_cast<uint32_t>(row) * c.cols + col;
    *fit = std::min<uint32_t>(count, ScreenCells(c) - *first);
    return *fit > 0;
}

// Looks at the front record alone: a key queued behind a mouse event does not count, which is what
// keeps the two kinds in order of arrival.
bool KeyFirst(const ConsoleState& c) { return !c.input.empty() && c.input.front().isKey; }
bool MouseFirst(const ConsoleState& c) { return !c.input.empty() && !c.input.front().isKey; }

// The condition variable of the kind of input now first, or none; read
// under inputLock, notified after it is let go.
std::condition_variable* TurnOf(ConsoleState& c) {
    if (KeyFirst(c)) return &c.keyCv;
    if (MouseFirst(c)) return &c.mouseCv;
    return nullptr;
}

// A null turn means the queue is empty and nobody has anything to take. Those woken test the front
// record again under inputLock, so a wake-up that comes too often does no harm.
void Wake(std::condition_variable* turn) {
    if (turn) turn->notify_all();
}

}  // namespace

// Both copies of the screen are blanked, since a new width moves every row's start and old cells
// would land in the wrong places. The storage itself stays where it is, so pointers from VioGetBuf
// remain valid.
void ConsoleSetSize(uint16_t cols, uint16_t rows) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    // At least one column and one row are kept, so that the cursor limits below, cols - 1 and rows
    // - 1, cannot fall below zero.
    c.cols = std::clamp<uint16_t>(cols, 1, kMaxCols);
    c.rows = std::clamp<uint16_t>(rows, 1, kMaxRows);
    std::fill(c.lvb, c.lvb + ScreenCells(c), Cell{});
    std::fill(c.shown, c.shown + ScreenCells(c), Cell{});
    c.curRow = std::min<uint16_t>(c.curRow, c.rows - 1);
    c.curCol = std::min<uint16_t>(c.curCol, c.cols - 1);
}

void ConsolePushKey(const KBDKEYINFO& key) {
    ConsoleState& c = Console();
    std::condition_variable* turn = nullptr;
    {
        std::lock_guard lock(c.inputLock);
        ConsoleState::InputRecord r;
        r.key = key;
        c.input.push_back(r);
        // The turn goes by the front of the queue, not by what was just added: a key pushed behind
        // an unread mouse event wakes the mouse reader.
        turn = TurnOf(c);
    }
    Wake(turn);
}

void ConsolePushMouse(const MOUEVENTINFO& event) {
    ConsoleState& c = Console();
    std::condition_variable* turn = nullptr;
    {
        std::lock_guard lock(c.inputLock);
        // Until MouOpen has succeeded events are dropped, not stored, so an unopened mouse cannot
        // put records in the queue that hold up the keys behind them.
        if (!c.mouseOpen) return;
        // Motion is only wanted when asked for; a release (state 0) always
        // comes through, as the press-and-hold handling waits for it.
        if (event.fs != 0 && !(event.fs & c.eventMask)) return;
        ConsoleState::InputRecord r;
        r.isKey = false;
        r.mouse = event;
        c.input.push_back(r);
        turn = TurnOf(c);
    }
    Wake(turn);
}

void ConsoleOpenHeadless(uint16_t cols, uint16_t rows) {
    ConsoleState& c = Console();
    {
        std::lock_guard lock(c.lock);
        c.open = true;
        c.headless = true;
        c.curRow = c.curCol = 0;
        c.curType = VIOCURSORINFO{};
        c.hres = 720;
        c.vres = 400;
    }
    ConsoleSetSize(cols, rows);
    std::lock_guard lock(c.inputLock);
    c.input.clear();
    c.mouseAvailable = true;
    // A fresh headless screen starts with the mouse closed: fed events are dropped until the
    // program calls MouOpen.
    c.mouseOpen = false;
    c.eventMask = 0x17;
}

bool ConsoleIsHeadless() { return Console().headless; }

namespace {
std::atomic<uint32_t> repaints{0};
}  // namespace

void ConsoleRepaint() {
    // Counted before the headless return, as the count is the only trace a repaint leaves there.
    repaints.fetch_add(1);
    if (ConsoleIsHeadless()) return;
    TerminalClear();
    ConsoleFlush();
}

uint32_t ConsoleRepaints() { return repaints.load(); }

// ---- video -----------------------------------------------------------------------

APIRET VioGetMode(VIOMODEINFO* mode, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    *mode = VIOMODEINFO{};
    mode->col = c.cols;
    mode->row = c.rows;
    mode->hres = c.hres;
    mode->vres = c.vres;
    // Lengths are reckoned at two bytes a cell, a character and an attribute, whatever the size of
    // Cell: 80 x 25 gives 4000. Callers must not use them as sizeof-based byte counts.
    mode->buf_length = ScreenCells(c) * 2;
    mode->full_length = mode->buf_length;
    mode->partial_length = mode->buf_length == 4000 ? 4002 : mode->buf_length;  // never "windowed"
    return NO_ERROR;
}

APIRET VioSetMode(const VIOMODEINFO* mode, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    // A size out of range is refused here, where ConsoleSetSize would clamp it; on either refusal
    // the old mode and the cells stay as they were.
    if (mode->col == 0 || mode->row == 0 || mode->col > kMaxCols || mode->row > kMaxRows) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!c.headless && !TerminalFits(mode->col, mode->row)) return ERROR_INVALID_PARAMETER;
    c.hres = mode->hres;
    c.vres = mode->vres;
    ConsoleSetSize(mode->col, mode->row);
    if (!c.headless) {
        // The shown cells have just been blanked, so the terminal is cleared to match them.
        TerminalClear();
    }
    return NO_ERROR;
}

// Hands out the buffer itself, not a copy. Cells written through the pointer stay unseen until
// VioShowBuf, or another write over the same cells, copies them to the shown screen.
APIRET VioGetBuf(Cell** lvb, uint32_t* length, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    *lvb = c.lvb;
    *length = ScreenCells(c) * 2;
    return NO_ERROR;
}

APIRET VioShowBuf(uint32_t offset, uint32_t length, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    // Two bytes make a cell, and a range that starts or ends inside one takes in the whole of it:
    // offset 3 and length 2 give first = 1 and last = 3, so cells 1 and 2 are shown.
    const uint32_t first = offset / 2;
    const uint32_t last = (offset + length + 1) / 2;  // a half cell still shows its cell
    if (last > first) Show(c, first, last - first);
    return NO_ERROR;
}

APIRET VioGetCurPos(uint16_t* row, uint16_t* col, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    *row = c.curRow;
    *col = c.curCol;
    return NO_ERROR;
}

APIRET VioSetCurPos(uint16_t row, uint16_t col, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    // A position off the screen is refused whole and the cursor stays put; it is not moved to the
    // nearest edge.
    if (row >= c.rows || col >= c.cols) return ERROR_INVALID_PARAMETER;
    c.curRow = row;
    c.curCol = col;
    if (!c.headless) TerminalChanged();
    return NO_ERROR;
}

APIRET VioGetCurType(VIOCURSORINFO* info, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    *info = c.curType;
    return NO_ERROR;
}

APIRET VioSetCurType(const VIOCURSORINFO* info, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    c.curType = *info;
    if (!c.headless) TerminalChanged();
    return NO_ERROR;
}

APIRET VioWrtNAttr(const uint8_t* attr, uint16_t count, uint16_t row, uint16_t col, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    uint32_t first, fit;
    // Nothing to write counts as success here and in the other write calls, unlike in
    // VioReadCharStr, which reports an error.
    if (!Span(c, row, col, count, &first, &fit)) return NO_ERROR;
    // Only the attribute changes; the characters already in these cells stay.
    for (uint32_t i = 0; i < fit; ++i) c.lvb[first + i].attr = *attr;
    Show(c, first, fit);
    return NO_ERROR;
}

APIRET VioWrtNChar(const char* ch, uint16_t count, uint16_t row, uint16_t col, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    uint32_t first, fit;
    if (!Span(c, row, col, count, &first, &fit)) return NO_ERROR;
    // Going through uint8_t keeps a byte from 0x80 up a code page code: where char is signed, 0xC4
    // would otherwise be widened to 0xFFFFFFC4.
    for (uint32_t i = 0; i < fit; ++i) c.lvb[first + i].ch = static_cast<uint8_t>(*ch);
    Show(c, first, fit);
    return NO_ERROR;
}

APIRET VioWrtNCell(const Cell* cell, uint16_t count, uint16_t row, uint16_t col, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    uint32_t first, fit;
    if (!Span(c, row, col, count, &first, &fit)) return NO_ERROR;
    for (uint32_t i = 0; i < fit; ++i) c.lvb[first + i] = *cell;
    Show(c, first, fit);
    return NO_ERROR;
}

// Replaces characters and leaves the attributes as they are; VioWrtCharStrAtt sets both. The text
// is taken by length, so a zero byte is written as a character and does not end it.
APIRET VioWrtCharStr(const char* text, uint16_t length, uint16_t row, uint16_t col, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    uint32_t first, fit;
    if (!Span(c, row, col, length, &first, &fit)) return NO_ERROR;
    for (uint32_t i = 0; i < fit; ++i) c.lvb[first + i].ch = static_cast<uint8_t>(text[i]);
    Show(c, first, fit);
    return NO_ERROR;
}

APIRET VioWrtCharStrAtt(const char* text, uint16_t length, uint16_t row, uint16_t col, const uint8_t* attr,
                        uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    uint32_t first, fit;
    if (!Span(c, row, col, length, &first, &fit)) return NO_ERROR;
    for (uint32_t i = 0; i < fit; ++i) c.lvb[first + i] = Cell{static_cast<uint8_t>(text[i]), *attr};
    Show(c, first, fit);
    return NO_ERROR;
}

APIRET VioWrtCellStr(const Cell* cells, uint16_t length, uint16_t row, uint16_t col, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    uint32_t first, fit;
    // Halving turns the byte length into cells: 160 bytes are 80 cells, and an odd last byte is
    // ignored.
    if (!Span(c, row, col, length / 2u, &first, &fit)) return NO_ERROR;
    std::copy(cells, cells + fit, c.lvb + first);
    Show(c, first, fit);
    return NO_ERROR;
}

// Reads lvb, so it also sees cells that were written there but not yet shown. No terminating zero
// is added; the count in *length is the only end mark.
APIRET VioReadCharStr(char* text, uint16_t* length, uint16_t row, uint16_t col, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    uint32_t first, fit;
    if (!Span(c, row, col, *length, &first, &fit)) {
        *length = 0;
        return ERROR_INVALID_PARAMETER;
    }
    for (uint32_t i = 0; i < fit; ++i) {
        const char32_t ch = c.lvb[first + i].ch;
        // One byte a cell is all that fits: a code of 256 or more, such as 0x2000E9 for a Unicode
        // é, reads as a question mark.
        text[i] = static_cast<char>(ch < 256 ? ch : '?');
    }
    *length = static_cast<uint16_t>(fit);
    return NO_ERROR;
}

// ---- keyboard and mouse ----------------------------------------------------------

void KbdWaitTurn() {
    ConsoleState& c = Console();
    std::unique_lock lock(c.inputLock);
    c.keyCv.wait(lock, [&] { return KeyFirst(c); });
}

// Lets a reader sleep without holding any lock of its own: the mouse thread waits here first, then
// takes the input order lock and reads with MOU_NOWAIT.
void MouWaitTurn() {
    ConsoleState& c = Console();
    std::unique_lock lock(c.inputLock);
    c.mouseCv.wait(lock, [&] { return MouseFirst(c); });
}

APIRET KbdCharIn(KBDKEYINFO* key, uint16_t wait, uint16_t) {
    ConsoleState& c = Console();
    std::unique_lock lock(c.inputLock);
    if (wait == IO_WAIT) {
        c.keyCv.wait(lock, [&] { return KeyFirst(c); });
    } else if (!KeyFirst(c)) {
        *key = KBDKEYINFO{};
        return NO_ERROR;
    }
    *key = c.input.front().key;
    c.input.pop_front();
    // Without passing the turn on, a mouse reader already asleep would not learn that its event
    // has come to the front until something else was pushed.
    std::condition_variable* turn = TurnOf(c);  // a mouse event may now be first
    lock.unlock();
    Wake(turn);
    return NO_ERROR;
}

APIRET MouOpen(const char*, uint16_t* handle) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.inputLock);
    if (!c.mouseAvailable) return ERROR_MOUSE_NO_DEVICE;
    c.mouseOpen = true;
    *handle = 1;
    return NO_ERROR;
}

// A terminal draws its own pointer; there is nothing to show or hide.
APIRET MouDrawPtr(uint16_t) { return NO_ERROR; }
APIRET MouRemovePtr(const NOPTRRECT*, uint16_t) { return NO_ERROR; }

// The mask is applied when an event is pushed, so changing it does not touch events already
// queued.
APIRET MouSetEventMask(const uint16_t* mask, uint16_t) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.inputLock);
    c.eventMask = *mask;
    return NO_ERROR;
}

APIRET MouFlushQue(uint16_t) {
    ConsoleState& c = Console();
    std::condition_variable* turn = nullptr;
    {
        std::lock_guard lock(c.inputLock);
        std::erase_if(c.input, [](const ConsoleState::InputRecord& r) { return !r.isKey; });
        // Removing the mouse events can bring a key to the front, and a reader blocked on it must
        // be told.
        turn = TurnOf(c);
    }
    Wake(turn);
    return NO_ERROR;
}

APIRET MouReadEventQue(MOUEVENTINFO* event, const uint16_t* wait, uint16_t) {
    ConsoleState& c = Console();
    std::unique_lock lock(c.inputLock);
    // MOU_WAIT is 1 while IO_WAIT is 0, so the keyboard constants must not be passed here.
    if (*wait == MOU_WAIT) {
        c.mouseCv.wait(lock, [&] { return MouseFirst(c); });
    } else if (!MouseFirst(c)) {
        *event = MOUEVENTINFO{};
        return NO_ERROR;
    }
    *event = c.input.front().mouse;
    c.input.pop_front();
    std::condition_variable* turn = TurnOf(c);  // a key may now be first
    lock.unlock();
    Wake(turn);
    return NO_ERROR;
}

// ---- headless ------------------------------------------------------------------------

void HeadlessFeedKey(const KBDKEYINFO& key) {
    KBDKEYINFO k = key;
    // An fbStatus of 0 is how KbdCharIn says that no key was waiting, so a fed key must not keep
    // it.
    if (k.fbStatus == 0) k.fbStatus = 0x40;
    if (k.time == 0) k.time = NowMs();
    ConsolePushKey(k);
}

void HeadlessFeedMouse(const MOUEVENTINFO& event) {
    MOUEVENTINFO e = event;
    // A time of 0 marks an empty read and the mouse thread would skip the event, so a clock that
    // stands at 0 gives 1 instead.
    if (e.time == 0) e.time = NowMs() ? NowMs() : 1;
    ConsolePushMouse(e);
}

void HeadlessSetMouseAvailable(bool available) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.inputLock);
    c.mouseAvailable = available;
}

void HeadlessResize(uint16_t cols, uint16_t rows) {
    // The size changes before the key is queued, so whoever reads the resize key already gets the
    // new geometry from VioGetMode.
    ConsoleSetSize(cols, rows);
    KBDKEYINFO k{};
    k.chScan = kScanResize;
    k.fbStatus = 0x40 | KBD_EXTENDED;
    k.time = NowMs();
    ConsolePushKey(k);
}

std::string HeadlessText(uint16_t row, uint16_t col, uint16_t length) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    std::string out;
    if (row >= c.rows || col >= c.cols) return out;
    // The sum is made in 32 bits: with the default length 0xFFFF and column 10 it is 65545, which
    // 16 bits would wrap to 9. The result stops at the row's end and does not run on into the next
    // row.
    const uint16_t end = static_cast<uint16_t>(std::min<uint32_t>(c.cols, static_cast<uint32_t>(col) + length));
    for (uint16_t x = col; x < end; ++x) {
        // A byte's stand-in reads as the byte.
        const char32_t ch = c.shown[static_cast<uint32_t>(row) * c.cols + x].ch & ~kStandInCell;
        out.push_back(static_cast<char>(ch < 256 ? ch : '?'));
    }
    return out;
}

std::string HeadlessUtf8(uint16_t row, uint16_t col, uint16_t length) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    std::string out;
    if (row >= c.rows || col >= c.cols) return out;
    const uint16_t end = static_cast<uint16_t>(std::min<uint32_t>(c.cols, static_cast<uint32_t>(col) + length));
    // The string can have more or fewer bytes than there are cells: a character may take several
    // bytes, and a wide tail adds none.
    for (uint16_t x = col; x < end; ++x) AppendCellText(&out, c.shown[static_cast<uint32_t>(row) * c.cols + x].ch);
    return out;
}

// Reads the shown screen, so a write to the buffer that was never shown is not seen; off the
// screen it gives a default Cell.
Cell HeadlessCell(uint16_t row, uint16_t col) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    if (row >= c.rows || col >= c.cols) return Cell{};
    return c.shown[static_cast<uint32_t>(row) * c.cols + col];
}

uint8_t HeadlessAttr(uint16_t row, uint16_t col) { return HeadlessCell(row, col).attr; }

void HeadlessCursor(uint16_t* row, uint16_t* col, bool* visible) {
    ConsoleState& c = Console();
    std::lock_guard lock(c.lock);
    *row = c.curRow;
    *col = c.curCol;
    *visible = c.curType.attr != 0xFFFF;
}

size_t HeadlessPendingKeys() {
    ConsoleState& c = Console();
    std::lock_guard lock(c.inputLock);
    // Keys behind an unread mouse event are counted too, though KbdCharIn cannot deliver them yet.
    return static_cast<size_t>(std::count_if(c.input.begin(), c.input.end(),
                                             [](const ConsoleState::InputRecord& r) { return r.isKey; }));
}
