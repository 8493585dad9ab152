// Reading and writing document files: the serializer's, and the reading of
// session recordings.
//
// Reading takes only regular files: a folder, a device (/dev/zero never
// ends), a pipe or a socket is refused before anything is read.
//
// Writing replaces a regular file (or creates a missing one) atomically: the
// text goes to a temporary file in the destination's folder as it is made,
// and the temporary is renamed over the destination once it was written and
// flushed whole. A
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

// A destination for a document, and the temporary file that receives its
// text a piece at a time; the destination is replaced only when the whole
// text was written (commit). Every failure prints one line.
class DocumentFile
{
public:
    // filename: as the caller gave it (kept, for messages).
    explicit DocumentFile(const char* filename) : m_filename(filename) {}
    // A temporary that was not put in place is removed.
    ~DocumentFile();
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // Resolves the destination and creates the temporary; prints one line
    // and returns false when the destination is refused ("Could not open
    // file NAME for writing", with the reason when the name is taken by
    // something that cannot be replaced) or no temporary can be made.
    bool open();
    // Appends text to the temporary. False once a write failed; the
    // failure is reported by commit.
    bool write(const char* data, size_t size);
    // Puts the temporary in the destination's place once it was written
    // and flushed whole. On any failure the temporary is removed, the
    // destination is left as it was, one line is printed and false returned.
    bool commit();
    // Gives the write up for error (an errno value): the temporary is
    // removed, the destination is left as it was and one line is printed.
    void abandon(int error);

    // The temporary name for a destination's base name and a process.
    static std::string TemporaryName(const std::string& baseName, long pid, unsigned sequence);

private:
    bool resolve();
    void removeStaleTemporaries() const;
    void removeTemporary();
    void reportFailure(int error) const;

    const char* m_filename;    // for messages
    std::string m_folder;      // the destination's folder ("." for none)
    std::string m_baseName;    // the destination's name in its folder
    bool m_exists = false;     // a regular file is replaced
    struct stat m_old = {};    // its mode and owner
    std::string m_temporary;   // the temporary's path, once created
    int m_fd = -1;             // open on the temporary while it is written
    int m_writeError = 0;      // errno of the first failed write
};

} // namespace worldjson
