// The footer and bottom rows of the file screen, shared by the text and hex
// drawing and the line count's final footer write.
#pragma once

#include <cstddef>
#include <string>

// The position field is padded to this width, the column after it to
// kStatusWidth in all; larger numbers widen the fields.
constexpr size_t kPositionWidth = 17;
constexpr size_t kStatusWidth = 22;

// "TopLine" or "TopLine of LineCount" (once the count is final), padded.
std::string TextPosition();
// Compose the footer into the cell buffer (the caller shows it): in full
// (with the file name) after a frame or when the fields changed width, else
// only the position and column part.
void WriteTextStatus();
void WriteHexStatus();
// The bottom row into the cell buffer, composed and written once per frame.
void WriteBottomRow();
// The next footer write is a whole one.
void ForgetStatusWidth();
// Shows the message that waited when the frame was drawn, once the text or
// hex area is on screen (each draw of an area calls it last).
void ShowFrameMessage();
