// Preparing a document's text for simdjson. Internal to the serializer.
#pragma once

#include <cstddef>

namespace worldjson {

// Bytes a text must have writable after its end to be parsed where it lies
// (simdjson reads in blocks past the end).
constexpr size_t kTextPadding = 64;

// Replaces each comment that JsonCpp's reader would skip ("//" to the end
// of its line, "/*" to the next "*/") by spaces, in place, keeping the line
// breaks and every other byte where it was: JsonCpp reads the result as it
// read the text, with the same positions in its messages, and simdjson,
// which knows no comments, can parse it. Strings are left alone. A comment
// JsonCpp would not close, or a lone "/", is left as it is (neither parser
// accepts it).
//
// False when the text holds what the two parsers may read differently, so
// that JsonCpp must read it: a byte-order mark at its start, or a \u escape
// of a UTF-16 surrogate in a string (JsonCpp pairs a high surrogate with
// whatever escape follows it, and keeps a lone low one).
bool BlankComments(char* text, size_t size);

} // namespace worldjson
