// The scene list's rows: the registry's rows, then one row for a world
// document once one was opened (from the command line or the Open field).
#pragma once

#include "session/scene_rows.h"

#include <string>

// The row after the registry's rows, once a document was opened.
bool DocumentRowExists();
int RowCount(); // registry rows, plus the document's row
TestEntry* RowEntry(int row);

// Asks for a document to open as the scene row "Document: FILE"; the shell
// switches to it at the end of the frame (SwitchSceneIfSelected).
void OpenDocument(const std::string& path);
// Makes the asked document the document row; false when none was asked.
bool TakeRequestedDocument();

// The rows as a session sees them: every row can run; only the registry's
// can be recorded.
class ListRows : public session::SceneRows
{
public:
    int Count() const override { return RowCount(); }
    const char* Title(int row) const override { return RowEntry(row)->name; }
    Test* Create(int row) const override { return RowEntry(row)->factory(); }
    bool Recordable(int row) const override { return row < SceneCount(); }
};

// The one ListRows the shell's session runs.
const ListRows& ListedRows();
