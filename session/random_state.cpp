#include "session/random_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace session {

namespace {

// glibc's table kinds: the position word holds kinds * rear + kind, and
// each kind has a table of this many words (kind 0, a plain linear
// congruential generator, keeps its one value in a table of one).
const int k_kinds = 5;
const int k_tableWords[k_kinds] = {1, 7, 15, 31, 63};

// Where the stream goes while its own table is read or written: a table of
// its own, seeded, so the switch itself never touches the scenes' stream.
alignas(int32_t) char scratch[128];

int Kind(int32_t positionWord) { return positionWord % k_kinds; }

// Words in use for a position word (kind and rear position); 0 when the
// word names no kind or a position outside its table.
int WordsFor(int32_t positionWord)
{
    if (positionWord < 0)
        return 0;
    int kind = Kind(positionWord);
    int rear = positionWord / k_kinds;
    if (kind != 0 && rear >= k_tableWords[kind])
        return 0;
    if (kind == 0 && rear != 0)
        return 0;
    return 1 + k_tableWords[kind];
}

// Switches the stream to the scratch table; its own table, with the rear
// position written into the word before it, is what comes back.
int32_t* SwitchToScratch()
{
    return reinterpret_cast<int32_t*>(initstate(1, scratch, sizeof scratch));
}

void SwitchBack(int32_t* table) { setstate(reinterpret_cast<char*>(table)); }

RandomState Copy(const int32_t* table)
{
    RandomState state;
    state.count = WordsFor(table[0]);
    memcpy(state.words, table, sizeof(int32_t) * size_t(state.count));
    return state;
}

} // namespace

bool RandomState::operator==(const RandomState& other) const
{
    return count == other.count && memcmp(words, other.words, sizeof(int32_t) * size_t(count)) == 0;
}

RandomState CaptureRandomState()
{
    int32_t* table = SwitchToScratch();
    RandomState state = Copy(table);
    SwitchBack(table);
    return state;
}

bool RandomStateFits(const RandomState& state)
{
    if (state.count < 2 || state.count > k_maxRandomWords || WordsFor(state.words[0]) != state.count)
        return false;
    // Only a table of the stream's own kind fits where the stream keeps it.
    RandomState current = CaptureRandomState();
    return Kind(current.words[0]) == Kind(state.words[0]) && current.count == state.count;
}

bool RestoreRandomState(const RandomState& state)
{
    if (!RandomStateFits(state))
        return false;
    int32_t* table = SwitchToScratch();
    memcpy(table, state.words, sizeof(int32_t) * size_t(state.count));
    SwitchBack(table);
    return true;
}

std::string RandomStateHex(const RandomState& state)
{
    std::string text;
    char word[9];
    for (int i = 0; i < state.count; ++i) {
        snprintf(word, sizeof word, "%08x", uint32_t(state.words[i]));
        text += word;
    }
    return text;
}

bool RandomStateFromHex(const std::string& text, RandomState* state)
{
    if (text.size() % 8 != 0 || text.size() / 8 > size_t(k_maxRandomWords))
        return false;
    RandomState read;
    read.count = int(text.size() / 8);
    for (int i = 0; i < read.count; ++i) {
        uint32_t value = 0;
        for (int digit = 0; digit < 8; ++digit) {
            char c = text[size_t(8 * i + digit)];
            int nibble = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (nibble < 0)
                return false;
            value = value << 4 | uint32_t(nibble);
        }
        read.words[i] = int32_t(value);
    }
    if (WordsFor(read.words[0]) != read.count)
        return false;
    *state = read;
    return true;
}

} // namespace session
