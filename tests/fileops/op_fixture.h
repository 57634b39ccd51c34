// Helpers of the entry-operation tests: a fixture directory shown as the
// directory screen would show it, the light bar and marks on named entries,
// answers queued for the questions (each question is recorded as asked),
// the message box read back, and entries made unwritable even for root.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dirmodel/dirlist.h"
#include "support/fixture_tree.h"

using Strings = std::vector<std::string>;

// One answer to one question: a line ended by Enter, a single key, or Esc.
// Or, between two questions, what another process does meanwhile (run
// as the next question waits; no question is recorded for it).
struct Reply {
    enum Kind { Line, Key, Escape, Meanwhile } kind;
    std::string text;
    void (*meanwhile)() = nullptr;
};
inline Reply Line(const std::string& text) { return {Reply::Line, text}; }
inline Reply Key(char c) { return {Reply::Key, std::string(1, c)}; }
inline Reply Esc() { return {Reply::Escape, ""}; }
inline Reply Meanwhile(void (*change)()) { return {Reply::Meanwhile, "", change}; }

class FileOpsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the fixture directory rel current and reads it into the DirList.
    void Show(const std::string& rel = "");
    // The light bar on the named entry (it must be listed).
    void Select(const std::string& name);
    DirEntry* Entry(const std::string& name);
    void MarkNames(const Strings& names);
    Strings MarkedNames();

    // Queues the replies; a question beyond them is answered with Esc and
    // recorded as "UNEXPECTED: " and its text. Replies of the last call that
    // no question took fail the test (here and at its end).
    void Answers(const std::vector<Reply>& replies);
    // The questions asked so far, as shown (trailing blanks removed).
    Strings Asked() const;
    // The text in the message box now, without the surrounding blanks.
    static std::string BoxText();
    // The box still holds the last question (and its answer): nothing was
    // shown after it, and no text waits in MessageText.
    void ExpectNothingShownAfterTheQuestion() const;

    FixtureTree t;
    std::string startDir;
};

// Makes a host path unwritable for everyone, root included (the immutable
// flag; permission bits for other users). Undone when it goes out of scope.
// ok is false when neither works here (the test should then skip).
struct Unwritable {
    explicit Unwritable(const std::string& hostPath);
    ~Unwritable();
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    std::string path;
    bool ok = false;
    bool immutable = false;
    unsigned oldMode = 0;
};

// The 19-character form in which messages name a path.
std::string ShortName(const std::string& name);
// Host stat: modification time, access time, mode.
time_t MTime(const std::string& host);
time_t ATime(const std::string& host);
unsigned ModeOf(const std::string& host);
