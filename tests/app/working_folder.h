// A fresh working folder for one test: the test runs inside it, and the
// folder and what the test left in it are removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

class WorkingFolder
{
public:
    WorkingFolder()
    {
        std::string pattern = testing::TempDir() + "scenelab-test-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr || getcwd(m_old, sizeof(m_old)) == nullptr || chdir(name.data()) != 0)
            ADD_FAILURE() << "no temporary folder";
        m_folder = name.data();
    }
    ~WorkingFolder()
    {
        for (const std::string& file : Files())
            remove((m_folder + "/" + file).c_str());
        if (chdir(m_old) != 0 || rmdir(m_folder.c_str()) != 0)
            ADD_FAILURE() << "the temporary folder stays: " << m_folder;
    }
    const std::string& Path() const { return m_folder; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Files() const { return FilesIn(m_folder); }
    // The same for any folder.
    static std::vector<std::string> FilesIn(const std::string& folder)
    {
        std::vector<std::string> files;
        DIR* dir = opendir(folder.c_str());
        while (dirent* e = dir ? readdir(dir) : nullptr)
            if (e->d_name[0] != '.')
                files.push_back(e->d_name);
        if (dir)
            closedir(dir);
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    char m_old[4096] = {};
    std::string m_folder;
};
