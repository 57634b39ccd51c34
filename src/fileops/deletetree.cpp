// DeleteTree: empties a directory with everything below it, level by level
// through the descriptors of platform/treewalk, so that another process
// that renames a directory away or puts a link in its place meanwhile
// cannot send the walk outside the tree: such a directory is skipped. It
// shows where it is in the message box, and how many entries are gone and
// how many could not go in the box's bottom rule. A failure never stops it
// and never holds it up; Esc stops it after any entry.
#include <algorithm>
#include <string>
#include <vector>

#include "core/celltext.h"
#include "core/geometry.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "fileops/workprogress.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "platform/treewalk.h"
#include "screen/message.h"

namespace {

// Where the two texts of the box's middle row start: the directory being
// emptied, and the file being deleted in it.
constexpr uint16_t kDirColumn = 8;
constexpr int kFileColumn = 45;

struct Walk {
    TreeDeleteResult* result;
    std::string dirText;   // "Processing directory sub"
    std::string fileText;  // "Deleting file y", or empty
    uint32_t shownMs = 0;  // when the count in the bottom rule last changed

    // The whole middle row at once, in the box's own colour and never past
    // its right bar: the file text starts after the directory text however
    // long that is, and blanks clear what a longer text left there.
    void WriteRow() const {
        const uint16_t right = MessageBoxRight();
        if (kDirColumn >= right) return;
        std::string row = dirText;
        const size_t fileAt = std::max<size_t>(kFileColumn - kDirColumn, TextCells(row.c_str()) + 1);
        if (!fileText.empty()) row.append(fileAt - TextCells(row.c_str()), ' ').append(fileText);
        const auto at = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
        const int room = right - kDirColumn;
        const uint8_t attr = LvbAt(at, kDirColumn).attr;
        Cell cells[kMaxCols];
        int used = PutText(cells, room, row.c_str(), attr);
        while (used < room) cells[used++] = Cell{' ', attr};
        VioWrtCellStr(cells, static_cast<uint16_t>(room * 2), at, kDirColumn);
    }

    void ShowCount(bool now) {
        const uint32_t ms = NowMs();
        if (!now && ms - shownMs < Work.showEveryMs) return;
        shownMs = ms;
        std::string rule = " " + Counted(result->removed, "entry", "entries") + " deleted";
        if (!result->failed.empty()) rule += ", " + Counted(result->failed.size(), "failed", "failed");
        UpdateMessageFooter((rule + " ").c_str());
    }

    void Removed() {
        ++result->removed;
        ShowCount(false);
    }

    // An entry that stays: named in the list at the end, counted at once.
    void Failed(const std::string& where, APIRET rc) {
        result->failed.push_back(rc == ERROR_ENTRY_CHANGED ? where + " (replaced meanwhile)" : where);
        ShowCount(true);
    }

    bool StopAsked() {
        if (!StopRequested()) return false;
        result->stopped = true;
        return true;
    }
};

// An entry's place in the tree, for the list of failures: KALVO's separator.
std::string Below(const std::string& where, const std::string& name) {
    return where.empty() ? name : where + "\\" + name;
}

void EmptyLevel(const TreeDir& dir, const std::string& name, const std::string& where, Walk* walk);

void DeleteSubdirectory(const TreeDir& parent, const TreeEntry& entry, const std::string& where, Walk* walk) {
    TreeDir sub;
    APIRET rc = OpenTreeSub(parent, entry, &sub);
    if (rc != NO_ERROR) {
        walk->Failed(where, rc);
        return;
    }
    // On the host a directory without write permission keeps its entries;
    // the user asked for the whole tree to go.
    if (!entry.ownerWrites) MakeTreeDirWritable(sub);
    const size_t failedBefore = walk->result->failed.size();
    EmptyLevel(sub, entry.name, where, walk);
    CloseTreeDir(&sub);
    // A directory that kept an entry cannot go, and is not counted again.
    if (walk->result->stopped || walk->result->failed.size() != failedBefore) return;
    rc = RemoveTreeEntry(parent, entry);
    if (rc != NO_ERROR) {
        walk->Failed(where, rc);
        return;
    }
    walk->Removed();
}

void DeleteFile(const TreeDir& dir, const TreeEntry& entry, const std::string& where, Walk* walk) {
    walk->fileText = "Deleting file " + Short(entry.name.c_str());
    walk->WriteRow();
    // Removing a name changes nothing of the file itself, and the file may
    // live on elsewhere through another link (a hard link to a read-only
    // file outside the tree): its attributes stay as they are.
    const APIRET rc = RemoveTreeEntry(dir, entry);
    if (rc != NO_ERROR) {
        walk->Failed(where, rc);
        return;
    }
    walk->Removed();
}

void EmptyLevel(const TreeDir& dir, const std::string& name, const std::string& where, Walk* walk) {
    const std::string dirText = "Processing directory " + Short(name.c_str());
    walk->dirText = dirText;
    walk->fileText.clear();
    walk->WriteRow();

    std::vector<TreeEntry> entries;
    const APIRET rc = ListTreeDir(dir, &entries);
    if (rc != NO_ERROR) {
        walk->Failed(where.empty() ? name : where, rc);
        return;
    }
    // In name order, so that where it stands and what it lists read as
    // the listing does.
    std::sort(entries.begin(), entries.end(),
              [](const TreeEntry& a, const TreeEntry& b) { return a.name < b.name; });
    for (const TreeEntry& entry : entries) {
        // Esc is looked at before every entry, after a failure as well.
        if (walk->StopAsked()) return;
        const std::string at = Below(where, entry.name);
        if (entry.directory) {
            DeleteSubdirectory(dir, entry, at, walk);
            if (walk->result->stopped) return;
            // Back on this level: its own text again, the file text gone.
            walk->dirText = dirText;
            walk->fileText.clear();
            walk->WriteRow();
        } else {
            DeleteFile(dir, entry, at, walk);
        }
    }
    // ...and on the way up, before the directory itself goes.
    walk->StopAsked();
}

}  // namespace

void DeleteTree(const TreeDir& top, const char* name, TreeDeleteResult* result) {
    *result = TreeDeleteResult{};
    Walk walk;
    walk.result = result;
    walk.shownMs = NowMs();
    MakeTreeDirWritable(top);
    EmptyLevel(top, name, "", &walk);
}
