// DeleteAction: a file, an empty directory, or (after its own question) a
// directory with everything in it. Entries marked system, read-only or
// hidden are deleted only when the user confirms it for that entry.
#include <cstring>
#include <string>

#include "core/runstate.h"
#include "dirmodel/findentry.h"
#include "dirmodel/location.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "fileops/workprogress.h"
#include "platform/files.h"
#include "platform/treewalk.h"
#include "screen/message.h"

namespace {

bool IsDotOrParent(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// " system, read-only, hidden." as far as the bits say, or empty.
std::string AttributeWarning(uint32_t attr) {
    std::string warning;
    if (attr & FILE_SYSTEM) warning += " system,";
    if (attr & FILE_READONLY) warning += " read-only,";
    if (attr & FILE_HIDDEN) warning += " hidden,";
    if (!warning.empty()) warning.back() = '.';
    return warning;
}

// 0 empty, 1 not empty, 2 the search failed (MessageText holds why). Only
// entries besides "." and ".." count, hidden and system ones included.
int Emptiness(const char* name) {
    const std::string pattern = std::string(name) + "\\*.*";
    HDIR hdir = HDIR_SYSTEM;
    FILEFINDBUF3 buf;
    APIRET rc = FindFirstEntry(pattern.c_str(), &hdir, &buf, FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM);
    if (rc == ERROR_NO_MORE_FILES) return 0;
    if (rc != NO_ERROR) return 2;
    bool found = false;
    while (rc == NO_ERROR) {
        if (!IsDotOrParent(buf.achName)) {
            found = true;
            break;
        }
        rc = FindNextEntry(hdir, &buf);
    }
    DosFindClose(hdir);
    if (rc != NO_ERROR && rc != ERROR_NO_MORE_FILES) return 2;
    return found ? 1 : 0;
}

// "Unable remove sub, " and the words for rc.
int RemoveFailed(const std::string& shortName, APIRET rc) {
    MessageSet("Unable remove %s, ", shortName.c_str());
    AppendWords(rc, "DosDeleteDir");
    return OpFailed;
}

// Empties and removes the directory path, which must still be the one seen
// before the questions were asked. What went stays gone; the listing is
// read again once anything went.
int RemoveTree(const char* path, const std::string& shortName, const FileIdentity& seen) {
    TreeDir top;
    const APIRET rc = OpenTreeTop(path, seen, &top);
    if (rc != NO_ERROR) return RemoveFailed(shortName, rc);
    TreeDeleteResult tree;
    DeleteTree(top, path, &tree);
    CloseTreeDir(&top);
    if (tree.removed > 0) SetBit(DirModified);
    if (tree.stopped) {
        MessageSet("Delete of %s stopped after %s", shortName.c_str(),
                   Counted(tree.removed, "entry", "entries").c_str());
        return OpInterrupted;
    }
    if (!tree.failed.empty()) {
        MessageSet("%s", FailureList(tree.failed, "removed").c_str());
        return tree.removed > 0 ? OpPartial : OpFailed;
    }
    return OpDone;
}

}  // namespace

int DeleteAction(const OpCall& call) {
    const char* path = call.path;
    const char* name = call.name;
    const std::string shortName = Short(name);
    // A link goes as the link it is, whatever it points to (a link that
    // loops included); the attributes read through it are its target's, so
    // only its own name can make it hidden, and nothing is written back.
    const bool link = IsSymbolicLink(path);

    FILESTATUS3 status;
    if (QueryPathKind(path, &status) == PathError) return OpFailed;
    // What the entry is now, before the questions: the directory emptied
    // after them must be this one, not one put in its place meanwhile.
    FileIdentity seen;
    bool isDirectory = false;
    const APIRET seenRc = QueryEntryIdentity(path, &seen, &isDirectory);
    if (seenRc != NO_ERROR) {
        MessageSet("Unable to get info for %s, ", shortName.c_str());
        AppendWords(seenRc, "DosQueryPathInfo");
        return OpFailed;
    }
    const bool directory = (call.attr & FILE_DIRECTORY) && isDirectory && !link;

    uint32_t bits = status.attrFile;
    if (link) bits = (name[0] == '.' && !IsDotOrParent(name)) ? static_cast<uint32_t>(FILE_HIDDEN) : 0u;
    const std::string warning = AttributeWarning(bits);
    if (!warning.empty()) {
        // This question stands in for "Are you sure?".
        if (!AskYes(shortName + " is defined as" + warning + "  Delete anyway? [y]/[N]")) return OpFailed;
        // Only a directory's own attributes stand in the way of removing it
        // (its entries cannot go while it is read-only); a file's name goes
        // without touching the file, which other links may still share.
        if (directory) {
            FileIdentity now;
            bool stillDirectory = false;
            if (QueryEntryIdentity(path, &now, &stillDirectory) != NO_ERROR || !stillDirectory ||
                now.device != seen.device || now.inode != seen.inode)
                return RemoveFailed(shortName, ERROR_ENTRY_CHANGED);
            // The directory bit is not the caller's to write: the host
            // decides it, as it does for every attribute write here.
            status.attrFile &= ~static_cast<uint32_t>(FILE_SYSTEM | FILE_READONLY | FILE_HIDDEN | FILE_DIRECTORY);
            if (WritePathInfo(path, &status) != NO_ERROR) return OpFailed;
        }
    } else if (!AskInAction(call)) {
        return OpFailed;
    }

    if (!directory) {
        const APIRET rc = DosDelete(path);
        if (rc != NO_ERROR) {
            MessageSet("Unable delete %s, ", shortName.c_str());
            AppendWords(rc, "DosDelete");
            return OpFailed;
        }
        return OpDone;
    }
    const int emptiness = Emptiness(path);
    if (emptiness == 2) return OpFailed;
    if (emptiness == 1) {
        if (!AskYes("Directory " + shortName + " is NOT empty!  Delete anyway? ([y]/[N])")) return OpFailed;
        char blank[] = " ";
        ShowMessage(blank, 0, 0);
        const int tree = RemoveTree(path, shortName, seen);
        if (tree != OpDone) return tree;
    }
    const APIRET rc = RemoveTreeTop(path, seen);
    if (rc != NO_ERROR) return RemoveFailed(shortName, rc);
    return OpDone;
}
