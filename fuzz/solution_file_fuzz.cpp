// Fuzzing whole solution (.qsln) and project (.qprj) files through the solution loader. The first byte
// picks which file the rest is: a solution beside a fixed project file, or a project file that a fixed
// solution refers to twice. Project references may point at either file, so cycles come up. A load
// never writes a file, and every unloaded project says why it could not be read.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "plugin_api/platform_interfaces.h"

namespace {

constexpr WCHAR kFuzzType[] = u"fuzz.qproject.a.1";

// One project type whose plug-in folder lies in the private folder; nothing may be saved.
class FuzzSolutionHost : public ISolutionHost {
public:
    FuzzSolutionHost() : m_root(FromOsPath(PrivateFolder()) + u"\\") {
        m_record.libraryId = u"fuzz.library";
        m_record.projectTypeId = kFuzzType;
        m_record.documentKinds = u"q/tcq";
        m_entry.typeRecord = &m_record;
        std::filesystem::create_directories(PrivateFolder() + "/plugins/a/classlib");
    }
    const CProjectTypeEntry* FindProjectType(const WCHAR* id) const override {
        return id && std::u16string(id) == kFuzzType ? &m_entry : nullptr;
    }
    const WCHAR* GetInstallRoot() const override { return m_root.c_str(); }
    const WCHAR* GetUserRootPath() const override { return m_root.c_str(); }
    const WCHAR* GetPluginsFolder() const override { return m_plugins.c_str(); }
    bool GetTypePluginFolder(const CProjectTypeEntry&, CWString& out) const override {
        out.Assign((m_plugins + u"a\\").c_str());
        return true;
    }
    bool SaveTableFile(const CTextPropertyTable&, const WCHAR*) override {
        FuzzFinding("loading a solution wrote a file");
    }
    CQSolution* GetOpenSolution() override { return nullptr; }
    void MarkBookmarksModified() override {}
    void UpdatePluginToolbars() override {}
    CComDocList* GetDocList() override { return nullptr; }
    void BeginWait(const WCHAR*) override {}
    void EndWait() override {}
    void ShowMessageBox(int, const WCHAR*) override {}

private:
    std::u16string m_root;
    std::u16string m_plugins = m_root + u"plugins\\";
    CProjectTypeRecord m_record{};
    CProjectTypeEntry m_entry{};
};

void WriteText(const char* name, const std::string& text) {
    WritePrivateFile(PrivateFolder() + "/" + name, text.data(), text.size());
}

void CheckUnloaded(const CQFilter& filter) {
    for (std::int64_t i = 0; i < filter.GetChildCount(); ++i) {
        const CQFilter& child = *filter.GetChildAt(i);
        if (child.GetKind() == CQFilter::kKindProject) {
            const auto& project = static_cast<const CQProject&>(child);
            if (project.IsUnloaded() && (IsEmptyText(project.GetUnloadedReason()) || child.GetChildCount() != 0))
                FuzzFinding("an unloaded project without a reason or with content");
        }
        CheckUnloaded(child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSolutionHost host;
    SetSolutionHost(&host);
    if (size < 1) return 0;
    const bool asProject = data[0] & 1;
    if (asProject) {
        InputAsFile(data + 1, size - 1, "p.qprj");
        WriteText("s.qsln",
                  "doc_format_version = 1\nname = s\nroot_filter.name = root\n"
                  "root_filter.child_filter.num_child_filters = 2\n"
                  "root_filter.child_filter.filter1.type = project\n"
                  "root_filter.child_filter.filter1.project_file_name = p.qprj\n"
                  "root_filter.child_filter.filter2.type = project\n"
                  "root_filter.child_filter.filter2.project_file_name = p.qprj\n");
    } else {
        InputAsFile(data + 1, size - 1, "s.qsln");
        WriteText("p.qprj",
                  "doc_format_version = 1\nproject_identifier = \"fuzz.qproject.a.1\"\n"
                  "root_filter.name = p\nroot_filter.type = project\n");
    }
    CQSolution solution;
    CWString error;
    const CWString path(FromOsPath(PrivateFolder() + "/s.qsln").c_str());
    if (solution.LoadFromFile(path.GetText(), nullptr, &error)) CheckUnloaded(solution.Root());
    return 0;
}
