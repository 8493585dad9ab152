/*
 * Adds one optional document row behind the registry's rows, and keeps a requested path apart from
 * the document in use until TakeRequestedDocument moves it across.
 */
#include "app/scene_rows.h"

#include "app/document_scene.h"

namespace {

const char* const k_documentTitlePrefix = "Document: ";

std::string documentPath;
std::string documentTitle;
std::string requestedPath;
bool documentRequested = false;
bool documentRowExists = false;

Test* CreateDocumentScene() { return new DocumentScene(documentPath); }

TestEntry documentEntry = {nullptr, CreateDocumentScene};

} // namespace

bool DocumentRowExists() { return documentRowExists; }

int RowCount()
{
    return SceneCount() + (documentRowExists ? 1 : 0);
}

TestEntry* RowEntry(int row)
{
    // With 10 registry rows and a document, RowCount() is 11 and row 10 is the document.
    if (documentRowExists && row == RowCount() - 1)
        return &documentEntry;
    return g_testEntries + row;
}

void OpenDocument(const std::string& path)
{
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
    // The entry points into documentTitle's own storage, so it is set again after each change of
    // the title.
    documentEntry.name = documentTitle.c_str();
    documentRowExists = true;
    return true;
}

const ListRows& ListedRows()
{
    static const ListRows rows;
    return rows;
}
