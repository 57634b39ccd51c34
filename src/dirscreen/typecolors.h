// Colour by type: the colours of the name cells taken from LS_COLORS (the
// dircolors format), or the dircolors defaults when it is not set. Only
// colour codes are read; everything else in a value is ignored, so nothing
// from the environment reaches the terminal as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dirmodel/entrytype.h"

struct DirEntry;

// A colour as the cells take it: a foreground and a background of the 16 in
// the attribute byte's order, -1 where the value leaves the text colour's.
struct TypeColor {
    int8_t fg = -1;
    int8_t bg = -1;
    bool bold = false;
    bool set = false;
};

enum ColorKey : uint8_t {
    KeyFile, KeyDir, KeyLink, KeyOrphan, KeyExec, KeyFifo, KeySocket, KeyBlock, KeyChar,
    KeySetuid, KeySetgid, KeyStickyOtherWritable, KeyOtherWritable, KeySticky, KeyCount,
};

struct TypeColorRecord {
    TypeColor byKey[KeyCount];
    bool linkAsTarget = false;  // "ln=target": a link takes its target's colour
    std::vector<std::pair<std::string, TypeColor>> suffixes;  // "*.ext" and "*name" keys
};

extern TypeColorRecord TypeColors;

// The colours of an LS_COLORS value; null or empty takes the defaults.
void LoadTypeColors(const char* lsColors);
// The colour an SGR code list ("01;34") stands for.
TypeColor ParseSgr(const char* codes, size_t length);
// The attribute of e's name cells over the text attribute base: base itself
// while colour by type is off or nothing applies.
uint8_t NameAttr(const DirEntry* e, uint8_t base);
// The defaults back (tests).
void ResetTypeColors();
