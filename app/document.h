// World documents in the shell: the Save world tool, and a document opened
// from the command line or the Open field as an extra scene row after the
// registry's rows.
#pragma once

#include "scenes/registry.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Runs a function with its standard output collected instead of printed
// (the world library tells what it skipped only there); the text it printed.
std::string CollectStandardOutput(const std::function<void()>& run);

// A scene whose world is the one a document describes. The file is read
// each time the scene is made, so Restart reads it again. A document that
// cannot be read leaves an empty world; what the reader said shows in the
// view as text lines.
class DocumentScene : public Test
{
public:
    explicit DocumentScene(const std::string& path);
    void Step(Settings* settings) override;

    // The reader's lines (the first 20, then how many more), when the
    // document was not read whole.
    std::vector<std::string> m_messages;
    bool m_read = false;
};

// The row after the registry's rows, once a document was opened.
bool DocumentRowExists();
int RowCount(); // registry rows, plus the document's row
TestEntry* RowEntry(int row);

// Asks for a document to open as the scene row "Document: FILE"; the shell
// switches to it at the end of the frame (SwitchSceneIfSelected).
void OpenDocument(const std::string& path);
// Makes the asked document the document row; false when none was asked.
bool TakeRequestedDocument();

// Writes the world as a JSON document with hex floats in the working folder,
// named like a screenshot (ScreenshotStem) with ".json", or "-2.json" ...
// when that exists: an existing file is never replaced. On success *name is
// the file's name; on failure *error says why and no file is left.
bool SaveWorld(b2World* world, const char* title, std::time_t when, std::string* name, std::string* error);

// Removes the first argument that is not an option or an option's value
// from the command line (before the windowing toolkit reads it); true, with
// the argument in *path, when there was one.
bool TakeDocumentArgument(int* argc, char** argv, std::string* path);
