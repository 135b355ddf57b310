// CHelpSiteForm: the help site dialog without its window: the project types to choose from, the scope
// (every module or one), the root folder and the page sub-folder with the states of the buttons, the
// checks before a generation and the generation itself into the log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/wstring.h"

class CCatalogueTree;
class CEditLogBuffer;
class CLoadedLibraryInfo;

// What the dialog asks of the IDE.
class IHelpSiteHost {
public:
    virtual void ShowErrorBox(const WCHAR* text) = 0;
    // Shows the folder in the desktop's file manager.
    virtual bool ShowFolder(const WCHAR* path) = 0;

protected:
    ~IHelpSiteHost() = default;
};

class CHelpSiteForm {
public:
    // What the generate button leads to.
    enum Result { kGenerated, kFailed, kNothing, kFocusRoot, kFocusSubFolder };

    // libraries: the library manual's libraries in its order; library and moduleIndex: the library to
    // choose (null, or one not among them: the first, for every module) and its module (-1: every one).
    CHelpSiteForm(std::vector<const CLoadedLibraryInfo*> libraries, const CCatalogueTree& tree, IHelpSiteHost& host,
                  const WCHAR* templateFolder, const CLoadedLibraryInfo* library, std::int64_t moduleIndex);

    const std::vector<const CLoadedLibraryInfo*>& GetLibraries() const { return m_libraries; }
    // The chosen entry, -1 when the manual has no library.
    std::int64_t GetSelection() const { return m_selection; }
    std::int64_t GetModuleIndex() const { return m_moduleIndex; }
    // The caption of a library's project type.
    static const WCHAR* CaptionOf(const CLoadedLibraryInfo* library);
    // The scope: a fixed text for every module, or a fixed prefix and the module's name.
    std::u16string GetScopeText() const;

    // Choosing a project type: every module of it; a sub-folder name the form filled in itself follows
    // the new type's short name.
    void ChooseProjectType(std::int64_t index);
    void SetRootFolder(const WCHAR* text) { m_rootFolder.Assign(text); }
    void SetSubFolder(const WCHAR* text) { m_subFolder.Assign(text); }
    const CWString& GetRootFolder() const { return m_rootFolder; }
    const CWString& GetSubFolder() const { return m_subFolder; }

    // The button states: open needs a root folder; generate also a library and a valid sub-folder name.
    bool CanOpenFolder() const { return !m_rootFolder.IsEmpty(); }
    bool CanGenerate() const;
    void OpenFolder();
    // Checks the folders (a box for each refusal), creates the page folder, then opens the log and
    // generates into it; a refused run leaves the log of the last one as it was.
    Result Generate(const std::function<CEditLogBuffer*()>& openLog);
    Result Generate(CEditLogBuffer* log) {
        return Generate([log] { return log; });
    }

private:
    const CLoadedLibraryInfo* Library() const;
    void FillInShortName();

    std::vector<const CLoadedLibraryInfo*> m_libraries;
    const CCatalogueTree& m_tree;
    IHelpSiteHost& m_host;
    CWString m_templateFolder;
    std::int64_t m_selection = -1;
    std::int64_t m_moduleIndex = -1;
    CWString m_rootFolder;
    CWString m_subFolder;
    CWString m_lastShortName;
};
