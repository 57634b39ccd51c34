// The records and return codes that KALVO's logic exchanges with the platform
// services, laid out with the fields the callers use. Sizes and offsets are
// 64-bit so that files beyond 4 GiB are whole.
#pragma once

#include <cstddef>
#include <cstdint>

using APIRET = uint32_t;

// Return codes, with the numbers the program's messages know.
enum : APIRET {
    NO_ERROR = 0,
    ERROR_INVALID_FUNCTION = 1,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_INVALID_DRIVE = 15,
    ERROR_CURRENT_DIRECTORY = 16,
    ERROR_NOT_SAME_DEVICE = 17,
    ERROR_NO_MORE_FILES = 18,
    ERROR_WRITE_PROTECT = 19,
    ERROR_NOT_READY = 21,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_NOT_SUPPORTED = 50,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_INTERRUPT = 95,
    ERROR_DEVICE_IN_USE = 99,
    ERROR_OPEN_FAILED = 110,
    ERROR_BUFFER_OVERFLOW = 111,
    ERROR_DISK_FULL = 112,
    ERROR_INVALID_NAME = 123,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_TIMEOUT = 640,
    ERROR_NOT_OWNER = 288,
    ERROR_DIRECTORY = 267,
    ERROR_MOUSE_NO_DEVICE = 385,
    ERROR_VIO_MODE = 355,
    ERROR_SEM_TIMEOUT = 121,
    // Our own, for what Linux reports and OS/2 had no code for.
    ERROR_NOT_A_DIRECTORY = 9001,   // a name ending in a separator that is no directory
    ERROR_NO_PRINT_COMMAND = 9002,  // a printer device without lpr or lp
    ERROR_SOURCE_CHANGED = 9003,    // a copy was made, but its source's size changed meanwhile
    // KALVO's own, where Linux knows a failure that OS/2 had no code for:
    // a chain of symbolic links that loops or goes too deep (ELOOP), and an
    // entry that is no longer the one a walk listed.
    ERROR_LINK_LOOP = 1921,
    ERROR_ENTRY_CHANGED = 1922,
};

// ---- console records ----------------------------------------------------

// One key as the keyboard service reports it.
struct KBDKEYINFO {
    uint8_t chChar = 0;     // character; 0 or 0xE0 for keys without one
    uint8_t chScan = 0;     // PC scan code (US layout), extended code for Alt keys
    uint8_t fbStatus = 0;   // 0 = no key read; 0x02 marks an extended key
    uint8_t bNlsShift = 0;  // not used
    uint16_t fsState = 0;   // 0x0004 Ctrl, 0x0008 Alt
    uint32_t time = 0;      // milliseconds
    // A character beyond ASCII typed in the terminal (UTF-8 decoded); then
    // chChar is 0 and chScan 0. 0 for every other key.
    char32_t uchar = 0;
    // Where the key came from, where a screen must tell: a wheel notch (a
    // prompt ignores it) or a bracketed paste (text, never a command).
    uint8_t source = 0;
};

enum : uint8_t { KEY_TYPED = 0, KEY_WHEEL = 1, KEY_PASTED = 2 };

enum : uint16_t { KBD_RIGHTSHIFT = 0x0001, KBD_LEFTSHIFT = 0x0002, KBD_CTRL = 0x0004, KBD_ALT = 0x0008 };
enum : uint8_t { KBD_EXTENDED = 0x02 };

// One mouse event as the mouse service reports it.
struct MOUEVENTINFO {
    uint16_t fs = 0;    // 1 moved, 2 moved with button 1, 4 button 1 pressed, 16 button 2 pressed
    uint32_t time = 0;  // milliseconds; 0 = no event
    uint16_t row = 0;
    uint16_t col = 0;
};

enum : uint16_t {
    MOUSE_MOTION = 0x0001,
    MOUSE_MOTION_WITH_BN1_DOWN = 0x0002,
    MOUSE_BN1_DOWN = 0x0004,
    MOUSE_BN2_DOWN = 0x0010,
};

struct VIOMODEINFO {
    uint16_t cb = 34;
    uint8_t fbType = 1;
    uint8_t color = 4;
    uint16_t col = 80;
    uint16_t row = 25;
    uint16_t hres = 720;
    uint16_t vres = 400;
    uint8_t fmt_ID = 0;
    uint8_t attrib = 1;
    uint32_t buf_addr = 0;
    uint32_t buf_length = 0;
    uint32_t full_length = 0;
    uint32_t partial_length = 0;  // 4000 would mean a windowed session
    uint32_t ext_data_addr = 0;
};

struct VIOCURSORINFO {
    uint16_t yStart = 0;
    uint16_t cEnd = 0;
    uint16_t cx = 1;
    uint16_t attr = 0;  // 0xFFFF (-1) hides the cursor, 0 shows it
};

// One cell of the logical video buffer. Offsets and lengths handed to the
// console calls count two bytes a cell, as the callers expect; the character
// is wide enough for any Unicode code point (codes below 256 are shown
// through the code page 437 glyph table).
struct Cell {
    char32_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// ---- file-system records ------------------------------------------------

struct FDATE {
    uint16_t day : 5;
    uint16_t month : 4;
    uint16_t year : 7;  // years since 1980
};

struct FTIME {
    uint16_t twosecs : 5;
    uint16_t minutes : 6;
    uint16_t hours : 5;
};

enum : uint32_t {
    FILE_NORMAL = 0x00,
    FILE_READONLY = 0x01,
    FILE_HIDDEN = 0x02,
    FILE_SYSTEM = 0x04,
    FILE_DIRECTORY = 0x10,
    FILE_ARCHIVED = 0x20,
};

struct FILEFINDBUF3 {
    uint32_t oNextEntryOffset = 0;
    FDATE fdateCreation{};
    FTIME ftimeCreation{};
    FDATE fdateLastAccess{};
    FTIME ftimeLastAccess{};
    FDATE fdateLastWrite{};
    FTIME ftimeLastWrite{};
    uint64_t cbFile = 0;
    uint64_t cbFileAlloc = 0;
    uint32_t attrFile = 0;
    uint8_t cchName = 0;
    char achName[256] = {};
};

struct FILESTATUS3 {
    FDATE fdateCreation{};
    FTIME ftimeCreation{};
    FDATE fdateLastAccess{};
    FTIME ftimeLastAccess{};
    FDATE fdateLastWrite{};
    FTIME ftimeLastWrite{};
    uint64_t cbFile = 0;
    uint64_t cbFileAlloc = 0;
    uint32_t attrFile = 0;
};

struct FSALLOCATE {
    uint32_t idFileSystem = 0;
    uint64_t cSectorUnit = 0;
    uint64_t cUnit = 0;
    uint64_t cUnitAvail = 0;
    uint64_t cbSector = 0;
};

using HDIR = uint32_t;
using HFILE = int;

enum : HDIR { HDIR_SYSTEM = 1, HDIR_CREATE = 0xFFFFFFFF };
enum : uint32_t { FIL_STANDARD = 1, FIL_QUERYFULLNAME = 5 };
enum : uint32_t { DCPY_EXISTING = 1 };
