// Preparing a document's text for simdjson.
#include "worldjson/document_text.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace worldjson {

namespace {

// The first of a or b at or after p, or end. Strings are skipped 16 bytes
// at a time.
const char* FindEither(const char* p, const char* end, char a, char b)
{
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    while (end - p >= 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, va), _mm_cmpeq_epi8(chunk, vb)));
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && *p != a && *p != b)
        ++p;
    return p;
}

// The first byte at or after p that is not JSON whitespace, or end. Written
// documents are indented, so runs of spaces are skipped 16 bytes at a time.
char* SkipSpaces(char* p, char* end)
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i ret = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, space), _mm_cmpeq_epi8(chunk, tab)),
                                     _mm_or_si128(_mm_cmpeq_epi8(chunk, newline), _mm_cmpeq_epi8(chunk, ret)));
        unsigned mask = ~unsigned(_mm_movemask_epi8(blank)) & 0xFFFFu;
        if (mask != 0)
            return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    return p;
}

// "\uD800" to "\uDFFF" (either case), from the 'u' at p.
bool IsSurrogateEscape(const char* p, const char* end)
{
    return end - p >= 3 && (p[1] == 'd' || p[1] == 'D') &&
           ((p[2] >= '8' && p[2] <= '9') || (p[2] >= 'a' && p[2] <= 'f') || (p[2] >= 'A' && p[2] <= 'F'));
}

// Just past the closing quote of the string that opens at p (a backslash
// escapes the next byte), end when it is not closed (neither parser takes
// it), or null when it holds a \u escape of a UTF-16 surrogate (JsonCpp
// pairs such an escape with whatever escape follows, or keeps it alone).
const char* StringEnd(const char* p, const char* end)
{
    ++p;
    for (;;) {
        p = FindEither(p, end, '"', '\\');
        if (p == end)
            return end;
        if (*p == '"')
            return p + 1;
        if (end - p >= 2 && p[1] == 'u' && IsSurrogateEscape(p + 1, end))
            return nullptr;
        p += end - p >= 2 ? 2 : 1;
    }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Span
{
    char* begin;
    char* end;
};

// The last byte before `at` that is neither whitespace nor in a comment
// (the first `count` spans of comments, in order), or null at the start.
char* PreviousSignificant(char* text, char* at, const std::vector<Span>& comments, size_t count)
{
    size_t span = count;
    while (at > text) {
        char* c = at - 1;
        while (span > 0 && comments[span - 1].begin > c)
            --span;
        if (span > 0 && c < comments[span - 1].end) {
            at = comments[span - 1].begin;
            continue;
        }
        if (!IsSpace(*c))
            return c;
        at = c;
    }
    return nullptr;
}

// Whether JsonCpp takes a run of comments as whitespace, from the tokens
// on either side: `previous` is the last byte before the run that is
// neither whitespace nor in a comment (null at the start), `next` the byte
// after it; the last string seen before the run is [stringBegin,
// stringEnd). Where the container cannot be told from these alone, the
// answer is no (and JsonCpp reads the text).
bool CommentIsWhitespace(char* text, const char* previous, char next, char* stringBegin, const char* stringEnd,
                         const std::vector<Span>& comments, size_t run)
{
    // Before a value or a member name, JsonCpp skips comments; but not
    // between "[" and "]", which it reads as a value that is missing.
    if (previous == nullptr || *previous == '{' || *previous == ',' || *previous == ':')
        return true;
    if (*previous == '[')
        return next != ']';
    // After a member name JsonCpp wants the colon at once. A string is a
    // value where a colon or "[" comes before it (or nothing): otherwise it
    // may be a name.
    if (*previous == '"' && previous + 1 == stringEnd) {
        const char* before = PreviousSignificant(text, stringBegin, comments, run);
        if (before != nullptr && *before != ':' && *before != '[')
            return false;
    }
    // After a value (in an object: a member's value) JsonCpp takes the
    // comment for the comma and the token after it in the comma's place:
    // the same as whitespace only when that token is a comma or the end.
    return next == ',' || next == '}';
}

// The comments of text that JsonCpp takes as whitespace, in order; false
// when JsonCpp does not take one of them so (see BlankComments).
bool FindComments(const char* constText, size_t size, std::vector<Span>& comments)
{
    // The scan only reads; its spans point into the text.
    char* text = const_cast<char*>(constText);
    char* p = text;
    char* const end = text + size;
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        return false;

    char* stringBegin = nullptr; // the last string seen, from its opening quote
    char* stringEnd = nullptr;   // just past its closing quote
    while (p < end) {
        p = const_cast<char*>(FindEither(p, end, '"', '/'));
        if (p == end)
            break;
        if (*p == '"') {
            stringBegin = p;
            p = const_cast<char*>(StringEnd(p, end));
            if (p == nullptr)
                return false;
            stringEnd = p;
            continue;
        }

        // A run of comments: what JsonCpp makes of it depends on the tokens
        // on either side.
        size_t first = comments.size();
        char* q = p;
        for (;;) {
            q = SkipSpaces(q, end);
            if (end - q < 2 || q[0] != '/' || (q[1] != '/' && q[1] != '*'))
                break;
            char* commentEnd = nullptr;
            if (q[1] == '/') {
                commentEnd = q + 2;
                while (commentEnd < end && *commentEnd != '\n' && *commentEnd != '\r')
                    ++commentEnd;
            } else {
                char* close = static_cast<char*>(memmem(q + 2, size_t(end - q - 2), "*/", 2));
                if (close == nullptr)
                    break; // unclosed: neither parser takes it
                commentEnd = close + 2;
            }
            comments.push_back(Span{q, commentEnd});
            q = commentEnd;
        }
        if (comments.size() == first) {
            // A '/' that starts no comment, or an unclosed one: neither
            // parser takes it, and nothing after it is blanked (JsonCpp
            // reads a comment left open up to a '/' at the very end as
            // closed there).
            break;
        }
        char* previous = PreviousSignificant(text, p, comments, first);
        char next = q < end ? *q : '\0';
        if (!CommentIsWhitespace(text, previous, next, stringBegin, stringEnd, comments, first))
            return false;
        p = q;
    }
    return true;
}

// Bytes that end a token on their own: no whitespace is needed around them.
bool IsPunctuation(char c)
{
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',';
}

// Writes a text without its whitespace, but for one space where it is all
// that keeps two tokens apart.
struct Compactor
{
    char* out;
    char last = '\0'; // the last byte kept
    bool gap = false;  // whitespace or a comment dropped since then

    void Keep(char c)
    {
        if (gap && last != '\0' && !IsPunctuation(last) && !IsPunctuation(c))
            *out++ = ' ';
        gap = false;
        *out++ = c;
        last = c;
    }

    // Keeps [p, close), a string to its closing quote; returns close.
    const char* KeepString(const char* p, const char* close)
    {
        Keep('"');
        memcpy(out, p + 1, size_t(close - p - 1));
        out += close - p - 1;
        last = close[-1];
        return close;
    }

    // Keeps the bytes from p that are not whitespace up to the next quote
    // or slash (or end), which it returns. Written documents are mostly
    // indentation: 16 bytes are looked at together.
    const char* KeepTokens(const char* p, const char* end)
    {
#if defined(__SSE2__)
        const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
        const __m128i newline = _mm_set1_epi8('\n'), ret = _mm_set1_epi8('\r');
        const __m128i quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('/');
        while (end - p >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned blank = unsigned(_mm_movemask_epi8(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, space), _mm_cmpeq_epi8(chunk, tab)),
                             _mm_or_si128(_mm_cmpeq_epi8(chunk, newline), _mm_cmpeq_epi8(chunk, ret)))));
            const unsigned special = unsigned(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, slash))));
            const int count = special != 0 ? __builtin_ctz(special) : 16;
            const unsigned within = count == 16 ? 0xFFFFu : (1u << count) - 1u;
            for (unsigned kept = ~blank & within; kept != 0; kept &= kept - 1) {
                const int i = __builtin_ctz(kept);
                if (i > 0 && (blank >> (i - 1) & 1u) != 0)
                    gap = true;
                Keep(p[i]);
            }
            if (count > 0 && (blank >> (count - 1) & 1u) != 0)
                gap = true;
            p += count;
            if (count < 16)
                return p;
        }
#endif
        for (; p < end && *p != '"' && *p != '/'; ++p) {
            if (IsSpace(*p))
                gap = true;
            else
                Keep(*p);
        }
        return p;
    }
};

} // namespace

bool BlankComments(char* text, size_t size)
{
    std::vector<Span> comments;
    if (!FindComments(text, size, comments))
        return false;
    for (const Span& comment : comments)
        for (char* b = comment.begin; b < comment.end; ++b)
            if (*b != '\n' && *b != '\r')
                *b = ' ';
    return true;
}

size_t CompactCopy(const char* text, size_t size, char* copy)
{
    std::vector<Span> comments;
    if (!FindComments(text, size, comments))
        return k_notCopied;

    Compactor compactor{copy};
    const char* p = text;
    const char* const end = text + size;
    size_t next = 0; // the next comment
    const char* nextComment = comments.empty() ? nullptr : comments[0].begin;
    while (p < end) {
        // Up to the next quote or slash, the bytes are outside strings and
        // comments: whitespace goes, the rest stays.
        p = compactor.KeepTokens(p, end);
        if (p == end)
            break;
        if (p == nextComment) {
            p = comments[next++].end;
            nextComment = next < comments.size() ? comments[next].begin : nullptr;
            compactor.gap = true;
        } else if (*p == '"') {
            // Null only past a slash that opens no comment, where simdjson
            // stops anyway.
            const char* close = StringEnd(p, end);
            p = compactor.KeepString(p, close == nullptr ? end : close);
        } else {
            compactor.Keep('/'); // opens no comment: simdjson refuses it
            ++p;
        }
    }
    memset(compactor.out, 0, kTextPadding);
    return size_t(compactor.out - copy);
}

} // namespace worldjson
