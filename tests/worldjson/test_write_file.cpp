// Writing files: the whole document or nothing; an old file survives any
// failure.
#include "tests/worldjson/sample_worlds.h"

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

class WriteFile : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/worldjson_write_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_world.reset(BuildEveryKindWorld(m_sorvex));
    }

    void TearDown() override
    {
        for (const std::string& name : Entries())
            std::remove((m_folder + "/" + name).c_str());
        rmdir(m_folder.c_str());
    }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_folder.c_str())) {
            while (dirent* entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Contents(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string Expected()
    {
        std::ostringstream text;
        Json::StyledStreamWriter("   ").write(text, m_sorvex.b2j(m_world.get()));
        return text.str();
    }

    std::string m_folder;
    Sorvex m_sorvex{false};
    WorldPtr m_world;
};

TEST_F(WriteFile, WritesTheStyledDocumentWithThreeSpaceIndentation)
{
    std::string path = m_folder + "/world.json";
    std::string output = CaptureStdout([&] { m_sorvex.writeToFile(m_world.get(), path.c_str()); });
    EXPECT_EQ(output, "");
    std::string text = Contents(path);
    EXPECT_EQ(text, Expected());
    EXPECT_NE(text.find("\n   \"body\" : \n   [\n      {\n"), std::string::npos);
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});

    Sorvex reader(false);
    WorldPtr read(reader.readFromFile(path.c_str()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetBodyCount(), m_world->GetBodyCount());
}

TEST_F(WriteFile, ReplacesAnOldFileAndKeepsItsPermissions)
{
    std::string path = m_folder + "/world.json";
    std::ofstream(path) << "old contents that are longer than nothing";
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    m_sorvex.writeToFile(m_world.get(), path.c_str());
    EXPECT_EQ(Contents(path), Expected());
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

TEST_F(WriteFile, TargetThatCannotBeReplacedIsLeftAsItWas)
{
    // A folder in the target's place: the document is written aside, the
    // rename fails, and the temporary file is removed.
    std::string path = m_folder + "/world.json";
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    std::string output = CaptureStdout([&] { m_sorvex.writeToFile(m_world.get(), path.c_str()); });
    EXPECT_EQ(output.rfind("Could not write file " + path + " (", 0), 0u) << output;
    EXPECT_NE(output.find("it was left as it was\n"), std::string::npos) << output;
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    rmdir(path.c_str());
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
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"world.json"});
}

TEST_F(WriteFile, NullArgumentsDoNothing)
{
    std::string path = m_folder + "/world.json";
    std::string output = CaptureStdout([&] {
        m_sorvex.writeToFile(nullptr, path.c_str());
        m_sorvex.writeToFile(m_world.get(), nullptr);
    });
    EXPECT_EQ(output, "");
    EXPECT_TRUE(Entries().empty());
}

} // namespace
