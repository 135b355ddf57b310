// A host for the tests on an installation tree in a scratch folder, with a sink that keeps every output
// line; Load() binds test plug-ins from QUARR_TEST_PLUGIN_DIR (alpha as the file "a.b.tcm_f_64", and
// beta) and, when asked, the pinyin plug-in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"

namespace host_tree {

namespace fs = std::filesystem;

inline std::string Utf8(const WCHAR* text) {
    const std::u16string wide(text);
    return Utf16ToUtf8(wide.data(), wide.size());
}

inline std::u16string Number(int i) {
    const std::string digits = std::to_string(i);
    return std::u16string(digits.begin(), digits.end());
}

inline CWString Stored(const fs::path& path) { return CWString(FromOsPath(path.string()).c_str()); }

struct CWrittenLine {
    int channel;
    int kind;
    std::string text;
    std::int64_t value;
    std::uint64_t flags;
};

class CRecordingSink : public IOutputSink {
public:
    void AddOutputLine(int channel, int kind, const COutputLine& line) override {
        lines.push_back({channel, kind, Utf8(line.text.GetText()), line.value, line.flags});
    }
    void Beep() override { ++beeps; }
    std::vector<CWrittenLine> lines;
    int beeps = 0;
};

class HostTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        host.Folders().Init(Stored(folder.OsFile("root/bin")).GetText(),
                            Stored(folder.OsFile("user")).GetText());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        host.SetOutputSink(&sink);
    }
    void TearDown() override {
        GetGlobalSetting().maxNumStatLines = 5000;
        GetGlobalSetting().inputMethod.Free();
        GetGlobalSetting().sampleCacheKeepMinutes = 8;
    }

    void Load(bool withPinyin) {
        const fs::path plugins(QUARR_TEST_PLUGIN_DIR);
        fs::copy_file(plugins / "good_alpha.tcm_f_64", folder.OsFile("root/plugins/a.b.tcm_f_64"));
        fs::copy_file(plugins / "server_beta.tcm_f_64", folder.OsFile("root/plugins/server_beta.tcm_f_64"));
        if (withPinyin) fs::copy_file(QUARR_PINYIN_PLUGIN, folder.OsFile("root/plugins/qim_cn_py.tcm_f_64"));
        for (const std::string& name : extraCopies)
            fs::copy_file(plugins / "good_alpha.tcm_f_64",
                          folder.OsFile("root/plugins/" + name + ".tcm_f_64"));
        CWString report;
        host.LoadPlugins(report);
        sink.lines.clear();
    }

    // Further copies of alpha to load, by file name without the suffix.
    std::vector<std::string> extraCopies;
    ScratchFolder folder;
    CRecordingSink sink;  // outlives the host, whose libraries report their unloading
    CQuarrDevHost host;
};

}  // namespace host_tree
