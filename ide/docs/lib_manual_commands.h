// The library manual's commands on the selected tree item: the context menu's table with its texts,
// the rules that enable each command for a project type, module, outline item or folder, and running
// them through what the IDE offers. Window-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ide/docs/catalogue_tree.h"
#include "ide/docs/doc_links.h"

class CLibManualCatalogue;
class CQFilter;

enum LibManualCommand : int {
    kCmdLibHelpManual = 32911,
    kCmdLibOpenFolder = 32877,
    kCmdLibOpenSource = 32969,
    kCmdLibRelatedSamples = 32970,
    kCmdLibModuleHelp = 32972,
    kCmdLibAddModule = 33019,
    kCmdLibMakeHtmlDoc = 33062,
};

struct CLibCommandRow {
    int id;
    const WCHAR* menuText;
};
// The commands of the context menu in its order, with their plain menu texts.
const std::vector<CLibCommandRow>& GetLibCommandRows();

// The selected tree item as the commands see it.
struct CLibCommandSubject {
    enum Kind { kNone, kProjectType, kModule, kOutline, kFolder };
    Kind kind = kNone;
    const CLoadedLibraryInfo* library = nullptr;
    std::int64_t moduleIndex = -1;                // a module item's module; an outline item's document's
    const CQDocStructItem* item = nullptr;        // an outline item
    const CLoadedDocStructInfo* entry = nullptr;  // the library's entry of the outline item's document
    CQFilter* project = nullptr;                  // the solution's active project, else its first
    const WCHAR* projectName = nullptr;
    bool canMakeHtmlHelpDoc = false;  // whether the IDE has the help-site generator
};
// What the commands know of the item; kNone for 0 or an item outside every library.
CLibCommandSubject DescribeTreeItem(const CLibManualCatalogue& catalogue, CCatalogueTree::Handle item,
                                    CQFilter* project, const WCHAR* projectName);

struct CLibCommandState {
    bool enabled = false;
    std::u16string text;  // the menu text; the table's text where the command has none of its own
};
CLibCommandState GetLibCommandState(int id, const CLibCommandSubject& subject);

// What running the commands asks of the IDE.
class ILibManualCommandHost {
public:
    // Opens the document in the project (null: none) and shows the element; false on failure.
    virtual bool OpenSourceAt(CQFilter* project, const WCHAR* path, std::int64_t elementId) = 0;
    virtual bool ShowFileInExplorer(const WCHAR* path) = 0;
    virtual bool ShowElementHelp(CQFilter* project, const CLoadedLibraryInfo* library, std::int64_t docKey,
                                 std::int64_t value, bool openAllowed) = 0;
    virtual void AddModuleToProject(const CLoadedLibraryInfo& library, std::int64_t moduleIndex,
                                    CQFilter* project) = 0;
    // Searches the samples of the library's project type for the name; the status bar shows the reason
    // when nothing was shown.
    virtual void SearchRelatedSamples(const CLoadedLibraryInfo& library, const WCHAR* name) = 0;
    virtual void OpenHelpManual() = 0;
    // Whether the help-site generator is there, and running it for one module, or every module with -1.
    virtual bool CanMakeHtmlHelpDoc() = 0;
    virtual void MakeHtmlHelpDoc(const CLoadedLibraryInfo& library, std::int64_t moduleIndex) = 0;
    virtual void ShowErrorText(const WCHAR* text) = 0;

protected:
    ~ILibManualCommandHost() = default;
};

// Runs the command when its state enables it; false when it did not run.
bool RunLibCommand(int id, const CLibCommandSubject& subject, ILibManualCommandHost& host);
