// Replays the fuzz corpus and the kept crash inputs through the fuzz target
// (read, write both forms, read back, step), so regressions show in the
// ordinary test run.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                files.push_back(folder + "/" + entry->d_name);
        closedir(dir);
    }
    return files;
}

void Replay(const std::string& folder, size_t atLeast)
{
    std::vector<std::string> files = FilesIn(folder);
    EXPECT_GE(files.size(), atLeast) << folder;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::string input = text.str();
        testing::internal::CaptureStdout();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        testing::internal::GetCapturedStdout();
    }
}

TEST(WorldJsonFuzzCorpus, SeedsReplayCleanly) { Replay(WORLDJSON_FUZZ_CORPUS, 5); }

TEST(WorldJsonFuzzCorpus, KeptCrashInputsReplayCleanly) { Replay(WORLDJSON_FUZZ_REGRESSIONS, 1); }

} // namespace
