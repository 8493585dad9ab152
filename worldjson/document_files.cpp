// Reading and writing document files.
#include "worldjson/document_files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace worldjson {

namespace {

// What a name stands for, when it is not a regular file.
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

std::string NotRegular(mode_t mode) { return std::string("it is ") + KindOf(mode) + ", not a regular file"; }

// Writes all of data to fd; false on any error (errno tells which).
bool WriteAll(int fd, const char* data, size_t left)
{
    // One write may take fewer bytes than asked: of 10 bytes it may take 6, and the next pass
    // sends the other 4.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

// "a/b.json" gives "a" and "b.json", and "b.json" gives "." and "b.json". A path ending in a slash
// gives an empty base name, which resolve() refuses.
void SplitPath(const std::string& path, std::string& folder, std::string& baseName)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        baseName = path;
    } else {
        // For "/b.json" the part before the slash is empty, so the root is named outright.
        folder = slash == 0 ? "/" : path.substr(0, slash);
        baseName = path.substr(slash + 1);
    }
}

// FNV-1a: a short, stable tag of a destination's name.
uint32_t NameHash(const std::string& name)
{
    uint32_t hash = 2166136261u;
    // Taken as unsigned char, since a negative char would be sign-extended and flip the high bits
    // of the hash as well.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

const char kTemporaryPrefix[] = ".worldjson-";

} // namespace

bool ReadRegularFile(const char* filename, std::string& text, std::string& problem, bool& opened)
{
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    int fd = ::open(filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    opened = fd >= 0;
    if (fd < 0) {
        problem = strerror(errno);
        return false;
    }
    struct stat info;
    problem.clear();
    // The check is made on the open descriptor rather than the name, so the file examined is the
    // one read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        problem = strerror(errno);
    else if (!S_ISREG(info.st_mode))
        problem = NotRegular(info.st_mode);
    if (problem.empty()) {
        text.clear();
        // Only a hint: the loop below reads until end of file, whatever size was reported.
        text.reserve(size_t(info.st_size));
        char buffer[1 << 16];
        for (;;) {
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                problem = strerror(errno);
            // 0 is the end of the file and a negative count an error. After an error text keeps
            // what was read so far.
            if (got <= 0)
                break;
            text.append(buffer, size_t(got));
        }
    }
    ::close(fd);
    return problem.empty();
}

bool ReadDocumentFile(const char* filename, std::string& text)
{
    std::string problem;
    bool opened;
    if (ReadRegularFile(filename, text, problem, opened))
        return true;
    if (!opened)
        printf("Could not open file %s for reading\n", filename);
    else
        printf("Could not open file %s for reading: %s\n", filename, problem.c_str());
    return false;
}

std::string DocumentFile::TemporaryName(const std::string& baseName, long pid, unsigned sequence)
{
    char name[64];
    // At most 11 + 8 + 1 + 20 + 1 + 10 + 4 characters and the terminator, 56 bytes with a 64-bit
    // pid, so the name is never cut short.
    snprintf(name, sizeof name, "%s%08x-%ld-%u.tmp", kTemporaryPrefix, NameHash(baseName), pid, sequence);
    return name;
}

bool DocumentFile::resolve()
{
    m_exists = false;
    std::string path = m_filename;
    std::string problem;
    // Follow symbolic links to the file they name, as a plain open would.
    const int kMaxLinks = 40;
    for (int links = 0;; ++links) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0) {
            // A missing file is no problem: m_exists stays false and the path, perhaps a dangling
            // link's target, is created. A missing folder also ends up here and shows when open()
            // cannot create the temporary.
            if (errno != ENOENT)
                problem = strerror(errno);
            break;
        }
        if (S_ISLNK(info.st_mode)) {
            // Up to 40 links are followed and the next one is refused, which ends a cycle of
            // links.
            if (links == kMaxLinks) {
                problem = strerror(ELOOP);
                break;
            }
            // Some file systems report size 0 for a link, hence PATH_MAX. The extra byte reveals a
            // cut target: a reported 10 gives 11 bytes, and a result that fills all 11 means the
            // link has grown.
            std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
            ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
            if (length < 0 || size_t(length) >= target.size()) {
                problem = length < 0 ? strerror(errno) : "its link changed while it was read";
                break;
            }
            std::string link(target.data(), size_t(length));
            // A relative target counts from the link's own folder: "a/link" pointing to "b.json"
            // becomes "a/b.json".
            if (link.empty() || link[0] != '/') {
                std::string folder, baseName;
                SplitPath(path, folder, baseName);
                link = folder + "/" + link;
            }
            path = link;
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            problem = NotRegular(info.st_mode);
        } else if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            problem = strerror(errno);
        } else {
            m_exists = true;
            m_old = info;
        }
        break;
    }
    if (!problem.empty()) {
        printf("Could not open file %s for writing: %s\n", m_filename, problem.c_str());
        return false;
    }
    SplitPath(path, m_folder, m_baseName);
    if (m_baseName.empty()) {
        printf("Could not open file %s for writing: it names a folder\n", m_filename);
        return false;
    }
    return true;
}

// Candidates are names with this destination's hash that parse back to a process id. Signal 0
// delivers nothing and only asks whether the process exists; a result other than ESRCH, such as
// EPERM for another user's process, keeps the file. Failures are ignored, as the new write does
// not depend on this cleanup.
void DocumentFile::removeStaleTemporaries() const
{
    // Closed however this ends (the names below are allocated).
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(m_folder.c_str()), ::closedir);
    DIR* dir = folder.get();
    if (dir == nullptr)
        return;
    char tag[16];
    snprintf(tag, sizeof tag, "%08x-", NameHash(m_baseName));
    std::string prefix = std::string(kTemporaryPrefix) + tag;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        long pid = 0;
        unsigned sequence = 0;
        char end[8] = "";
        // Rebuilding the name rejects spellings that sscanf accepts but TemporaryName never makes:
        // "0012-3.tmp" parses as process 12, yet comes back as "12-3.tmp".
        if (sscanf(name + prefix.size(), "%ld-%u%7s", &pid, &sequence, end) != 3 || strcmp(end, ".tmp") != 0 ||
            TemporaryName(m_baseName, pid, sequence) != name)
            continue;
        // Only a write whose process has gone left it for good.
        if (pid <= 0 || pid == long(getpid()) || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        ::unlinkat(dirfd(dir), name, 0);
    }
}

DocumentFile::~DocumentFile() { removeTemporary(); }

bool DocumentFile::open()
{
    if (!resolve())
        return false;
    // Must follow resolve(), which sets the folder and base name searched here.
    removeStaleTemporaries();

    // Shared by all instances, so two writes of one destination in this process get different
    // names. O_EXCL catches a leftover bearing the same name, and the next attempt takes the next
    // number.
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = m_folder + "/" + TemporaryName(m_baseName, long(getpid()), sequence++);
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        // Forgotten because this object did not create it: removeTemporary() would otherwise
        // unlink a file belonging to another write.
        m_temporary.clear();
        printf("Could not open file %s for writing\n", m_filename);
        return false;
    }
    // A replaced file keeps its permissions, and, when root replaces it,
    // its owner.
    if (m_exists) {
        // The owner is set before the mode, because changing the owner can clear the set-user-ID
        // and set-group-ID bits.
        if (geteuid() == 0)
            (void)::fchown(m_fd, m_old.st_uid, m_old.st_gid);
        (void)::fchmod(m_fd, m_old.st_mode & 07777);
    }
    m_writeError = 0;
    return true;
}

bool DocumentFile::write(const char* data, size_t size)
{
    // After one failure no later piece is accepted, so text never follows a gap.
    if (m_fd < 0 || m_writeError != 0)
        return false;
    if (!WriteAll(m_fd, data, size)) {
        m_writeError = errno;
        return false;
    }
    return true;
}

bool DocumentFile::commit()
{
    if (m_fd < 0)
        return false;
    int error = m_writeError;
    // Flushed before the rename, so that a crash cannot leave the destination's name on a file
    // whose data never reached the disk.
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno;
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    // Reset even when close failed, so removeTemporary() does not close a number that may by then
    // belong to another file.
    m_fd = -1;
    std::string destination = m_folder + "/" + m_baseName;
    // Both names are in one folder, so the rename replaces the destination in one step, without a
    // copy between file systems.
    if (error == 0 && ::rename(m_temporary.c_str(), destination.c_str()) != 0)
        error = errno;
    if (error != 0) {
        removeTemporary();
        reportFailure(error);
        return false;
    }
    // The name is given up, leaving the destructor nothing to remove.
    m_temporary.clear();
    return true;
}

void DocumentFile::abandon(int error)
{
    removeTemporary();
    reportFailure(error);
}

// Resets both members, so a repeated call, such as the destructor's after abandon(), does nothing.
void DocumentFile::removeTemporary()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

void DocumentFile::reportFailure(int error) const
{
    printf("Could not write file %s (%s); it was left as it was\n", m_filename, strerror(error));
}

} // namespace worldjson
