// Preparing a document's text for simdjson. Internal to the serializer.
#pragma once

#include <cstddef>

namespace worldjson {

// Bytes a text must have writable after its end to be parsed where it lies
// (simdjson reads in blocks past the end).
constexpr size_t kTextPadding = 64;

// simdjson knows no comments; JsonCpp's reader takes "//" to the end of a
// line and "/*" to the next "*/" between tokens. Where such a comment
// stands for whitespace to JsonCpp, it is replaced by spaces, in place,
// keeping line breaks and every other byte where it was, so that JsonCpp
// reads the result as it read the text (with the same positions in its
// messages) and simdjson can parse it.
//
// JsonCpp does not take every comment as whitespace: after a member's value
// a comment stands for the comma, and the token that follows it is taken
// in the comma's place whatever it is; a comment between a member's name
// and its colon, or between "[" and "]", is an error. A text with such a
// comment, or with what the two parsers may read differently (a byte-order
// mark at its start, a \u escape of a UTF-16 surrogate, which JsonCpp pairs
// with whatever escape follows or keeps alone), is left untouched and must
// be read by JsonCpp: the result is false then.
//
// Nothing after a '/' that opens no comment, or opens one left unclosed,
// is blanked: neither parser takes the text.
bool BlankComments(char* text, size_t size);

// CompactCopy's result where it copies nothing.
constexpr size_t k_notCopied = ~size_t(0);

// The same text for simdjson as a copy, without the comments BlankComments
// would blank and without whitespace, but for one space where it is all
// that keeps two tokens apart; kTextPadding bytes follow it. Nothing else
// changes, so simdjson reads the copy as it would read the blanked text.
// `copy` has room for size + kTextPadding bytes; the result is the copy's
// size, or k_notCopied where BlankComments is false.
size_t CompactCopy(const char* text, size_t size, char* copy);

} // namespace worldjson
