// The file operations as one table (fileops/optable.cpp) and the one way
// every row runs: refuse the entry, ask, act, report. The directory screen's
// keys run a row on the entry under the light bar (RunFileOp); its batch walk
// asks a row's batch question once and runs the row on each marked entry
// (AskBatchAnswer, RunOnMarked).
#pragma once

#include <cstdint>

#include "fileops/opdialog.h"
#include "platform/datetime.h"
#include "platform/files.h"

// What an operation gives back. OpStop ends a whole batch. OpPartial is an
// action's own: it failed after changing the directory in part (a subdirectory
// copied in part); the listing is read again, the interactive form counts it
// done and the batch form failed. OpInterrupted: the user stopped the work
// (Esc) and MessageText says how far it got; the action set DirModified when
// something changed, and then the interactive form counts it done (the
// listing is read again) and fails otherwise; a batch ends there with its
// summary.
enum OpResult : int { OpDone = 0, OpFailed = 1, OpStop = 2, OpPartial = 3, OpInterrupted = 4 };

// The rows. The first five also run over marked entries, under these codes.
enum FileOpId : int {
    AttributesOp = 1,
    CopyOp = 2,
    DeleteOp = 3,
    MoveOp = 4,
    TouchOp = 5,
    RenameOp = 6,
    MakeDirectoryOp = 7,
};

// How a refusal is shown in the interactive form: at once and timed, at once
// and held, or reported (the text passes through MessageText). The batch
// form holds every refusal for a second and a half.
enum class RefusalShown { Timed, Held, Reported };

// The answer to an operation's question: the text typed, and the date and
// time of the moment Enter alone answered (touch).
struct OpAnswer {
    char text[kAnswerSize] = "";
    DATETIME now{};
};

struct FileOp;

// What an action is given: the entry's name as listed (for the texts) and as
// the file calls take it, its attribute word, the answer, and (interactive
// form) which entry stood under the name when the question was asked, so
// that the action can tell one put in its place while the user answered.
struct OpCall {
    const FileOp* op;
    const char* name;
    const char* path;
    uint32_t attr;
    const OpAnswer* answer;
    bool batch;
    const FileIdentity* seen = nullptr;
};

struct FileOp {
    // The entry refused before anything is asked; null for an operation on
    // no entry (make directory).
    bool (*refuses)(const DirEntry* entry);
    const char* refusal;
    RefusalShown refusalShown;
    // "%s" stands for the entry's short name; in the batch question for the
    // number of marked entries. No batch question: no batch form.
    const char* question;
    const char* batchQuestion;
    // Up to this many characters with Enter required; 0 is a one-key
    // question that only y or Y answers.
    uint16_t answerLength;
    // Enter alone answers (with the moment it was pressed) instead of
    // cancelling.
    bool enterAlone;
    // The action asks the question itself (AskInAction), once it knows it
    // must: delete asks it only of an entry with no attribute warning.
    bool askedInAction;
    // OpDone, OpPartial, OpFailed or OpStop. What it leaves in MessageText on
    // failure is reported for it; a text it shows itself it leaves out of
    // MessageText.
    int (*action)(const OpCall& call);
    // Shown after the interactive form succeeded.
    const char* success;
    // The batch summary's first words.
    const char* batchWord;
};

const FileOp& FileOpRow(FileOpId id);
bool HasBatchForm(FileOpId id);

// The interactive form on entry (null: there is none, and an operation on an
// entry fails): OpDone when the directory changed, else OpFailed or OpStop.
int RunFileOp(FileOpId id, DirEntry* entry);
// The batch question for count marked entries; false when it was cancelled.
bool AskBatchAnswer(FileOpId id, unsigned count, OpAnswer* answer);
// The batch form on one marked entry with the batch's answer.
int RunOnMarked(FileOpId id, const DirEntry* entry, const OpAnswer& answer);
// For an action whose row asks in the action: the row's question in the
// interactive form (true for y or Y); the batch form answered it already.
bool AskInAction(const OpCall& call);
