// The help site dialog's states, checks and generation.
#include "ide/docs/help_site/help_site_form.h"

#include "base/folder_files.h"
#include "ide/docs/doc_links.h"
#include "ide/docs/help_site/help_site_generator.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/platform_interfaces.h"

// Holds the dialog's choices and turns them into a generation run. The constructor and
// ChooseProjectType set the library, the module and the proposed sub-folder name, the setters take
// the typed folders, and the button states are worked out from these on request. Generate checks
// the values again in a fixed order, makes the page folder, and only then opens the log and hands
// over to CHelpSiteGenerator. The library pointers are borrowed, so the libraries must outlive the
// form.
CHelpSiteForm::CHelpSiteForm(std::vector<const CLoadedLibraryInfo*> libraries, const CCatalogueTree& tree,
                             IHelpSiteHost& host, const WCHAR* templateFolder, const CLoadedLibraryInfo* library,
                             std::int64_t moduleIndex)
    : m_libraries(std::move(libraries)), m_tree(tree), m_host(host), m_templateFolder(templateFolder) {
    for (std::size_t i = 0; i < m_libraries.size(); ++i)
        if (library && m_libraries[i] == library) m_selection = std::int64_t(i);
    if (m_selection >= 0) {
        // The module index is taken only with a matching library; otherwise it stays -1, as it
        // counts within that library's modules.
        m_moduleIndex = moduleIndex;
    } else if (!m_libraries.empty()) {
        m_selection = 0;
    }
    FillInShortName();
}

const CLoadedLibraryInfo* CHelpSiteForm::Library() const {
    return m_selection >= 0 ? m_libraries[std::size_t(m_selection)] : nullptr;
}

const WCHAR* CHelpSiteForm::CaptionOf(const CLoadedLibraryInfo* library) {
    const CProjectTypeRecord* type = library && library->instance ? library->instance->GetProjectType() : nullptr;
    return type && type->caption ? type->caption : kEmptyText;
}

std::u16string CHelpSiteForm::GetScopeText() const {
    const CLoadedLibraryInfo* library = Library();
    if (!library || m_moduleIndex < 0 || m_moduleIndex >= library->modules.GetCount())
        return GetIdeMessageText(kMsgSiteScopeAll);
    return std::u16string(GetIdeMessageText(kMsgSiteScopeModule)) +
           library->modules.GetAt(m_moduleIndex)->name.GetText();
}

// Both fields get the same text; ChooseProjectType later reads that equality as a name not edited
// by hand.
void CHelpSiteForm::FillInShortName() {
    const CLoadedLibraryInfo* library = Library();
    const CProjectTypeRecord* type = library && library->instance ? library->instance->GetProjectType() : nullptr;
    m_lastShortName.Assign(type && type->shortName ? type->shortName : u"");
    m_subFolder.Assign(m_lastShortName.GetText());
}

void CHelpSiteForm::ChooseProjectType(std::int64_t index) {
    if (index < 0 || index >= std::int64_t(m_libraries.size())) return;
    m_moduleIndex = -1;
    // Compared before FillInShortName replaces the old type's name: with both texts at "abc" the
    // sub-folder follows the new type, with "abc2" typed it stays.
    const bool followShortName = std::u16string_view(m_subFolder.GetText()) == m_lastShortName.GetText();
    m_selection = index;
    if (followShortName) FillInShortName();
}

bool CHelpSiteForm::CanGenerate() const {
    return !m_rootFolder.IsEmpty() && Library() && IsValidHelpSiteSubFolder(m_subFolder.GetText());
}

void CHelpSiteForm::OpenFolder() {
    if (CanOpenFolder()) m_host.ShowFolder(m_rootFolder.GetText());
}

CHelpSiteForm::Result CHelpSiteForm::Generate(const std::function<CEditLogBuffer*()>& openLog) {
    const CLoadedLibraryInfo* library = Library();
    if (!library) return kNothing;
    CWString root(m_rootFolder.GetText());
    root.Trim();
    CWString text;
    if (root.IsEmpty()) {
        m_host.ShowErrorBox(FormatIdeMessage(text, kMsgSiteNoRoot));
        return kFocusRoot;
    }
    // A root that does not exist yet passes, and so does an empty folder; a file or a filled
    // folder is refused. The check must come before CreateFolderTree, which puts the sub-folder
    // into the root.
    if (PathExists(root.GetText()) && !(IsExistingFolder(root.GetText()) && IsEmptyFolder(root.GetText()))) {
        m_host.ShowErrorBox(FormatIdeMessage(text, kMsgSiteRootNotEmpty, root.GetText()));
        return kFocusRoot;
    }
    EnsureTrailingBackslash(root);
    if (!IsValidHelpSiteSubFolder(m_subFolder.GetText())) {
        m_host.ShowErrorBox(FormatIdeMessage(text, kMsgSiteBadSubFolder, m_subFolder.GetText()));
        return kFocusSubFolder;
    }
    CWString output(root.GetText());
    output.Append(m_subFolder.GetText());
    output.AppendBackslash();
    if (!CreateFolderTree(output.GetText())) {
        m_host.ShowErrorBox(FormatIdeMessage(text, kMsgSiteFolderNotMade, output.GetText()));
        return kFocusRoot;
    }
    CHelpSiteGenerator generator(*library, m_moduleIndex, m_tree);
    return generator.Run(m_templateFolder.GetText(), root.GetText(), m_subFolder.GetText(), openLog()) ? kGenerated
                                                                                                 : kFailed;
}
