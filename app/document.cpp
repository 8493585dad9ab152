/*
 * Loads world documents into a scene, saves a world under an unused name, and keeps one extra row
 * after the registry's for the opened document. Opening has two stages: OpenDocument only notes
 * the path, and TakeRequestedDocument later makes it the row's path and title, after which
 * creating the row's scene reads the file. The reader and the writer run with standard output
 * collected, and that text becomes the scene's lines or the error of a failed save. The request
 * and the row live in file-level variables that these functions share.
 */
#include "app/document.h"

#include "app/screenshot.h"
#include "worldjson/sorvex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

const char* const k_documentTitlePrefix = "Document: ";
// The view shows this many of the reader's lines, then how many more there were.
const size_t k_shownMessages = 20;
// Toolkit options that take the next argument as their value.
const char* const k_optionsWithValue[] = {"-display", "-geometry"};

// Changes only when a request is taken, so a restart before that still reads the document now in
// the row.
std::string documentPath;
// Owns the characters documentEntry.name points to, so the pointer has to be set again whenever
// this string changes.
std::string documentTitle;
std::string requestedPath;
bool documentRequested = false;
bool documentRowExists = false;

Test* CreateDocumentScene() { return new DocumentScene(documentPath); }

// The name is null until TakeRequestedDocument sets it, and RowEntry does not return this entry
// before then.
TestEntry documentEntry = {nullptr, CreateDocumentScene};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The ground body every scene has for the mouse joint: a static body
// without fixtures. A saved scene's document holds one; a document from
// elsewhere may not, and then one is made.
b2Body* GroundBody(b2World* world)
{
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_staticBody && body->GetFixtureList() == nullptr)
            return body;
    b2BodyDef groundDef;
    return world->CreateBody(&groundDef);
}

// Swaps the world the Test constructor made for the one read, with the same
// listeners and debug draw.
void AdoptWorld(Test* scene, b2World* world)
{
    world->SetDestructionListener(&scene->m_destructionListener);
    world->SetContactListener(scene);
    world->SetDebugDraw(&scene->m_debugDraw);
    // Bodies belong to their world, so the old ground body goes with it and m_groundBody must be
    // set anew from the adopted world.
    delete scene->m_world;
    scene->m_world = world;
    scene->m_groundBody = GroundBody(world);
}

// Makes a file of that name that did not exist; false when it existed.
bool ClaimName(const std::string& name, std::string* error)
{
    // O_EXCL makes the test for an existing file and its creation one step, so no other process
    // can take the name in between.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    // A name already taken leaves *error as it was, which is how SaveWorld tells "try the next
    // name" from a real failure.
    if (errno != EEXIST)
        *error = name + ": " + strerror(errno);
    return false;
}

bool TakesValue(const char* option)
{
    for (const char* name : k_optionsWithValue)
        if (strcmp(option, name) == 0)
            return true;
    return false;
}

} // namespace

std::string CollectStandardOutput(const std::function<void()>& run)
{
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    FILE* collected = tmpfile();
    // The tests run from left to right, so the output is redirected only when there is both a copy
    // to restore it from and a file to collect it in.
    if (saved < 0 || collected == nullptr || dup2(fileno(collected), STDOUT_FILENO) < 0) {
        // Nowhere to collect it: the function runs and prints as it would.
        if (saved >= 0)
            close(saved);
        if (collected)
            fclose(collected);
        run();
        return std::string();
    }
    run();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::string text;
    // The redirected output moved the file position that this stream shares, so reading has to
    // start again from the beginning.
    rewind(collected);
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), collected)) > 0)
        text.append(buffer, count);
    fclose(collected);
    return text;
}

DocumentScene::DocumentScene(const std::string& path)
{
    Sorvex sorvex(false);
    b2World* world = nullptr;
    std::string printed = CollectStandardOutput([&] { world = sorvex.readFromFile(path.c_str()); });
    // A world read with some objects skipped is still adopted below, but it counts as not read, so
    // the messages appear over it.
    m_read = world != nullptr && sorvex.getReadProblems().empty();
    if (world)
        AdoptWorld(this, world);
    if (!m_read) {
        m_messages = Lines(printed);
        // With 23 lines, more is 3: the first 20 stay and "and 3 more lines" becomes the 21st.
        if (m_messages.size() > k_shownMessages) {
            size_t more = m_messages.size() - k_shownMessages;
            m_messages.resize(k_shownMessages);
            m_messages.push_back("and " + std::to_string(more) + " more lines");
        }
        if (m_messages.empty())
            m_messages.push_back(world ? "The document was read with objects skipped."
                                       : "The document could not be read.");
    }
}

void DocumentScene::Step(Settings* settings)
{
    Test::Step(settings);
    for (const std::string& line : m_messages) {
        m_debugDraw.DrawString(5, m_textLine, "%s", line.c_str());
        m_textLine += 15;
    }
}

bool DocumentRowExists() { return documentRowExists; }

int RowCount()
{
    return SceneCount() + (documentRowExists ? 1 : 0);
}

TestEntry* RowEntry(int row)
{
    // The document's row is the last one: with 40 registry rows RowCount() is 41, and row 40 is
    // the document.
    if (documentRowExists && row == RowCount() - 1)
        return &documentEntry;
    return g_testEntries + row;
}

void OpenDocument(const std::string& path)
{
    // A second request made before the first is taken replaces it.
    requestedPath = path;
    documentRequested = true;
}

bool TakeRequestedDocument()
{
    if (!documentRequested)
        return false;
    documentRequested = false;
    documentPath = requestedPath;
    documentTitle = k_documentTitlePrefix + documentPath;
    documentEntry.name = documentTitle.c_str();
    documentRowExists = true;
    return true;
}

bool SaveWorld(b2World* world, const char* title, std::time_t when, std::string* name, std::string* error)
{
    error->clear();
    std::string stem = ScreenshotStem(title, when);
    std::string candidate = stem + ".json";
    // The names tried are stem.json, stem-2.json, stem-3.json and so on, until one is claimed or
    // an error other than a taken name ends the search.
    for (int n = 2; !ClaimName(candidate, error); ++n) {
        if (!error->empty())
            return false;
        candidate = stem + "-" + std::to_string(n) + ".json";
    }
    Sorvex sorvex(false);
    bool saved = false;
    std::string printed = CollectStandardOutput([&] { saved = sorvex.saveToFile(world, candidate.c_str()); });
    if (!saved) {
        // Claiming the name created an empty file, which has to go when the save fails.
        unlink(candidate.c_str());
        std::vector<std::string> lines = Lines(printed);
        *error = lines.empty() ? candidate + ": not written" : lines.front();
        return false;
    }
    *name = candidate;
    return true;
}

bool TakeDocumentArgument(int* argc, char** argv, std::string* path)
{
    for (int i = 1; i < *argc; ++i) {
        if (argv[i][0] == '-') {
            if (TakesValue(argv[i]))
                ++i;
            continue;
        }
        *path = argv[i];
        // For "prog -geometry 800x600 a.json" the scan skips two arguments and takes index 3; this
        // loop then moves the final null down and the count drops from 4 to 3.
        for (int j = i; j < *argc; ++j)
            argv[j] = argv[j + 1];
        --*argc;
        return true;
    }
    return false;
}
