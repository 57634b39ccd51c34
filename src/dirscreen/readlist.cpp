// ReadDirList: the directory read, what the read had to assume told, and the
// list sorted by SortKeys (announced on every read after the first), the
// cursor on the name a program run asked to keep.
#include "commands/sort.h"
#include "core/settings.h"
#include "dirmodel/readdir.h"
#include "dirscreen/dirscreen.h"
#include "screen/message.h"

int ReadDirList() {
    DirReadNotes notes;
    const int rc = ReadDirectory(&notes);
    if (notes.fileSystem[0]) ShowMessage(notes.fileSystem, 2, Center | ClearText);
    if (rc != 0) return rc;
    if (Settings.SortKeys[0]) SortShownList(Settings.SortKeys, notes.reread ? SortShowMessages : 0);
    CursorToKeptName();
    return 0;
}
