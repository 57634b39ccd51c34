// The file operations, one row each: what is refused and how it is said,
// what is asked, what is done and what success says. A new operation is a
// row here, its action (entryops.h) and its id (fileop.h).
#include <iterator>
#include <string>

#include "dirmodel/dirlist.h"
#include "fileops/entryops.h"
#include "fileops/fileop.h"

namespace {

// Every directory (".." among them), every drive, and names that cannot be
// reached.
bool Untouchable(const DirEntry* entry) {
    // Filled by CallName but not used: only its verdict counts.
    std::string unused;
    // Wider than IsRefusedEntry, which turns away only ".." among the directories by name: here an
    // ordinary subdirectory is refused too. Only the touch row uses this rule.
    return IsDirectoryEntry(entry) || IsDriveEntry(entry) || !CallName(entry->name, &unused);
}

// Every answerLength must stay below kAnswerSize (257), since the answer is typed into
// OpAnswer::text with its terminator. These 255 characters leave room to spare, and the 256 of
// make directory fill the buffer exactly.
constexpr uint16_t kNameLength = 255;

// In FileOpId order.
const FileOp kRows[] = {
    {.refuses = IsRefusedEntry,
     .refusal = "Current entry's attributes cannot be changed",
     .refusalShown = RefusalShown::Timed,
     .question = "Change %s attributes (Arch Hid Sys Read lowcase=off,upcase=on)>",
     .batchQuestion = "Change attributes of %s entries to (Arch Hid Sys Read up=on,low=off)>",
     .answerLength = 4,
     .action = AttributesAction,
     .success = "Attribute change successful",
     .batchWord = "Change attributes "},
    {.refuses = IsRefusedEntry,
     .refusal = "Current entry cannot be copied",
     .refusalShown = RefusalShown::Timed,
     .question = "Copy %s to >",
     .batchQuestion = "Copy %s entries to >",
     .answerLength = kNameLength,
     .action = CopyAction,
     .success = "Copy successful",
     .batchWord = "Copy "},
    {.refuses = IsRefusedEntry,
     .refusal = "Current entry cannot be deleted",
     .refusalShown = RefusalShown::Timed,
     .question = "Delete %s. Are you sure? ([y]/[N])",
     .batchQuestion = "Delete %s entries. Are you sure? ([y]/[N])",
     .answerLength = 0,
     .askedInAction = true,
     .action = DeleteAction,
     .success = "Delete successful",
     .batchWord = "Delete "},
    {.refuses = IsRefusedEntry,
     .refusal = "Current entry cannot be moved",
     .refusalShown = RefusalShown::Held,
     .question = "Move %s to target dir >",
     .batchQuestion = "Move %s entries to >",
     .answerLength = kNameLength,
     .action = MoveAction,
     .success = "Move successful",
     .batchWord = "Move "},
    {.refuses = Untouchable,
     .refusal = "Current entry cannot be touched",
     .refusalShown = RefusalShown::Reported,
     .question = "Touch %s to (yymmddhhmm), Enter for current >",
     .batchQuestion = "Touch %s entries to (yymmddhhmm), Enter for current  >",
     .answerLength = 10,
     .enterAlone = true,
     .action = TouchAction,
     .success = "Touch successful",
     .batchWord = "Touch "},
    {.refuses = IsRefusedEntry,
     .refusal = "Current entry cannot be renamed",
     .refusalShown = RefusalShown::Timed,
     .question = "Rename %s to >",
     .answerLength = kNameLength,
     .action = RenameAction,
     .success = "Rename successful"},
    {.question = "Create directory name>",
     .answerLength = 256,
     .action = MakeDirectoryAction,
     .success = "Create directory successful"},
};
// The ids run from 1 without a gap and MakeDirectoryOp is the last, so its value, 7, is also the
// number of rows. This catches a missing or surplus row but not two rows in the wrong order; a new
// id placed at the end has to take over the comparison.
static_assert(std::size(kRows) == MakeDirectoryOp, "one row per FileOpId");

}  // namespace

// The ids start at AttributesOp = 1 and the array at 0, so MoveOp (4) gives kRows[3]. There is no
// range check: id must be one of the enumerators.
const FileOp& FileOpRow(FileOpId id) { return kRows[id - AttributesOp]; }

// Rename and make directory leave batchQuestion out of their rows, which makes it null.
// AskBatchAnswer tests the same field and refuses such an operation.
bool HasBatchForm(FileOpId id) { return FileOpRow(id).batchQuestion != nullptr; }
