// The server sample built by the real program on the console, then run under the server plug-in's
// debugger as the host binds it, without a display: its greeting and its exit code reach the debug pane.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ide/shell/output_lines.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/tests/server_sample_fixture.h"
#include "plugin_api/com_query.h"
#include "plugin_api/platform_interfaces.h"
#include "port/os_path.h"

namespace fs = std::filesystem;

namespace {

// The lines of the debug pane.
class CDebugPaneLines : public IOutputSink {
public:
    void AddOutputLine(int channel, int kind, const COutputLine& line) override {
        if (channel != kChannelDebug) return;
        const std::u16string text(line.text.GetText());
        lines.push_back(std::to_string(kind) + "|" + Utf16ToUtf8(text.data(), text.size()));
    }
    std::vector<std::string> lines;
};

class ServerDebuggerEndToEnd : public ServerSampleFixture {
protected:
    // A host whose plugins folder holds the server plug-in and the pinyin one it needs.
    IComServerProjectDebugger* LoadServerPlugin() {
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        fs::copy_file(QUARR_SERVER_PLUGIN, folder.OsFile("root/plugins/qprj_server.tcm_f_64"));
        fs::copy_file(QUARR_PINYIN_PLUGIN, folder.OsFile("root/plugins/qim_cn_py.tcm_f_64"));
        host.Folders().Init(FromOsPath(folder.OsFile("root/bin").string()).c_str(),
                            FromOsPath(folder.OsFile("user").string()).c_str());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        host.SetOutputSink(&pane);
        CWString report;
        host.LoadPlugins(report);
        return QueryComInterface<IComServerProjectDebugger>(host.FindPluginById(u"tovik.plugin.pc.server.1"));
    }
    void TearDown() override { host.UnloadPlugins(); }

    CDebugPaneLines pane;
    CQuarrDevHost host;
};

}  // namespace

TEST_F(ServerDebuggerEndToEnd, TheHelloSampleShowsItsGreetingAndExitCodeOnTheDebugPane) {
    ASSERT_EQ(Run({"@compile", (Sample() / "samples.qsln").string()}), 0u) << out << err;
    IComServerProjectDebugger* debugger = LoadServerPlugin();
    ASSERT_NE(debugger, nullptr);
    CCompileStateInfo record;
    const std::u16string program = FromOsPath((Hello() / "bin/hello").string());
    std::copy(program.begin(), program.end(), record.resultFile);
    ASSERT_EQ(debugger->StartDebug(nullptr, reinterpret_cast<INT_PTR>(&record), 0), 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (debugger->GetDebugState() != 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(debugger->GetDebugState(), 2) << "the run has ended";
    host.FlushDebugOutput();
    // The sample's startup method returns 7.
    EXPECT_EQ(pane.lines, (std::vector<std::string>{"1|正在启动被调试程序", "1|你好, Quarr",
                                                    "1|被调试程序已经退出,退出码为0x7."}));
    EXPECT_EQ(debugger->StopDebug(), 1);
    EXPECT_EQ(debugger->GetDebugState(), 0);
}
