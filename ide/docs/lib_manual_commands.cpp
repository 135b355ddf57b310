// The library manual's command table, its enable rules and menu texts, and running a command.
#include "ide/docs/lib_manual_commands.h"

#include "ide/docs/lib_manual_search.h"
#include "ide/docs/library_catalogue.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/platform_interfaces.h"

namespace {

// A null name becomes empty quotes. Before 建立, name Abc and after 模块的HTML文档 give 建立"Abc"模块的HTML文档.
std::u16string Quoted(const WCHAR* before, const WCHAR* name, const WCHAR* after) {
    return std::u16string(before) + u"\"" + (name ? name : u"") + u"\"" + after;
}

// Null when the library has no instance or no project type; Quoted then shows empty quotes.
const WCHAR* CaptionOf(const CLoadedLibraryInfo& library) {
    const CProjectTypeRecord* type = library.instance ? library.instance->GetProjectType() : nullptr;
    return type ? type->caption : nullptr;
}

// An outline item's commands need the library's entry of its document.
bool HasEntry(const CLibCommandSubject& subject) {
    return subject.kind == CLibCommandSubject::kOutline && subject.entry;
}

}  // namespace

// The pane binds its menu handlers and builds its menu from these rows, so a command without a row
// here has neither text nor handler.
const std::vector<CLibCommandRow>& GetLibCommandRows() {
    static const std::vector<CLibCommandRow> rows{
        {kCmdLibMakeHtmlDoc, u"建立HTML格式文档(&B)"},       {kCmdLibOpenSource, u"打开所处源文件(&O)"},
        {kCmdLibOpenFolder, u"打开源文件所处文件夹(&F)"},    {kCmdLibModuleHelp, u"打开所处模块帮助页(&M)"},
        {kCmdLibAddModule, u"将所处模块加入活动项目(&A)"}, {kCmdLibRelatedSamples, u"搜寻相关例程(&S)"},
        {kCmdLibHelpManual, u"查看帮助手册(&H)"}};
    return rows;
}

// Sorts the item into a kind by its handle first and then by its value. The pointers in the result
// belong to the catalogue and must not be kept across a rebuild of it.
CLibCommandSubject DescribeTreeItem(const CLibManualCatalogue& catalogue, CCatalogueTree::Handle item,
                                    CQFilter* project, const WCHAR* projectName) {
    CLibCommandSubject subject;
    subject.project = project;
    subject.projectName = project ? projectName : nullptr;
    subject.library = item ? catalogue.LibraryOfTreeItem(item) : nullptr;
    // The kind stays kNone but the project is already filled in; the help manual command works
    // even so.
    if (!subject.library) return subject;
    const std::int64_t value = catalogue.Tree().Get(item).value;
    // The library's own item is recognised by its handle, before its value is looked at, so that
    // value is not taken for a module or an outline item.
    if (item == subject.library->treeItem) {
        subject.kind = CLibCommandSubject::kProjectType;
    } else if (IsModuleItemValue(value)) {
        subject.kind = CLibCommandSubject::kModule;
        // Module values are one above the index: value 5 is module 4.
        subject.moduleIndex = value - 1;
    } else if ((subject.item = OutlineItemOfValue(value))) {
        subject.kind = CLibCommandSubject::kOutline;
        // Without an entry the outline item keeps its kind, but the commands that need the
        // document are disabled through HasEntry.
        subject.entry = subject.library->FindDocOfItem(subject.item);
        if (subject.entry) subject.library->FindModuleOfFile(subject.entry->GetPath(), &subject.moduleIndex);
    } else {
        subject.kind = CLibCommandSubject::kFolder;
    }
    return subject;
}

// Computes text and state from the subject alone, without side effects, so the menu and
// RunLibCommand apply the same rules. An unknown id gives a disabled state with empty text.
CLibCommandState GetLibCommandState(int id, const CLibCommandSubject& subject) {
    CLibCommandState state;
    for (const CLibCommandRow& row : GetLibCommandRows())
        if (row.id == id) state.text = row.menuText;
    const CLoadedLibraryInfo* library = subject.library;
    const bool isModule = subject.kind == CLibCommandSubject::kModule;
    // An outline item counts as inside a module once its document was matched to one; index -1
    // means it was not.
    const bool inModule = HasEntry(subject) && subject.moduleIndex >= 0;
    // The index is checked first because a project type item keeps -1, which is no position in the
    // module list.
    const WCHAR* moduleName =
        library && subject.moduleIndex >= 0 ? library->modules.GetAt(subject.moduleIndex)->name.GetText() : nullptr;
    switch (id) {
        case kCmdLibHelpManual:
            state.enabled = true;
            break;
        case kCmdLibMakeHtmlDoc:
            if (subject.kind == CLibCommandSubject::kProjectType)
                state.text = Quoted(u"建立", CaptionOf(*library), u"所有模块的HTML文档");
            else if (isModule)
                state.text = Quoted(u"建立", moduleName, u"模块的HTML文档");
            state.enabled =
                subject.canMakeHtmlHelpDoc && (subject.kind == CLibCommandSubject::kProjectType || isModule);
            break;
        case kCmdLibOpenSource:
            state.enabled = HasEntry(subject);
            break;
        case kCmdLibOpenFolder:
            state.enabled = isModule || HasEntry(subject);
            break;
        case kCmdLibModuleHelp:
            state.enabled = inModule;
            break;
        case kCmdLibAddModule:
            // Without a project the table's text stays and the command remains disabled.
            if (!subject.project) break;
            if (isModule) state.text = Quoted(u"将此模块加入项目", subject.projectName, u"(&A)");
            if (HasEntry(subject)) state.text = Quoted(u"将所处模块加入项目", subject.projectName, u"(&A)");
            state.enabled = isModule || inModule;
            break;
        case kCmdLibRelatedSamples:
            // The search needs just the item's name, so the document's entry is not required here.
            state.enabled = subject.kind == CLibCommandSubject::kOutline;
            break;
        default:
            break;
    }
    return state;
}

// The enabled check also guards the switch: an enabled command has the library, item, entry or
// module index that its case uses without testing. Loosening a rule in GetLibCommandState
// therefore needs a look at the matching case here.
bool RunLibCommand(int id, const CLibCommandSubject& subject, ILibManualCommandHost& host) {
    if (!GetLibCommandState(id, subject).enabled) return false;
    const CLoadedLibraryInfo* library = subject.library;
    switch (id) {
        case kCmdLibHelpManual:
            host.OpenHelpManual();
            break;
        case kCmdLibMakeHtmlDoc:
            host.MakeHtmlHelpDoc(*library, subject.kind == CLibCommandSubject::kModule ? subject.moduleIndex : -1);
            break;
        case kCmdLibOpenSource:
            // A failed opening is reported to the user, yet the command counts as run and the
            // result is true.
            if (!host.OpenSourceAt(subject.project, subject.entry->GetPath(), subject.item->m_elementId))
                host.ShowErrorText(GetIdeMessageText(kMsgHelpSourceNotOpened));
            break;
        case kCmdLibOpenFolder:
            host.ShowFileInExplorer(subject.kind == CLibCommandSubject::kModule
                                        ? library->modules.GetAt(subject.moduleIndex)->filePath.GetText()
                                        : subject.entry->GetPath());
            break;
        case kCmdLibModuleHelp:
            // The index is turned back into a tree value: module 2 is asked for as
            // kFirstModuleValue + 2, with document key 0.
            host.ShowElementHelp(nullptr, library, 0, std::int64_t(kFirstModuleValue) + subject.moduleIndex, true);
            break;
        case kCmdLibAddModule:
            host.AddModuleToProject(*library, subject.moduleIndex, subject.project);
            break;
        case kCmdLibRelatedSamples:
            host.SearchRelatedSamples(*library, subject.item->m_name);
            break;
        default:
            return false;
    }
    return true;
}
