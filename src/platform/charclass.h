// Which characters go to the terminal as themselves: only those whose width
// every common terminal agrees with ours. Everything else is drawn as a
// one-cell stand-in, so that no character can leave a row short or long.
#pragma once

// True when u (beyond ASCII) is assigned in the Unicode version of our width
// tables, is no noncharacter, surrogate, private use character, control,
// line or paragraph separator, conjoining jamo vowel or final, nor default
// ignorable, and this system's wcwidth gives it the width libutf8proc does.
bool ShownAsItself(char32_t u);

// True when u may ride on the character before it: a mark that takes no
// cell by both tables (variation selectors and the combining grapheme
// joiner included, though they are default ignorable).
bool JoinsAsMark(char32_t u);

// Default ignorable characters, format characters and the line and
// paragraph separators: invisible text that is shown as a marked cell.
bool IsFormatCharacter(char32_t u);

// True when u begins or continues an emoji sequence (the pictographs and
// their skin tone modifiers), after which joiners and tags show nothing.
bool IsEmojiBase(char32_t u);
