// CIdeCompileInfoObject: the build request the IDE prepares for one project build and hands to the
// project's platform compiler. The request part (ProjectCompileRequest) points into the stores kept
// here, which stay unchanged until the last reference goes; the compilers read it on their worker
// threads, the IDE's FindModulesOfFile reads the module lists under the compile lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/string_sort_array.h"
#include "base/text_property_table.h"
#include "base/wstring.h"
#include "ide/solution/q_project.h"
#include "model/compile/project_build_request.h"
#include "plugin_api/build_folders.h"

class CAppMessages;
class CQuarrDevHost;
class IComProjectCompilerBase;
struct CProjectTypeRecord;

// The configuration folder names, by configuration (0 debug, 1 release).
inline constexpr const WCHAR* kConfigurationFolderNames[] = {u"debug", u"release"};

// The build flags of one request.
class CSourceFileInfoList;

struct CBuildFlags {
    int configuration = 1;
    bool rebuild = false;
    bool quiet = false;
    bool debugRun = false;
    bool fullBuild = true;
    // The list that an analysis-only build fills with a record per compiled document (request word 1);
    // null for every other build.
    CSourceFileInfoList* sourceInfoList = nullptr;
};

// The project file's name without folder, cut at its first "." (empty when the name starts with it).
CWString GetProjectBaseName(const WCHAR* projectFile);

class CIdeCompileInfoObject final : public CProjectCompileInfoObject {
public:
    CIdeCompileInfoObject() = default;
    ~CIdeCompileInfoObject() override;

    // Fills the request for the project; false at the first failure, which is reported on the build
    // channel unless the build is quiet.
    bool Prepare(CQuarrDevHost& host, CAppMessages& messages, IComProjectCompilerBase* compiler,
                 CQProject& project, const CBuildFlags& flags);

    // The names of the class-library modules whose file lists hold the path (without regard to case).
    void CollectModulesOfFile(const WCHAR* path, std::vector<CWString>& names) const;
    const WCHAR* GetProjectName() const { return m_projectName.GetText(); }
    const WCHAR* GetFolder(int index) const { return m_folders[index].GetText(); }
    const CProjectTypeRecord* GetTypeRecord() const { return m_typeRecord; }
    // For tests and the compilers' own fakes: module file lists as CollectNonBasicModules makes them.
    CNamedTextListArray& ModuleLists() { return m_moduleLists; }

private:
    struct Document {
        CWString path;
        CQFilter* moduleFolder = nullptr;
        CCommonRefBase* snapshot = nullptr;
    };

    bool FillFolders(CQuarrDevHost& host, CAppMessages& messages, IComProjectCompilerBase* compiler,
                     CQProject& project, const CBuildFlags& flags);
    // The titles of the request's documents (sorted without case) and the path owning each.
    struct DocumentTitles {
        CIUniqueStringArray names;
        std::vector<const WCHAR*> owners;
    };

    bool CollectDocuments(CQuarrDevHost& host, CAppMessages& messages, CQProject& project, bool quiet);
    bool AddDocument(CAppMessages& messages, const CQProject& project, bool quiet, DocumentTitles& titles,
                     const WCHAR* path, CQFilter* moduleFolder);
    void FillRecord(CQuarrDevHost& host, const CQProject& project, const CBuildFlags& flags);

    CWString m_projectName;
    CWString m_baseName;
    CUniqueTextPropertyTable m_settings;
    CUniqueTextPropertyTable m_secondTable;  // made with the request, left empty
    std::vector<Document> m_documents;       // sorted by path without regard to case
    std::vector<const WCHAR*> m_pathPointers;
    std::vector<void*> m_modulePointers;
    std::vector<BuildDocumentHolder> m_snapshotHolders;
    CWString m_folders[kBuildFolderCount];
    const WCHAR* m_folderPointers[kBuildFolderCount] = {};
    BuildRequestProject m_project;
    const CProjectTypeRecord* m_typeRecord = nullptr;
    CNamedTextListArray m_moduleLists;
};
