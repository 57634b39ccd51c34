// Named shots of the screen on show; see shot.h.
#include "support/shot.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <stdexcept>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/cursor.h"
#include "dirscreen/locate.h"
#include "input/mouse.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "viewer/fileview.h"

namespace {

// Names queued and not yet taken, in queue order: each TakeShot task takes
// the front one, as the tasks run in the order they were queued. A test may
// queue from a thread of its own while the screen takes shots, so the lock
// covers the names and the shots taken.
std::mutex pendingLock;
std::deque<std::string> pending;
std::deque<Shot> shots;
uint32_t beepBase = 0;

void TakeShot() {
    Shot s;
    {
        std::lock_guard<std::mutex> hold(pendingLock);
        if (pending.empty()) {
            ADD_FAILURE() << "a shot was taken with no name queued";
            return;
        }
        s.name = pending.front();
        pending.pop_front();
    }
    const ScreenGeometryRecord& g = ScreenGeometry;
    for (uint16_t r = 0; r < g.Rows; ++r) {
        s.text.push_back(HeadlessText(r));
        s.utf8.push_back(HeadlessUtf8(r));
        std::vector<uint8_t> a;
        for (uint16_t c = 0; c < g.Cols; ++c) a.push_back(HeadlessAttr(r, c));
        s.attr.push_back(a);
    }
    s.beeps = BeepCount() - beepBase;
    s.lastHz = LastBeepHz();
    s.cursor = DirList.cursor;
    s.page = DirList.page;
    s.pagePos = DirList.pagePos;
    s.count = DirList.count;
    s.markedCount = DirList.markedCount;
    s.locateMode = IsSet(LocateMode);
    s.locateText = LocateText;
    const DirEntry* e = EntryAt(DirList.cursor);
    s.cursorName = e ? e->name : "";
    s.dir = std::string(CurrentPath.drive) + CurrentPath.dir;
    s.textTop = FileView.TextTop;
    s.hexTop = FileView.HexTop;
    s.topLine = FileView.TopLine;
    s.leftColumn = FileView.LeftColumn;
    s.thumbRow = ThumbRow.load();
    std::lock_guard<std::mutex> hold(pendingLock);
    shots.push_back(s);
}

}  // namespace

void ResetShots() {
    std::lock_guard<std::mutex> hold(pendingLock);
    pending.clear();
    shots.clear();
    beepBase = BeepCount();
}

void QueueShot(const std::string& name) {
    std::lock_guard<std::mutex> hold(pendingLock);
    for (const std::string& n : pending) {
        if (n == name) ADD_FAILURE() << "shot \"" << name << "\" queued twice";
    }
    for (const Shot& s : shots) {
        if (s.name == name) ADD_FAILURE() << "shot \"" << name << "\" queued again after it was taken";
    }
    pending.push_back(name);
    // Queued under the lock so that the tasks run in the order of the names.
    PostScreenTask(TakeShot);
}

const Shot& Taken(const std::string& name) {
    for (const Shot& s : shots) {
        if (s.name == name) return s;
    }
    std::string taken;
    for (const Shot& s : shots) taken += (taken.empty() ? "\"" : ", \"") + s.name + "\"";
    throw std::out_of_range("no shot \"" + name + "\" was taken (taken: " + (taken.empty() ? "none" : taken) + ")");
}

const std::deque<Shot>& TakenShots() { return shots; }

std::string Shot::MessageLine() const {
    const std::string row = text.at(ScreenGeometry.MessageRow + 1);
    if (row.size() < 80 || row[1] != '\xB3' || row[78] != '\xB3') return "";
    const std::string line = row.substr(2, 76);
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}
