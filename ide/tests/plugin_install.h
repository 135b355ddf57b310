// An installation made for a platform plug-in's host tests: the program's folder, a plugins folder with
// the plug-in (and, unless left out, the pinyin plug-in), option files placed in the per-user plugins
// folder before loading, and the host that loads them; with the small text helpers those tests share.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ide/shell/output_lines.h"
#include "ide/shell/quarr_dev_host.h"
#include "model/com_object.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

inline std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text ? text : u"");
    return Utf16ToUtf8(wide.data(), wide.size());
}

inline CWString Stored(const std::filesystem::path& path) {
    return CWString(FromOsPath(path.string()).c_str());
}

inline std::string ReadWholeTextFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CPluginInstall {
public:
    class CLineSink : public IOutputSink {
    public:
        void AddOutputLine(int, int, const COutputLine& line) override {
            lines.push_back(Utf8(line.text.GetText()));
        }
        std::vector<std::string> lines;
    };

    ~CPluginInstall() { host.UnloadPlugins(); }

    // Copies the plug-in file (and its data folder beside it, when the build tree has one) and loads;
    // the load report.
    std::string Install(const std::filesystem::path& plugin, bool withPinyin) {
        namespace fs = std::filesystem;
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        fs::copy_file(plugin, folder.OsFile("root/plugins") / plugin.filename());
        const fs::path data = plugin.parent_path() / plugin.stem();
        if (fs::is_directory(data))
            fs::copy(data, folder.OsFile("root/plugins") / plugin.stem(), fs::copy_options::recursive);
        if (withPinyin) fs::copy_file(QUARR_PINYIN_PLUGIN, folder.OsFile("root/plugins/qim_cn_py.tcm_f_64"));
        host.Folders().Init(Stored(folder.OsFile("root/bin")).GetText(),
                            Stored(folder.OsFile("user")).GetText());
        fs::create_directories(UserPlugins());
        for (const auto& [name, text] : optionFiles) std::ofstream(UserPlugins() / name) << text;
        host.SetOutputSink(&sink);
        CWString report;
        host.LoadPlugins(report);
        return Utf8(report.GetText());
    }
    std::filesystem::path UserPlugins() const { return ToOsPath(host.Folders().userPluginsFolder.GetText()); }

    ScratchFolder folder;
    CLineSink sink;
    CQuarrDevHost host;
    std::vector<std::pair<std::string, std::string>> optionFiles;
};
