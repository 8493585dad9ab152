// Preparing a document's text for simdjson.
#include "worldjson/document_text.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace worldjson {

namespace {

// The first of a or b at or after p, or end. Most of a document lies
// between such bytes, so it is skipped 16 bytes at a time.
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

bool IsHexDigitOf(char c, const char* digits) { return c != '\0' && strchr(digits, c) != nullptr; }

// "\uD800" to "\uDFFF" (either case), from the 'u' at p.
bool IsSurrogateEscape(const char* p, const char* end)
{
    return end - p >= 3 && (p[1] == 'd' || p[1] == 'D') && IsHexDigitOf(p[2], "89abcdefABCDEF");
}

void Blank(char* begin, char* end)
{
    for (char* c = begin; c < end; ++c)
        if (*c != '\n' && *c != '\r')
            *c = ' ';
}

} // namespace

bool BlankComments(char* text, size_t size)
{
    char* p = text;
    char* end = text + size;
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        return false;
    while (p < end) {
        p = const_cast<char*>(FindEither(p, end, '"', '/'));
        if (p == end)
            break;
        if (*p == '"') {
            // A string, to its closing quote (a backslash escapes the next byte).
            ++p;
            for (;;) {
                p = const_cast<char*>(FindEither(p, end, '"', '\\'));
                if (end - p < 2)
                    return true; // unclosed: neither parser accepts it
                if (*p == '"')
                    break;
                if (p[1] == 'u' && IsSurrogateEscape(p + 1, end))
                    return false;
                p += 2;
            }
            ++p;
            continue;
        }
        if (end - p >= 2 && p[1] == '/') {
            char* lineEnd = p + 2;
            while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
                ++lineEnd;
            Blank(p, lineEnd);
            p = lineEnd;
        } else if (end - p >= 2 && p[1] == '*') {
            char* close = static_cast<char*>(memmem(p + 2, size_t(end - p - 2), "*/", 2));
            if (close == nullptr)
                return true; // unclosed: left as it is
            Blank(p, close + 2);
            p = close + 2;
        } else {
            ++p;
        }
    }
    return true;
}

} // namespace worldjson
