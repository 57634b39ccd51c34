// Drawing the directory screen: the frame with its header rows, the page of
// entries in the 8.3 or the long-name layout, the light bar and the help page.
#pragma once

#include <cstdint>

// The whole frame: colours of every row, the header texts and indicators.
void DrawDirFrame();
// The page of entries, the status and space rows, shown from row 1 down; a
// pending MessageText is shown after it.
void DrawDirPage();
// The space row alone, shown: its file total once every entry is read.
void DrawDirTotals();
// The page's cells into Lvb, not shown.
void DrawFatView();
void DrawLongView();
// One entry's cells of the page (1-based position) drawn again into Lvb, not
// shown: the light bar leaving it gives the name its colour back.
void DrawFatCell(int32_t pagePos);
void DrawLongRow(int32_t pagePos);
// Takes the bar off prevPagePos and puts it on pagePos.
void MoveLightBar();
// The help page, until the next key or click.
void DirHelpScreen();

// Header rows 0 and 1 of the directory screen (the locate variants in locate
// mode, with the typed text).
void DrawDirHeaderRows();

// True while the 8.3 layout is in force.
bool ShortNameView();
