// Reading and writing document files: the serializer's, and the reading of
// session recordings.
//
// Reading takes only regular files: a folder, a device (/dev/zero never
// ends), a pipe or a socket is refused before anything is read.
//
// Writing replaces a regular file (or creates a missing one) atomically: the
// text goes to a temporary file in the destination's folder, which is
// renamed over the destination once it was written and flushed whole. A
// symbolic link is followed to the file it names (created when the link
// dangles), which is replaced in its own folder, so the link stays a link.
// Anything else in the destination's place (a folder, a device, a pipe, a
// socket) and a file the caller may not write are refused. "May write" is
// the kernel's decision for a plain open for writing (access(W_OK) with the
// effective ids): a file of mode 444 is refused to its owner, while root,
// who may write it, replaces it keeping its mode and owner.
//
// Temporary files are named ".worldjson-HASH-PID-N.tmp" (HASH: eight hex
// digits of the destination's name; PID: the writing process). A write that
// was killed leaves one behind; the next write of the same destination
// removes those whose process has gone.
#pragma once

#include <string>
#include <sys/stat.h>

namespace worldjson {

// Reads a whole regular file into text. On failure *problem says why
// (opened tells whether the name could be opened at all); nothing is printed.
bool ReadRegularFile(const char* filename, std::string& text, std::string& problem, bool& opened);

// Reads a whole regular file into text. On failure prints one line
// ("Could not open file NAME for reading", with the reason when the file
// exists but is no regular file or cannot be read) and returns false.
bool ReadDocumentFile(const char* filename, std::string& text);

// A destination for a document, decided before the document is rendered.
class DocumentFile
{
public:
    // Resolves the destination; prints one line and returns false when it
    // is refused ("Could not open file NAME for writing", with the reason
    // when the name is taken by something that cannot be replaced).
    bool open(const char* filename);
    // Replaces the destination with text; prints one line and returns false
    // on failure, leaving the destination as it was.
    bool replaceWith(const std::string& text);

    // The temporary name for a destination's base name and a process.
    static std::string TemporaryName(const std::string& baseName, long pid, unsigned sequence);

private:
    void removeStaleTemporaries() const;

    std::string m_filename;    // as the caller gave it, for messages
    std::string m_folder;      // the destination's folder ("." for none)
    std::string m_baseName;    // the destination's name in its folder
    bool m_exists = false;     // a regular file is replaced
    struct stat m_old = {};    // its mode and owner
};

} // namespace worldjson
