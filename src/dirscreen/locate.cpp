// Locate mode: the typed text, the search from the current entry on, and the
// time-out that ends the mode a while after the last key.
#include "dirscreen/locate.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "core/utf8text.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/cursor.h"
#include "dirscreen/draw.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen/header.h"
#include "screen/message.h"

char LocateText[kLocateMax + 1] = "";

namespace {

constexpr uint16_t kTextColumn = 40;
// The text's room and its "<".
constexpr int kFieldCells = static_cast<int>(kLocateMax) + 1;

// Every start and end of locate mode begins a new session, so that a
// time-out thread of an earlier one knows to stop.
std::atomic<uint32_t> session{0};
std::atomic<uint32_t> sessionOfNewThread{0};
std::atomic<uint32_t> lastKeyMs{0};
std::atomic<uint32_t> timeoutMs{0};

// Runs on the main thread. Keys taken after the time-out thread decided
// count: the mode ends only once the time has really run out since the last.
void LocateTimedOut() {
    if (!IsSet(LocateMode) || IsSet(FileScreen)) return;
    const uint32_t ms = timeoutMs.load();
    if (ms == 0 || NowMs() - lastKeyMs.load() < ms) return;
    EndLocate();
}

bool Matches(const DirEntry* e, size_t n) {
    const char* name = e->name;
    if (IsSet(LocateCase)) return std::strncmp(name, LocateText, n) == 0;
    return StartsWithFolded(name, std::string_view(LocateText, n));
}

void MoveTo(const DirEntry* e) {
    DirListRecord& d = DirList;
    d.cursor = e->index;
    const int32_t page = (d.cursor - 1) / d.perPage;
    const bool pageChanged = page != d.page;
    if (pageChanged) {
        d.page = page;
        d.pageTop = EntryAt(page * d.perPage + 1);
    }
    d.prevPagePos = d.pagePos;
    d.pagePos = d.cursor - d.page * d.perPage;
    if (pageChanged) DrawDirPage();
    MoveLightBar();
}

void Search() {
    const size_t n = std::strlen(LocateText);
    DirEntry* start = CurrentEntry();
    if (!start) return;
    DirEntry* e = start;
    DirEntry* found = nullptr;
    do {
        if (Matches(e, n)) {
            found = e;
            break;
        }
        e = e->next ? e->next : DirList.head;
    } while (e != start);
    if (!found) {
        if (IsSet(BeepOn))
            BoundaryBeep();
        else
            DosSleep(14);
        LocateText[LastCharStart(std::string_view(LocateText, n))] = '\0';
        ShowLocateText();
        return;
    }
    if (found != start) MoveTo(found);
}

}  // namespace

uint16_t LocateColumn() {
    // The field (text and "<") ends at the latest just before the arrow.
    const int fits = ScreenGeometry.Cols - 1 - kFieldCells;
    return static_cast<uint16_t>(std::clamp(fits, 1, static_cast<int>(kTextColumn)));
}

void ShowLocateText() {
    const uint16_t cols = ScreenGeometry.Cols;
    const uint16_t column = LocateColumn();
    // Never over the arrow in the last column.
    const int room = std::min(kFieldCells, cols - 1 - column);
    if (room < 1) return;
    // The text, "<" after it, blanks to the field's end, so that nothing of
    // a longer text stays behind. A field narrowed by the screen shows the
    // end of the text, where the typing is.
    Cell row[kMaxCols];
    const uint8_t attr = LvbAt(1, column).attr;
    const std::string_view text(LocateText);
    const std::string_view shown = text.substr(TailStart(text, room - 1));
    int used = PutText(row, room, shown, attr);
    if (used < room) row[used++] = Cell{'<', attr};
    for (int i = used; i < room; ++i) row[i] = Cell{' ', attr};
    VioWrtCellStr(row, static_cast<uint16_t>(room * 2), 1, column);
}

void StartLocate() {
    LocateText[0] = '\0';
    const uint32_t mine = session.fetch_add(1) + 1;
    lastKeyMs.store(NowMs());
    SetBit(LocateMode);
    UpdateIndicators();
    DrawDirHeaderRows();
    if (Settings.LocateMs == 0) return;
    timeoutMs.store(Settings.LocateMs);
    sessionOfNewThread.store(mine);
    if (!StartThread(DirLocateModeThread)) {
        MessageSet("_beginthread failure for DirLocateModeThread");
        ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
    }
}

void EndLocate() {
    if (!IsSet(LocateMode)) return;
    session.fetch_add(1);
    ClearBit(LocateMode);
    LocateText[0] = '\0';
    UpdateIndicators();
    DrawDirHeaderRows();
}

void NoteLocateKey() { lastKeyMs.store(NowMs()); }

void DirLocateModeThread() {
    const uint32_t mine = sessionOfNewThread.load();
    const uint32_t ms = timeoutMs.load();
    for (;;) {
        const uint32_t sinceKey = NowMs() - lastKeyMs.load();
        if (sinceKey < ms) {
            DosSleep(ms - sinceKey);
        } else {
            // The main thread draws; it ends the mode unless a key came
            // meanwhile, and then this thread waits on from that key.
            PostScreenTask(LocateTimedOut);
            DosSleep(ms);
        }
        if (session.load() != mine || !IsSet(LocateMode)) return;
    }
}

void LocateKey() {
    const size_t n = std::strlen(LocateText);
    const uint8_t scan = KeyEvent.chScan;
    if (scan == SC_BACKSPACE || scan == SC_DEL) {
        if (n == 0) {
            BoundaryBeep();
            return;
        }
        LocateText[LastCharStart(std::string_view(LocateText, n))] = '\0';
    } else if (scan == SC_ESC) {
        LocateText[0] = '\0';
    } else if (scan == SC_F3) {
        // the same text, searched again from the current entry
    } else {
        if (n >= kLocateMax) {
            BoundaryBeep();
            return;
        }
        char typed[4];
        size_t bytes = 0;
        if (KeyEvent.uchar != 0)
            bytes = EncodeUtf8(KeyEvent.uchar, typed);
        else if (KeyEvent.chChar != 0)
            typed[bytes++] = static_cast<char>(KeyEvent.chChar);
        if (bytes == 0) {
            Beep();
            return;
        }
        // The limit counts bytes; a character that would not fit whole is refused.
        if (n + bytes > kLocateMax) {
            BoundaryBeep();
            return;
        }
        std::memcpy(LocateText + n, typed, bytes);
        LocateText[n + bytes] = '\0';
    }
    ShowLocateText();
    if (LocateText[0] == '\0') return;
    Search();
}

void ResetLocate() {
    session.fetch_add(1);
    ClearBit(LocateMode);
    LocateText[0] = '\0';
    lastKeyMs.store(0);
}
