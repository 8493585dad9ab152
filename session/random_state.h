// The C library's random stream, copied out and put back whole.
//
// rand() draws from the same stream as random() (glibc): an additive
// feedback generator over a table of 31 words (the default 128-byte state)
// with a rear position that moves along it. initstate() and setstate()
// switch the stream to another table; the one left behind keeps its
// position in its first word. Switching to a scratch table for a moment
// therefore lets the stream's own table, position included, be copied out,
// and switching back continues the stream exactly where it was. Nothing
// here seeds the stream the scenes draw from.
#pragma once

#include <cstdint>
#include <string>

namespace session {

// The largest table glibc's random() keeps (256 bytes), plus its position word.
const int k_maxRandomWords = 65;

struct RandomState
{
    int count = 0; // words in use: the position word, then the table
    int32_t words[k_maxRandomWords] = {};

    bool operator==(const RandomState& other) const;
    bool operator!=(const RandomState& other) const { return !(*this == other); }
};

// The stream's state now; the stream is left as it was.
RandomState CaptureRandomState();

// Puts a captured state back: the next rand() is the one that followed the
// capture. A state the stream cannot take (another table size, a position
// outside the table) changes nothing and gives false.
bool RestoreRandomState(const RandomState& state);

// Whether RestoreRandomState would take the state: a table of the kind the
// stream has, with a position inside it.
bool RandomStateFits(const RandomState& state);

// The words as hex, eight digits each, and back; false for text that is no
// such state.
std::string RandomStateHex(const RandomState& state);
bool RandomStateFromHex(const std::string& text, RandomState* state);

} // namespace session
