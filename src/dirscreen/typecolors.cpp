// LoadTypeColors, NameAttr: LS_COLORS read once at start and applied to the
// name cells. A 256-colour or direct colour is taken to the nearest of the
// 16 the cells hold; bold brightens the foreground; a bright background is
// taken as its normal one (the attribute's top bit is the mark's blink).
#include "dirscreen/typecolors.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/runstate.h"
#include "dirmodel/dirlist.h"

// Turns a colour list into a table once, then answers each name cell from it. Loading splits the
// text into key and value pairs, and ParseSgr reduces each value to a TypeColor held in
// TypeColors. Drawing goes through NameAttr, which asks ColorOf for a pointer into that table and
// merges the colour with the text attribute. Such a pointer lasts only until the next load or
// reset.
TypeColorRecord TypeColors;

namespace {

// The dircolors defaults for the keys this listing knows, and the common
// archive, image and sound extensions.
constexpr const char* kDefaults =
    "di=01;34:ln=01;36:pi=40;33:so=01;35:bd=40;33;01:cd=40;33;01:or=40;31;01:su=37;41:sg=30;43:"
    "tw=30;42:ow=34;42:st=37;44:ex=01;32:"
    "*.tar=01;31:*.tgz=01;31:*.zip=01;31:*.gz=01;31:*.bz2=01;31:*.xz=01;31:*.zst=01;31:*.7z=01;31:"
    "*.rar=01;31:*.deb=01;31:*.rpm=01;31:*.jar=01;31:*.lz=01;31:*.tbz2=01;31:*.txz=01;31:"
    "*.jpg=01;35:*.jpeg=01;35:*.png=01;35:*.gif=01;35:*.bmp=01;35:*.svg=01;35:*.webp=01;35:"
    "*.mp4=01;35:*.mkv=01;35:*.webm=01;35:*.avi=01;35:"
    "*.mp3=00;36:*.flac=00;36:*.ogg=00;36:*.wav=00;36:*.m4a=00;36:*.opus=00;36";

// ANSI colour numbers in the attribute byte's order (blue is 1 there).
constexpr int8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The 16 attribute colours as a VGA card shows them, to find the nearest.
constexpr uint8_t kPcRgb[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},  {170, 0, 0},     {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85},    {85, 85, 255},  {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

// Compares squared distances, which order the same as real ones and need no root. The strict test
// keeps the lower index on a tie: (255,135,0) is 9725 away from both entry 6 and entry 12, and 6
// is returned.
int8_t Nearest(int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = r - kPcRgb[i][0], dg = g - kPcRgb[i][1], db = b - kPcRgb[i][2];
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<int8_t>(best);
}

// n must be 0 to 255, which ParseSgr checks, since it indexes the tables directly. Numbers from 16
// are a 6x6x6 cube, then a grey ramp: 196 gives c = 180, levels 5, 0, 0, so (255,0,0) and colour
// 4; 244 gives grey 128 and colour 7.
int8_t From256(long n) {
    if (n < 8) return kAnsiToPc[n];
    if (n < 16) return static_cast<int8_t>(kAnsiToPc[n - 8] | 8);
    if (n < 232) {
        static const int kLevels[6] = {0, 95, 135, 175, 215, 255};
        const long c = n - 16;
        return Nearest(kLevels[c / 36], kLevels[c / 6 % 6], kLevels[c % 6]);
    }
    const int grey = static_cast<int>(8 + (n - 232) * 10);
    return Nearest(grey, grey, grey);
}

// The match is exact and case-sensitive; out is left unwritten when the key is unknown.
bool Key(std::string_view key, ColorKey* out) {
    static const struct {
        const char* name;
        ColorKey key;
    } kKeys[] = {{"fi", KeyFile},   {"di", KeyDir},    {"ln", KeyLink},  {"or", KeyOrphan},
                 {"ex", KeyExec},   {"pi", KeyFifo},   {"so", KeySocket}, {"bd", KeyBlock},
                 {"cd", KeyChar},   {"su", KeySetuid}, {"sg", KeySetgid}, {"tw", KeyStickyOtherWritable},
                 {"ow", KeyOtherWritable}, {"st", KeySticky}};
    for (const auto& k : kKeys)
        if (key == k.name) {
            *out = k.key;
            return true;
        }
    return false;
}

// Adds to whatever TypeColors holds, so callers clear it first. Items that are empty, lack '=' or
// have no key are passed over, and the rest of the list still loads.
void LoadFrom(std::string_view text) {
    while (!text.empty()) {
        const size_t end = std::min(text.find(':'), text.size());
        const std::string_view item = text.substr(0, end);
        // The last item has no colon after it, so end + 1 would pass the end of the text; the
        // clamp leaves it empty and ends the loop.
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        const std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        // Only the flag changes here. A later "ln" with a colour clears it again, so the last "ln"
        // in the list decides.
        if (key == "ln" && value == "target") {
            TypeColors.linkAsTarget = true;
            continue;
        }
        // The value is a slice of the list with no terminator of its own, hence the length. Even
        // an empty value gives a record with set true.
        const TypeColor color = ParseSgr(value.data(), value.size());
        ColorKey k;
        if (key[0] == '*' && key.size() > 1) {
            // The star is dropped, so "*.tar" is stored as ".tar" and compared with the end of a
            // name.
            TypeColors.suffixes.emplace_back(std::string(key.substr(1)), color);
        } else if (Key(key, &k)) {
            TypeColors.byKey[k] = color;
            if (k == KeyLink) TypeColors.linkAsTarget = false;
        }
    }
}

// Folds case for ASCII letters only; bytes from 0x80 up must be equal, which keeps UTF-8 names
// from matching by accident. A name equal to the whole suffix matches too.
bool EndsWithFolded(std::string_view name, const std::string& suffix) {
    if (suffix.size() > name.size()) return false;
    const char* tail = name.data() + name.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i) {
        const auto a = static_cast<unsigned char>(tail[i]), b = static_cast<unsigned char>(suffix[i]);
        if (a != b && !(a < 0x80 && b < 0x80 && std::tolower(a) == std::tolower(b))) return false;
    }
    return true;
}

const TypeColor* ForSuffix(std::string_view name) {
    // The last match wins, as a later key in LS_COLORS overrides an earlier.
    const TypeColor* found = nullptr;
    // No early exit: with "*.gz" before "*.tar.gz", "x.tar.gz" takes the second. The binding must
    // stay a reference, as the address of color is returned.
    for (const auto& [suffix, color] : TypeColors.suffixes)
        if (EndsWithFolded(name, suffix)) found = &color;
    return found;
}

const TypeColor* Pick(const TypeColor& c) { return c.set ? &c : nullptr; }

// Tests run from the most specific key to the most general, and a key that was not set falls
// through to the next. Null means the text's own colour stays.
const TypeColor* ColorOf(const DirEntry* e) {
    const TypeColor* k = TypeColors.byKey;
    const uint16_t mode = e->find.mode;
    switch (TypeOf(e)) {
        case TypeDrive: return nullptr;
        case TypeDirectory:
            // 01000 is the sticky bit and 00002 write permission for others. Mode 01777 has both;
            // if that key is unset, it skips the next test and can still match KeySticky.
            if ((mode & 01002) == 01002 && k[KeyStickyOtherWritable].set) return &k[KeyStickyOtherWritable];
            if ((mode & 01002) == 00002 && k[KeyOtherWritable].set) return &k[KeyOtherWritable];
            if ((mode & 01000) && k[KeySticky].set) return &k[KeySticky];
            return Pick(k[KeyDir]);
        case TypeLink:
            if (TypeColors.linkAsTarget) return IsDirectoryEntry(e) ? Pick(k[KeyDir]) : ForSuffix(e->name);
            return Pick(k[KeyLink]);
        case TypeDanglingLink: return k[KeyOrphan].set ? &k[KeyOrphan] : Pick(k[KeyLink]);
        case TypeFifo: return Pick(k[KeyFifo]);
        case TypeSocket: return Pick(k[KeySocket]);
        case TypeBlockDevice: return Pick(k[KeyBlock]);
        case TypeCharDevice: return Pick(k[KeyChar]);
        case TypeExecutable:
        case TypeRegular:
            // Mode bits and the executable key come before the suffix, so an executable "run.gz"
            // takes the "ex" colour when one is set.
            if ((mode & 04000) && k[KeySetuid].set) return &k[KeySetuid];
            if ((mode & 02000) && k[KeySetgid].set) return &k[KeySetgid];
            if (TypeOf(e) == TypeExecutable && k[KeyExec].set) return &k[KeyExec];
            if (const TypeColor* s = ForSuffix(e->name)) return s;
            return Pick(k[KeyFile]);
    }
    return nullptr;
}

}  // namespace

// Works in two passes, first numbers, then their effect from left to right, because 38 and 48 need
// to look ahead at their operands. "40;33;01" ends as bg 0, fg 6, bold.
TypeColor ParseSgr(const char* codes, size_t length) {
    TypeColor c;
    c.set = true;
    long n[64];
    int count = 0;
    std::string_view text(codes, length);
    while (!text.empty() && count < 64) {
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view part = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        long v = 0;
        bool number = !part.empty() && part.size() <= 6;
        for (char ch : part) {
            if (ch < '0' || ch > '9') number = false;
            else v = v * 10 + (ch - '0');
        }
        // An unreadable part keeps its place as -1, which matches no code below, so the operands
        // of 38 and 48 stay in position.
        n[count++] = number ? v : -1;
    }
    for (int i = 0; i < count; ++i) {
        const long v = n[i];
        // Undoes what came before it in the same list: "00;36" leaves just fg 3.
        if (v == 0) {
            c.fg = c.bg = -1;
            c.bold = false;
        } else if (v == 1) {
            c.bold = true;
        } else if (v == 22) {
            c.bold = false;
        } else if (v >= 30 && v <= 37) {
            c.fg = kAnsiToPc[v - 30];
        } else if (v == 39) {
            c.fg = -1;
        } else if (v >= 40 && v <= 47) {
            c.bg = kAnsiToPc[v - 40];
        } else if (v == 49) {
            c.bg = -1;
        } else if (v >= 90 && v <= 97) {
            c.fg = static_cast<int8_t>(kAnsiToPc[v - 90] | 8);
        } else if (v >= 100 && v <= 107) {
            c.bg = kAnsiToPc[v - 100];
        } else if ((v == 38 || v == 48) && i + 1 < count) {
            int8_t color = -1;
            if (n[i + 1] == 5 && i + 2 < count) {
                if (n[i + 2] >= 0 && n[i + 2] <= 255) color = From256(n[i + 2]);
                // Operands are skipped even when out of range; otherwise the 1 in "38;5;1" would
                // be read again as bold.
                i += 2;
            } else if (n[i + 1] == 2 && i + 4 < count) {
                if (n[i + 2] >= 0 && n[i + 2] <= 255 && n[i + 3] >= 0 && n[i + 3] <= 255 && n[i + 4] >= 0 &&
                    n[i + 4] <= 255)
                    color = Nearest(static_cast<int>(n[i + 2]), static_cast<int>(n[i + 3]), static_cast<int>(n[i + 4]));
                i += 4;
            } else {
                ++i;
            }
            if (color >= 0) {
                if (v == 38) c.fg = color;
                else c.bg = static_cast<int8_t>(color & 7);
            }
        }
        // Every other code (underline, blink, reverse, ...) is no colour.
    }
    return c;
}

void LoadTypeColors(const char* lsColors) {
    ResetTypeColors();
    if (!lsColors || !*lsColors) return;
    // A given list replaces the defaults instead of adding to them: with "di=01;34" alone,
    // archives get no colour.
    TypeColors = TypeColorRecord{};
    LoadFrom(lsColors);
}

// Parts the colour leaves at -1 come from base. With base 0x1F, "01;34" gives fg 1, made 9 by
// bold, on bg 1: 0x19. With "00;34" fg and bg would both be 1, so the text's F returns and the
// result is 0x1F.
uint8_t NameAttr(const DirEntry* e, uint8_t base) {
    if (!IsSet(TypeColours)) return base;
    const TypeColor* c = ColorOf(e);
    if (!c) return base;
    int fg = c->fg >= 0 ? c->fg : base & 0x0F;
    const int bg = c->bg >= 0 ? c->bg : (base >> 4) & 0x07;
    if (c->bold) fg |= 8;
    // A colour the background would hide keeps the text's own.
    if (fg == bg) fg = base & 0x0F;
    return static_cast<uint8_t>((base & 0x80) | (bg << 4) | fg);
}

void ResetTypeColors() {
    // A fresh record is needed because suffixes are appended; without it each reset would lengthen
    // the list.
    TypeColors = TypeColorRecord{};
    LoadFrom(kDefaults);
}
