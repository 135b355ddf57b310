// CTreeOperations: what the application does to the solution tree on behalf of the commands: removing
// a folder or project with its open documents, re-reading a module folder, and writing program
// statistics to the build output.
#pragma once

#include <vector>

#include "port/win_types.h"

class CAppDocuments;
class CAppMessages;
class CMTextArray;
class CQDocFile;
class CQFilter;
class CQuarrDevHost;
class CWString;
class CQSolution;

class CTreeOperations {
public:
    CTreeOperations(CQuarrDevHost& host, CAppMessages& messages) : m_host(host), m_messages(messages) {}
    // The open documents; without them nothing is open.
    void SetDocuments(CAppDocuments* documents) { m_documents = documents; }

    // Closes (asking) the open documents of the filter's entries and of its projects, makes the
    // solution forget its projects and takes the filter out of its parent. False, with the tree
    // unchanged, when the user kept a document open.
    bool RemoveTreeItem(CQFilter& filter);
    // Reads the module definition of a module folder again: closes (asking) the folder's open documents,
    // adds the modules it requires beside it, takes the module's settings and name, and rebuilds the
    // folder's content when its files differ from the module's. True when the tree changed; problems
    // go to error (empty when the user kept a document open).
    bool ReloadModuleNode(CQFilter& node, CWString& error);
    // The build output pane: a heading, an empty line, one line per entry's bound document (classes,
    // public classes, lines) with the path as its source, and a summary with the totals.
    void ShowProjectStatistics(const std::vector<CQDocFile*>& documents);

private:
    bool CloseDocumentsOf(const CQFilter& filter, const std::vector<CQFilter*>& projects);
    bool ClosePaths(const CMTextArray& paths);
    void RefillModuleFolder(CQFilter& node, const WCHAR* moduleFile, CWString& error);

    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    CAppDocuments* m_documents = nullptr;
};
