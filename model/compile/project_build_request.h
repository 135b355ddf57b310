// The build request the IDE hands a platform compiler for one project build, and the compiler's own copy
// of it taken when the build starts.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/ptr_array.h"
#include "base/text_array.h"
#include "base/text_property_table.h"
#include "base/wstring.h"

// The type identifier of the editor's data record of a project.
inline constexpr WCHAR kProjectEditorDataTypeId[] = u"tovik.qproject.ne.data.1";
inline constexpr int kBuildPathTextCount = 11;

// The eleven folders of a build request by index: the program, every platform plug-in and the front end
// read the request's folder texts through these names. Each folder text ends with a backslash.
enum BuildFolderIndex : int {
    kBuildFolderProgram = 0,              // the IDE's program folder
    kBuildFolderSolution = 1,             // the folder of the solution file
    kBuildFolderProject = 2,              // the folder of the project file
    kBuildFolderPlugins = 3,              // the IDE's plugins folder
    kBuildFolderPluginData = 4,           // the data folder of the plug-in that owns the project type
    kBuildFolderClassLibraryData = 5,     // per-user "_int\<library>\data\"
    kBuildFolderClassLibraryProject = 6,  // per-user "_int\<library>\project\<configuration>\"
    kBuildFolderCompiler = 7,             // intermediate "compiler\"
    kBuildFolderDebugger = 8,             // intermediate "debuger\"
    kBuildFolderProjectOutput = 9,        // intermediate "project\"
    kBuildFolderLinker = 10,              // intermediate "linker\"
    kBuildFolderCount = 11
};
static_assert(kBuildFolderCount == kBuildPathTextCount);

// The data record the editor keeps with a project: its type identifier and its object, whose first two
// 64-bit words the platform compilers take.
struct ProjectEditorDataRecord {
    const WCHAR* typeId = nullptr;
    const std::uint64_t* object = nullptr;
};

// The project as a build request shows it.
struct BuildRequestProject {
    std::uint64_t word = 0;
    ProjectEditorDataRecord editorData;
};

// One entry of the request's third document list: its first field is the document's object.
struct BuildDocumentHolder {
    CCommonRefBase* document = nullptr;
};

// The request part of the IDE's build request. The IDE owns everything it points to for the life of the
// request; the three document lists hold documentCount entries each (null when the count is 0).
struct ProjectCompileRequest {
    std::uint64_t requestWord = 0;
    const BuildRequestProject* project = nullptr;
    std::int64_t documentCount = 0;
    const WCHAR* const* documentPaths = nullptr;  // entries may be null or empty
    void* const* documents = nullptr;
    const BuildDocumentHolder* documentHolders = nullptr;
    std::int32_t firstCount = 0;
    const CTextPropertyTable* settings = nullptr;  // the project's properties
    std::int32_t secondCount = 0;
    std::uint64_t thirdWord = 0;
    const WCHAR* texts[2] = {};
    std::uint64_t words[4] = {};
    std::int64_t finalCount = 0;
    const WCHAR* const* pathTexts = nullptr;  // kBuildPathTextCount texts, or null
    std::uint64_t lastWord = 0;
};

// The reference-counted build request of one project build; platform compilers receive its request part.
class CProjectCompileInfoObject : public CCommonRefBase {
public:
    ProjectCompileRequest request;
};

// A platform compiler's copy of the build request; its fields are read by the compiler directly.
class CProjectBuildRequest {
public:
    CProjectBuildRequest() { Reset(); }
    ~CProjectBuildRequest() { Reset(); }
    CProjectBuildRequest(const CProjectBuildRequest&) = delete;
    CProjectBuildRequest& operator=(const CProjectBuildRequest&) = delete;

    // Empties every list, text and the settings (releasing the document objects); the words and counts
    // become 0 except firstCount and finalCount, which become 1.
    void Reset();
    // Reset, then a copy of the request: texts copied, document objects each gaining one reference.
    void FillFrom(const ProjectCompileRequest& request);

    std::uint64_t requestWord;
    std::uint64_t editorData[2];  // the editor data object's two words, in swapped order
    std::uint64_t projectWord;
    const BuildRequestProject* project;
    CMTextArray documentPaths;  // null items for empty paths
    CMPtrArray documents;
    CMPtrArray documentObjects;  // CCommonRefBase*, one reference each; null where the request has none
    std::int32_t firstCount;
    CUniqueTextPropertyTable settings;
    std::int32_t secondCount;
    std::uint64_t thirdWord;
    CWString texts[2];
    std::uint64_t words[4];
    std::int64_t finalCount;
    CWString pathTexts[kBuildPathTextCount];
    std::uint64_t lastWord;

private:
    void ReleaseDocumentObjects();
    void CopyProject(const BuildRequestProject* source);
};
