// GoToFilespec, GoToFiles and the P key's NewFilespec.
#include "commands/filespec.h"

#include "core/geometry.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/filespec.h"
#include "dirmodel/history.h"
#include "dirmodel/homepath.h"
#include "dirmodel/pathtext.h"
#include "screen/message.h"

// The push follows the open because it records the directory the open made current. A result of 1
// is recorded too, as its directory is shown; 2 leaves the history alone.
int GoToFilespec(const char* spec) {
    const int r = OpenFilespec(spec);
    if (r == 2) return r;
    if (HistoryPush(CurrentPath.drive, CurrentPath.dir) != 0) return 2;
    return r;
}

int GoToFiles(const std::vector<std::string>& specs) {
    // No path at all becomes the empty filespec.
    if (specs.size() < 2) return GoToFilespec(specs.empty() ? "" : specs.front().c_str());
    const int r = OpenFileList(specs);
    if (r == 2) return r;
    if (HistoryPush(CurrentPath.drive, CurrentPath.dir) != 0) return 2;
    return r;
}

int NewFilespec() {
    char answer[kPathSize] = {};
    PromptLine("New filespec [d:][dir][file] (wildcards ok) >", answer,
               static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), kPathSize - 1, 1);
    if (!answer[0]) return 1;
    ExpandHomeIn(answer, sizeof answer);
    char kept[kPathSize];
    // Copied before GoToFilespec can change CurrentPath; it is the way back if the answer proves
    // unusable.
    CopyText(kept, sizeof kept, CurrentPath.fullPath);
    const int r = GoToFilespec(answer);
    if (r != 0) {
        ShowMessage(MessageText, 3, Center | ClearText);
        // The old place is reopened and 0 returned, as 1 means only an empty answer. A pattern
        // without matches goes on to the message below.
        if (r == 2) {
            GoToFilespec(kept);
            return 0;
        }
    }
    char longPath[kLongPathSize];
    AbbreviatePath(answer, nullptr, longPath);
    MessageSet("Reading %s, please wait...", longPath);
    ShowMessage(MessageText, 0, Center | ClearText);
    return 0;
}
