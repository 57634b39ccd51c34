// The message box, the prompt line editor and the beeps. The text they show
// is composed in MessageText (core/messagetext.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/messagetext.h"
#include "platform/os2types.h"

// ShowMessage flags.
enum : uint16_t { Center = 1, AutoClear = 2, ClearText = 4 };

// Shows text in the box; pause counts half seconds. Returns its width in
// cells.
size_t ShowMessage(char* text, uint32_t pause, uint16_t flags);
// How many messages ShowMessage has put up so far: work that put up its own
// progress box takes it down only when no other message came over it.
uint32_t MessagesShown();
// Stops the clear timer and takes the box down; noRedraw 1 draws nothing,
// else the page that is up is drawn again.
void ClearMessage(int noRedraw);
// The progress of long work: the box drawn with the text centred in it, or
// text centred in the bottom rule of the box that is up; never a pause or a
// timer, so it may change a few times a second.
void UpdateMessageText(const char* text);
void UpdateMessageFooter(const char* text);
// Draws the box that is up (a timed message or a question) again, at the
// current size; nothing when none is up.
void RedrawMessageBox();
// Draws the question that is being answered again, at the current size,
// with the answer typed so far and the cursor after it; nothing when no
// question is asked.
void RedrawPrompt();
// What stands over the page: the question with its answer, else the timed
// box; drawn last by every page drawn in full.
void RedrawBoxAndPrompt();
// The thread that takes a timed box down when the timer runs out.
void ClearMessageThread();
// Asks question on the box; answer gets at most maxLength bytes (of whole
// UTF-8 characters).
// 0 accepted, 1 Esc.
// Earlier answers for Up and Down to step through, the oldest first.
struct PromptRecall {
    const std::string* items = nullptr;
    size_t count = 0;
};
int PromptLine(const char* question, char* answer, uint16_t row, uint16_t maxLength, int requireEnter,
               const PromptRecall* recall = nullptr);
void Beep();
void BoundaryBeep();
// The clear timer's event. A reference to an object that is never
// destroyed: the clear thread still waits on it while the process exits.
struct EventSem;
extern EventSem& MessageTimer;

// The file screen's highlighted search hit on the first text row: screen
// column and cell count; 0 cells means nothing is highlighted.
extern uint16_t HitColumn;
extern uint16_t HitLength;
// The page's other hits, marked in OtherHitColor beside the current one.
struct HitMark {
    uint16_t row, col, len;
};
constexpr uint16_t kMaxHitMarks = 512;
extern HitMark HitMarks[kMaxHitMarks];
extern uint16_t HitMarkCount;
// The text colour back over the current hit and the others.
void ClearHitMarks();
// The same without drawing: the screen they were on is gone.
void ForgetHitMarks();

// Last column of the message box: 78, or the screen's last column when the
// screen is narrower. The text runs from column 2 to the column before it.
uint16_t MessageBoxRight();

// Empty buffer, box down, timer stopped, no search hit (tests).
void ResetMessages();
