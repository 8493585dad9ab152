// Writing files: the whole document or nothing; an old file survives any
// failure; only regular files are replaced, symbolic links are written
// through, and what a killed write left behind is cleaned up. Real files,
// links, pipes, sockets and devices in a temporary folder.
#include "tests/support/child_process.h"
#include "tests/worldjson/sample_worlds.h"
#include "tests/worldjson/scratch_folder.h"
#include "worldjson/document_files.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

using test_support::DropPrivileges;
using test_support::IsRoot;
using test_support::RunInChild;
const uid_t kUnprivileged = test_support::k_unprivilegedUser;

class WriteFile : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.empty());
        m_world.reset(BuildEveryKindWorld(m_sorvex));
    }

    std::vector<std::string> Entries() const { return FolderEntries(m_folder); }

    // Serialises the world again in memory, without going through the file code. The comparison
    // needs b2j to give the same document each time for an unchanged world.
    std::string Expected()
    {
        std::ostringstream text;
        Json::StyledStreamWriter("   ").write(text, m_sorvex.b2j(m_world.get()));
        return text.str();
    }

    // Saves through saveToFile and returns what was printed meanwhile, so an empty result means
    // that nothing was reported. The save's own result goes to written if the caller passes one.
    std::string Write(const std::string& path, bool* written = nullptr)
    {
        bool result = false;
        std::string output = CaptureStdout([&] { result = m_sorvex.saveToFile(m_world.get(), path.c_str()); });
        if (written)
            *written = result;
        return output;
    }

    // Writes path in a child process, as an unprivileged user when the tests
    // run as root: exit status 0 when the write failed, 1 when it was
    // reported as written, 3 when the user could not be changed.
    int SaveAsOrdinaryUser(const std::string& path, std::string* output)
    {
        return RunInChild(
            [&] {
                if (!DropPrivileges())
                    return 3;
                return m_sorvex.saveToFile(m_world.get(), path.c_str()) ? 1 : 0;
            },
            output);
    }

    // Gives the folder to the unprivileged user (when the tests run as root).
    void ShareFolder()
    {
        // mkdtemp creates the folder for its owner alone, so without this the unprivileged child
        // couldn't reach the file in it.
        if (IsRoot()) {
            ASSERT_EQ(chown(m_folder.c_str(), kUnprivileged, kUnprivileged), 0);
        }
    }

    ScratchFolder m_scratch{"worldjson_write"};
    const std::string m_folder = m_scratch.path();
    Sorvex m_sorvex{false};
    WorldPtr m_world;
};

TEST_F(WriteFile, WritesTheStyledDocumentWithThreeSpaceIndentation)
{
    std::string path = m_folder + "/world.json";
    std::string output = CaptureStdout([&] { m_sorvex.writeToFile(m_world.get(), path.c_str()); });
    EXPECT_EQ(output, "");
    std::string text = FileContents(path);
    EXPECT_EQ(text, Expected());
    EXPECT_NE(text.find("\n   \"body\" : \n   [\n      {\n"), std::string::npos);
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});

    Sorvex reader(false);
    WorldPtr read(reader.readFromFile(path.c_str()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetBodyCount(), m_world->GetBodyCount());
}

// The every-kind world with a vertex list long enough to go over several
// lines (short ones stay on one), a name that needs escaping and a body of
// defaults.
b2World* BuildLayoutWorld(Sorvex& sorvex)
{
    b2World* world = BuildEveryKindWorld(sorvex);
    b2Body* ground = world->GetBodyList();
    std::vector<b2Vec2> path;
    for (int i = 0; i < 40; ++i)
        path.push_back(b2Vec2(float(i), 0.1f * float(i % 3)));
    b2ChainShape chain;
    compat::CreateChain(chain, path.data(), int32(path.size()));
    ground->CreateFixture(&chain, 0.0f);
    sorvex.setBodyName(ground, "quote \" backslash \\ tab \t caf\xc3\xa9");
    b2BodyDef def;
    world->CreateBody(&def);
    return world;
}

// Several pieces of output: thousands of bodies, joints between them.
b2World* BuildLargeWorld(Sorvex& sorvex)
{
    b2World* world = new b2World(b2Vec2(0.0f, -10.0f));
    b2Body* previous = nullptr;
    for (int i = 0; i < 3000; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(float(i % 50), float(i / 50));
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.25f + 0.001f * float(i);
        body->CreateFixture(&circle, 1.0f);
        if (i % 100 == 0)
            sorvex.setBodyName(body, ("body " + std::to_string(i)).c_str());
        if (previous && i % 7 == 0) {
            b2RevoluteJointDef joint;
            joint.Initialize(previous, body, body->GetPosition());
            world->CreateJoint(&joint);
        }
        previous = body;
    }
    return world;
}

b2World* BuildBodiesOnlyWorld(Sorvex&)
{
    b2World* world = new b2World(b2Vec2(0.0f, 0.0f));
    for (int i = 0; i < 3; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(float(i), 2.0f);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.25f);
        world->CreateBody(&def)->CreateFixture(&box, 2.0f);
    }
    return world;
}

b2World* BuildEmptyWorld(Sorvex&) { return new b2World(b2Vec2(0.0f, 0.0f)); }

// Names read from a document may hold NUL bytes and invalid UTF-8.
b2World* BuildOddlyNamedWorld(Sorvex& sorvex)
{
    b2World* world = nullptr;
    CaptureStdout([&] { world = sorvex.readFromString(std::string("{\"body\": [{\"name\": \"a\\u0000b\xff\"}]}")); });
    if (world) {
        EXPECT_EQ(sorvex.getBodyName(world->GetBodyList()).size(), 4u) << "the name lost its NUL or its last byte";
    }
    return world;
}

// Where two long texts first differ, with a little of each from there
// (a failing EXPECT_EQ on megabytes of text would diff them whole).
std::string FirstDifference(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return "";
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    size_t from = at < 40 ? 0 : at - 40;
    return "at byte " + std::to_string(at) + " of " + std::to_string(expected.size()) + ":\n  written:  " +
           actual.substr(from, 80) + "\n  expected: " + expected.substr(from, 80);
}

// Files hold exactly JsonCpp's StyledStreamWriter text of b2j, strings its
// StyledWriter text, whatever the layout rules meet and however many pieces
// the text goes out in.
TEST_F(WriteFile, TextIsJsonCppsStyledTextOfTheDocument)
{
    struct Case
    {
        const char* name;
        b2World* (*build)(Sorvex&);
    };
    const Case cases[] = {
        {"every kind", BuildLayoutWorld}, {"large", BuildLargeWorld},     {"bodies only", BuildBodiesOnlyWorld},
        {"empty", BuildEmptyWorld},       {"odd names", BuildOddlyNamedWorld},
    };
    std::string path = m_folder + "/world.json";
    for (const Case& c : cases) {
        for (bool numeric : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (numeric ? ", numbers" : ", hex"));
            Sorvex sorvex(numeric);
            WorldPtr world(c.build(sorvex));
            ASSERT_TRUE(world);
            const Json::Value document = sorvex.b2j(world.get());
            std::ostringstream streamed;
            Json::StyledStreamWriter("   ").write(streamed, document);

            bool written = false;
            EXPECT_EQ(CaptureStdout([&] { written = sorvex.saveToFile(world.get(), path.c_str()); }), "");
            EXPECT_TRUE(written);
            EXPECT_EQ(FirstDifference(FileContents(path), streamed.str()), "");
            EXPECT_EQ(FirstDifference(sorvex.writeToString(world.get()), Json::StyledWriter().write(document)), "");
        }
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});
}

TEST_F(WriteFile, ReplacesAnOldFileAndKeepsItsPermissions)
{
    std::string path = m_folder + "/world.json";
    std::ofstream(path) << "old contents that are longer than nothing";
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    m_sorvex.writeToFile(m_world.get(), path.c_str());
    EXPECT_EQ(FileContents(path), Expected());
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});
}

TEST_F(WriteFile, MissingFolderIsReportedAndNothingIsWritten)
{
    std::string path = m_folder + "/missing/world.json";
    std::string output = CaptureStdout([&] { m_sorvex.writeToFile(m_world.get(), path.c_str()); });
    EXPECT_EQ(output, "Could not open file " + path + " for writing\n");
    EXPECT_TRUE(Entries().empty());
}

TEST_F(WriteFile, WhatIsNoRegularFileIsRefusedAndLeftAsItWas)
{
    // One kind of file to refuse: name is both its file name and the trace label, kind the words
    // expected in the message, and type the format bits lstat must still show afterwards.
    struct Case
    {
        const char* name;
        const char* kind;
        bool needsRoot;
        std::function<bool(const std::string&)> make;
        mode_t type;
    };
    const Case cases[] = {
        {"folder", "a folder", false, [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, S_IFDIR},
        {"pipe", "a pipe", false, [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }, S_IFIFO},
        {"socket", "a socket", false,
         [](const std::string& p) {
             int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
             // bind creates the socket file, which stays in the folder after the descriptor is
             // closed.
             bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             close(fd);
             return bound;
         },
         S_IFSOCK},
        // The device /dev/full is: as root, a rename would replace it.
        {"device", "a device", true,
         [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; }, S_IFCHR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !IsRoot()) {
            // Skips just this case; GTEST_SKIP would leave the whole test.
            printf("(skipped without root: %s)\n", c.name);
            continue;
        }
        std::string path = m_folder + "/" + c.name;
        ASSERT_TRUE(c.make(path));
        bool written = true;
        std::string output = Write(path, &written);
        EXPECT_FALSE(written);
        EXPECT_EQ(output,
                  "Could not open file " + path + " for writing: it is " + c.kind + ", not a regular file\n");
        struct stat info;
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
        EXPECT_EQ(Entries(), std::vector<std::string>{c.name});
        // Clears the folder, so that the next case can again expect a single entry.
        RemoveAll(path);
    }
}

TEST_F(WriteFile, SymbolicLinkIsWrittenThroughAndStaysALink)
{
    // world.json -> link.json -> data/real.json: the file the chain names is
    // replaced in its own folder, keeping its mode; the links stay.
    ASSERT_EQ(mkdir((m_folder + "/data").c_str(), 0755), 0);
    std::string real = m_folder + "/data/real.json";
    std::ofstream(real) << "old";
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    ASSERT_EQ(symlink("data/real.json", (m_folder + "/link.json").c_str()), 0);
    ASSERT_EQ(symlink("link.json", (m_folder + "/world.json").c_str()), 0);

    bool written = false;
    EXPECT_EQ(Write(m_folder + "/world.json", &written), "");
    EXPECT_TRUE(written);
    EXPECT_EQ(FileContents(real), Expected());
    struct stat info;
    ASSERT_EQ(lstat((m_folder + "/world.json").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat(real.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"data", "link.json", "world.json"}));
    EXPECT_EQ(FolderEntries(m_folder + "/data"), std::vector<std::string>{"real.json"});
}

TEST_F(WriteFile, DanglingLinkCreatesTheFileItNames)
{
    ASSERT_EQ(mkdir((m_folder + "/data").c_str(), 0755), 0);
    std::string link = m_folder + "/world.json";
    ASSERT_EQ(symlink((m_folder + "/data/new.json").c_str(), link.c_str()), 0);
    bool written = false;
    EXPECT_EQ(Write(link, &written), "");
    EXPECT_TRUE(written);
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(FileContents(m_folder + "/data/new.json"), Expected());

    // A link into a folder that does not exist, and a link to a folder.
    ASSERT_EQ(symlink("nowhere/new.json", (m_folder + "/lost.json").c_str()), 0);
    EXPECT_EQ(Write(m_folder + "/lost.json"), "Could not open file " + m_folder + "/lost.json for writing\n");
    ASSERT_EQ(symlink("data", (m_folder + "/folder.json").c_str()), 0);
    EXPECT_EQ(Write(m_folder + "/folder.json"),
              "Could not open file " + m_folder + "/folder.json for writing: it is a folder, not a regular file\n");
    EXPECT_EQ(FolderEntries(m_folder + "/data"), std::vector<std::string>{"new.json"});
    ASSERT_EQ(symlink("loop.json", (m_folder + "/loop.json").c_str()), 0);
    EXPECT_EQ(Write(m_folder + "/loop.json"),
              "Could not open file " + m_folder + "/loop.json for writing: Too many levels of symbolic links\n");
}

TEST_F(WriteFile, ReadOnlyFileIsRefusedToAnOrdinaryUser)
{
    // As root the write runs in a child process as an unprivileged user,
    // who owns the folder and the file.
    ShareFolder();
    std::string path = m_folder + "/world.json";
    std::ofstream(path) << "old";
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    if (IsRoot()) {
        ASSERT_EQ(chown(path.c_str(), kUnprivileged, kUnprivileged), 0);
    }
    std::string output;
    int status = SaveAsOrdinaryUser(path, &output);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written; 3: could not drop privileges";
    EXPECT_EQ(output, "Could not open file " + path + " for writing: Permission denied\n");
    EXPECT_EQ(FileContents(path), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});
}

TEST_F(WriteFile, RenameThatFailsIsAFailedWrite)
{
    // In a folder of mode 1777 (as /tmp) only a file's owner may replace
    // it: an ordinary user may write another user's file of mode 666 and
    // create the temporary beside it, but the rename over it is refused.
    if (!IsRoot())
        GTEST_SKIP() << "needs a file of another user (run as root)";
    ASSERT_EQ(chmod(m_folder.c_str(), 01777), 0);
    std::string path = m_folder + "/world.json";
    std::ofstream(path) << "old";
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    std::string output;
    int status = SaveAsOrdinaryUser(path, &output);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported as written; 3: could not drop privileges";
    EXPECT_EQ(output, "Could not write file " + path + " (Operation not permitted); it was left as it was\n");
    EXPECT_EQ(FileContents(path), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});
}

TEST_F(WriteFile, RootReplacesAReadOnlyFileKeepingItsModeAndOwner)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root";
    // Root may write a file of mode 444, so it is replaced, as a plain
    // write would overwrite it; the file stays its owner's and read-only.
    std::string path = m_folder + "/world.json";
    std::ofstream(path) << "old";
    ASSERT_EQ(chown(path.c_str(), kUnprivileged, kUnprivileged), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    bool written = false;
    EXPECT_EQ(Write(path, &written), "");
    EXPECT_TRUE(written);
    EXPECT_EQ(FileContents(path), Expected());
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(info.st_uid, kUnprivileged);
    EXPECT_EQ(info.st_gid, kUnprivileged);
}

TEST_F(WriteFile, WriteKilledMidwayLeavesAShortTemporaryThatTheNextWriteRemoves)
{
    // A child process writes with a file size limit and the default action
    // of SIGXFSZ: the kernel kills it in the middle of the write.
    auto killedWrite = [&](const std::string& path) {
        return RunInChild([&] {
            signal(SIGXFSZ, SIG_DFL);
            struct rlimit small = {1024, 1024};
            setrlimit(RLIMIT_FSIZE, &small);
            m_sorvex.saveToFile(m_world.get(), path.c_str());
            return 0;
        });
    };
    std::string path = m_folder + "/world.json";
    const std::string old = "{ \"gravity\" : 0 }\n";
    std::ofstream(path) << old;
    int status = killedWrite(path);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    status = killedWrite(m_folder + "/other.json");
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::string> left = Entries();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[2], "world.json");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(left[i].rfind(".worldjson-", 0), 0u) << left[i];
        EXPECT_LE(left[i].size(), 40u) << left[i];
    }
    EXPECT_EQ(FileContents(path), old);

    // Writing world.json again removes what its killed write left, and not
    // what the killed write of other.json left.
    bool written = false;
    EXPECT_EQ(Write(path, &written), "");
    EXPECT_TRUE(written);
    EXPECT_EQ(FileContents(path), Expected());
    std::vector<std::string> now = Entries();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[1], "world.json");
    EXPECT_TRUE(now[0] == left[0] || now[0] == left[1]);
    EXPECT_EQ(Write(m_folder + "/other.json"), "");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"other.json", "world.json"}));
}

TEST_F(WriteFile, TemporaryOfAWriterStillRunningIsLeftAlone)
{
    // A temporary of this very process (which is alive) for the same target.
    std::string path = m_folder + "/world.json";
    std::string busy = m_folder + "/" + worldjson::DocumentFile::TemporaryName("world.json", long(getpid()), 999);
    std::ofstream(busy) << "being written";
    EXPECT_EQ(Write(path), "");
    EXPECT_EQ(FileContents(busy), "being written");
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(WriteFile, LongestFileNameIsWritten)
{
    std::string path = m_folder + "/" + std::string(250, 'w') + ".json";
    bool written = false;
    EXPECT_EQ(Write(path, &written), "");
    EXPECT_TRUE(written);
    EXPECT_EQ(FileContents(path), Expected());
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(WriteFile, WriteThatRunsOutOfSpaceLeavesTheOldFileIntact)
{
    // A file size limit stands in for a full disk: the write fails part way.
    std::string path = m_folder + "/world.json";
    const std::string old = "{ \"gravity\" : 0 }\n";
    std::ofstream(path) << old;

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string output = CaptureStdout([&] { m_sorvex.writeToFile(m_world.get(), path.c_str()); });
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(output, "Could not write file " + path + " (File too large); it was left as it was\n");
    EXPECT_EQ(FileContents(path), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});
}

TEST_F(WriteFile, NullArgumentsDoNothing)
{
    std::string path = m_folder + "/world.json";
    // A null world and a null path are each tried alone; neither may print a message or create a
    // file.
    std::string output = CaptureStdout([&] {
        m_sorvex.writeToFile(nullptr, path.c_str());
        m_sorvex.writeToFile(m_world.get(), nullptr);
    });
    EXPECT_EQ(output, "");
    EXPECT_TRUE(Entries().empty());
}

} // namespace
