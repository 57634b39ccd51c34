// Console services: the cell buffer and screen writes, the cursor, keys and
// mouse events, over one of two back ends: the real terminal (/dev/tty,
// described by terminfo) or a headless in-memory screen fed by tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os2types.h"

// ---- opening and closing --------------------------------------------------

// Opens the controlling terminal: raw mode, alternate screen, mouse
// reporting, handlers that restore the terminal on every way out. Returns
// false with *error set when there is no usable terminal.
bool ConsoleOpenTerminal(std::string* error);
// Opens an in-memory screen of cols x rows; also used to start a test afresh.
void ConsoleOpenHeadless(uint16_t cols, uint16_t rows);
bool ConsoleIsHeadless();
// Puts the terminal back as it was found (normal screen, cursor, modes,
// mouse off). Safe to call more than once and from the exit paths.
void ConsoleRestore();
// Hands the terminal to a child program and takes it back afterwards; no key
// is read from the terminal between the two calls.
void ConsoleSuspend();
void ConsoleResume();
// The attribute of plain text: on a terminal without colours it shows in
// normal video and every other attribute in reverse.
void ConsoleSetPlainAttribute(uint8_t attr);
// Screen writes reach the terminal in batches: at the latest a few
// milliseconds after the first write of a batch, or at once on this call,
// which the screens make before they wait for a key or pause.
void ConsoleFlush();

// Ctrl+L: the terminal is cleared and every cell sent again from the screen
// as KALVO holds it (what it believed the terminal showed is forgotten
// first), so that whatever another program wrote there goes.
void ConsoleRepaint();
// How many repaints were asked for (the headless screen has nothing to
// clear; tests count them).
uint32_t ConsoleRepaints();

// Largest screen the cell buffer can hold.
constexpr uint16_t kMaxCols = 512;
constexpr uint16_t kMaxRows = 256;

// ---- video ------------------------------------------------------------------

APIRET VioGetMode(VIOMODEINFO* mode, uint16_t handle = 0);
APIRET VioSetMode(const VIOMODEINFO* mode, uint16_t handle = 0);
// The logical video buffer: *lvb points at kMaxCols * kMaxRows cells that
// never move; *length is the byte length (2 a cell) of the current screen.
APIRET VioGetBuf(Cell** lvb, uint32_t* length, uint16_t handle = 0);
// Makes length bytes of the buffer from byte offset visible.
APIRET VioShowBuf(uint32_t offset, uint32_t length, uint16_t handle = 0);
APIRET VioGetCurPos(uint16_t* row, uint16_t* col, uint16_t handle = 0);
APIRET VioSetCurPos(uint16_t row, uint16_t col, uint16_t handle = 0);
APIRET VioGetCurType(VIOCURSORINFO* info, uint16_t handle = 0);
APIRET VioSetCurType(const VIOCURSORINFO* info, uint16_t handle = 0);
// The N writes repeat from (row, col), wrapping to the next rows, cut at the
// last cell of the screen.
APIRET VioWrtNAttr(const uint8_t* attr, uint16_t count, uint16_t row, uint16_t col, uint16_t handle = 0);
APIRET VioWrtNChar(const char* ch, uint16_t count, uint16_t row, uint16_t col, uint16_t handle = 0);
APIRET VioWrtNCell(const Cell* cell, uint16_t count, uint16_t row, uint16_t col, uint16_t handle = 0);
APIRET VioWrtCharStr(const char* text, uint16_t length, uint16_t row, uint16_t col, uint16_t handle = 0);
APIRET VioWrtCharStrAtt(const char* text, uint16_t length, uint16_t row, uint16_t col, const uint8_t* attr,
                        uint16_t handle = 0);
// length counts bytes, two a cell.
APIRET VioWrtCellStr(const Cell* cells, uint16_t length, uint16_t row, uint16_t col, uint16_t handle = 0);
// Reads characters back; *length is the wanted count in, the read count out.
APIRET VioReadCharStr(char* text, uint16_t* length, uint16_t row, uint16_t col, uint16_t handle = 0);

// ---- keyboard -----------------------------------------------------------------

enum : uint16_t { IO_WAIT = 0, IO_NOWAIT = 1 };
// A key record; with IO_NOWAIT and nothing waiting fbStatus is 0.
APIRET KbdCharIn(KBDKEYINFO* key, uint16_t wait, uint16_t handle = 0);
// Keys and mouse events come out in the order they arrived: a key waits
// behind an earlier unread mouse event and the other way round. These block
// until the oldest unread record is a key, or a mouse event, without
// taking it.
void KbdWaitTurn();
void MouWaitTurn();
// Scan code of the record KbdCharIn delivers when the terminal changed size;
// the geometry has then already followed (VioGetMode tells the new size).
constexpr uint8_t kScanResize = 0xFF;

// ---- mouse --------------------------------------------------------------------

enum : uint16_t { MOU_NOWAIT = 0, MOU_WAIT = 1 };
APIRET MouOpen(const char* driver, uint16_t* handle);
APIRET MouDrawPtr(uint16_t handle);
struct NOPTRRECT {
    uint16_t row = 0, col = 0, cRow = 0, cCol = 0;
};
APIRET MouRemovePtr(const NOPTRRECT* rect, uint16_t handle);
APIRET MouSetEventMask(const uint16_t* mask, uint16_t handle);
APIRET MouFlushQue(uint16_t handle);
// With MOU_NOWAIT and nothing queued the event's time is 0.
APIRET MouReadEventQue(MOUEVENTINFO* event, const uint16_t* wait, uint16_t handle);

// ---- headless back end: what tests feed and read ------------------------------

void HeadlessFeedKey(const KBDKEYINFO& key);
void HeadlessFeedMouse(const MOUEVENTINFO& event);
void HeadlessSetMouseAvailable(bool available);
// Changes the terminal size as a user's resize would (a resize key follows).
void HeadlessResize(uint16_t cols, uint16_t rows);
// What is on the (shown) screen: characters as their code bytes, attributes.
std::string HeadlessText(uint16_t row, uint16_t col = 0, uint16_t length = 0xFFFF);
// The same cells as the terminal shows them, in UTF-8: glyphs for the code
// page codes, each character once (the right half of a two-cell one adds
// nothing).
std::string HeadlessUtf8(uint16_t row, uint16_t col = 0, uint16_t length = 0xFFFF);
uint8_t HeadlessAttr(uint16_t row, uint16_t col);
Cell HeadlessCell(uint16_t row, uint16_t col);
// Cursor position and whether it is visible.
void HeadlessCursor(uint16_t* row, uint16_t* col, bool* visible);
// Keys fed but not yet read.
size_t HeadlessPendingKeys();

// ---- glyphs ---------------------------------------------------------------------

// Unicode character shown for a code page 437 code (all 256 codes).
char32_t Cp437Glyph(uint8_t code);
