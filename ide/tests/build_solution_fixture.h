// A solution of projects of the test build plug-in's type, written for the build tests: each project
// in a folder of its name beside the solution file "s.qsln", with its dependencies and settings; the
// host with that plug-in loaded and a sink that keeps the output lines.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ide/shell/output_lines.h"
#include "ide/shell/quarr_dev_host.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"

struct BuildProjectFixture {
    std::string name;
    std::string dependsOn;
    std::map<std::string, std::string> settings;
};

// Writes the solution into folder/base (a relative folder ending with '/'); the projects are listed in
// reverse so that only their dependencies give the build order.
inline void WriteBuildSolution(const ScratchFolder& folder, const std::string& base,
                               const std::vector<BuildProjectFixture>& projects) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.OsFile(base));
    std::string sln =
        "doc_format_version = 1\nname = s\nroot_filter.name = root\n"
        "root_filter.child_filter.num_child_filters = " +
        std::to_string(projects.size()) + "\n";
    int number = 1;
    for (auto project = projects.rbegin(); project != projects.rend(); ++project, ++number) {
        const std::string key = "root_filter.child_filter.filter" + std::to_string(number) + ".";
        sln += key + "type = project\n" + key + "project_file_name = \"" + project->name + "\\\\" +
               project->name + ".qprj\"\n";
        if (!project->dependsOn.empty()) sln += key + "projects_dependent = \"" + project->dependsOn + "\"\n";
        std::string prj =
            "doc_format_version = 1\nproject_identifier = \"test.qproject.build.1\"\n"
            "root_filter.name = " +
            project->name + "\nroot_filter.type = project\n";
        for (const auto& [name, value] : project->settings)
            prj += "settings." + name + " = \"" + value + "\"\n";
        fs::create_directories(folder.OsFile(base + project->name));
        WriteOsFile(folder.OsFile(base + project->name + "/" + project->name + ".qprj"), prj);
    }
    WriteOsFile(folder.OsFile(base + "s.qsln"), sln);
}

inline std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Keeps every output line as "<channel>|<text>".
class CLineSink : public IOutputSink {
public:
    void AddOutputLine(int channel, int, const COutputLine& line) override {
        lines.push_back(std::to_string(channel) + "|" + Utf8(line.text.GetText()));
    }
    bool Has(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Gives the host an installation under folder/root with only the test build plug-in, and the sink.
inline void LoadBuildPluginInto(const ScratchFolder& folder, CQuarrDevHost& host, CLineSink& sink) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.OsFile("root/bin"));
    fs::create_directories(folder.OsFile("root/plugins"));
    fs::copy_file(QUARR_BUILD_PLUGIN, folder.OsFile("root/plugins/build_test.tcm_f_64"));
    host.Folders().Init(FromOsPath(folder.OsFile("root/bin").string()).c_str(),
                        FromOsPath(folder.OsFile("user").string()).c_str());
    fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
    host.SetOutputSink(&sink);
    CWString report;
    host.LoadPlugins(report);
}
