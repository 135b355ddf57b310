// The Windows plug-in's component object in the hands of a plug-in owner: the folder it keeps, the
// unload block while a build body runs on its worker, unloading twice, its idle debugger and the
// interfaces it answers by identifier.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "plugin_api/com_query.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/fake_plugin_peers.h"

namespace {

// The owner is declared before the plug-in and so outlives it, as the plug-in keeps a pointer to
// it.
class WinPluginHostLifecycle : public ::testing::Test {
protected:
    // Puts a body on the compile thread that runs until told to stop, and returns only once it has
    // begun. Tests can then count on a running build without any delay.
    void StartBuildBody() {
        // Reset before the start, or the wait below could end at once on the value of an earlier
        // run.
        started = false;
        ASSERT_TRUE(plugin.GetCompileThread().Start(&RunUntilStopped, &started));
        while (!started) std::this_thread::yield();
    }

    CFakePluginOwner owner;
    CPWComLibPlugin plugin;
    // Atomic because the worker sets it while the test thread polls it.
    std::atomic<bool> started{false};
};

}  // namespace

TEST_F(WinPluginHostLifecycle, AttachHostKeepsTheFolderEvenEmpty) {
    const struct {
        const char16_t* given;
        const char16_t* kept;
    } cases[] = {{u"\\opt\\quarr\\plugins\\qprj_win\\", u"\\opt\\quarr\\plugins\\qprj_win\\"},
                 {u"", u""},
                 {nullptr, u""}};
    for (const auto& c : cases) {
        // One plug-in is attached three times, so each call must replace the folder kept before;
        // null is kept as empty text.
        EXPECT_EQ(plugin.AttachHost(c.given, &owner), 1);
        EXPECT_EQ(std::u16string(plugin.GetPluginFolder()), c.kept);
    }
    EXPECT_EQ(plugin.GetOwner(), &owner);
    EXPECT_FALSE(plugin.ArePluginsLoaded());
}

TEST_F(WinPluginHostLifecycle, ARunningBuildBlocksUnloadingUntilItEnds) {
    plugin.AttachHost(u"", &owner);
    auto* unload = QueryComInterface<IComLibLoadAndUnLoad>(static_cast<CComObject*>(&plugin));
    auto* compiler = QueryComInterface<IComWinProjectCompiler>(static_cast<CComObject*>(&plugin));
    ASSERT_NE(unload, nullptr);
    ASSERT_NE(compiler, nullptr);
    EXPECT_EQ(std::u16string(unload->GetUnloadBlockReason()), u"");
    // With no build running there is nothing to stop, and a null project is refused; both answer
    // 0.
    EXPECT_EQ(compiler->StopCompile(), 0);
    EXPECT_EQ(compiler->Compile(nullptr), 0);

    StartBuildBody();
    EXPECT_EQ(compiler->IsCompiling(), 1);
    EXPECT_EQ(std::u16string(unload->GetUnloadBlockReason()), u"正在编译项目,不能退出系统,请先停止项目编译.");
    EXPECT_EQ(compiler->StopCompile(), 1);  // asks without waiting
    while (compiler->IsCompiling()) std::this_thread::yield();
    EXPECT_EQ(std::u16string(unload->GetUnloadBlockReason()), u"");
}

TEST_F(WinPluginHostLifecycle, PrepareUnloadStopsTheBuildAndIsHarmlessTwice) {
    plugin.AttachHost(u"", &owner);
    StartBuildBody();
    plugin.PrepareUnload();
    // Checked at once, without the polling that follows StopCompile above: PrepareUnload returns
    // only after the build has ended.
    EXPECT_FALSE(plugin.IsCompiling());
    EXPECT_EQ(plugin.GetEditor(), nullptr);
    EXPECT_EQ(plugin.GetPinyinHelper(), nullptr);
    // The second call finds no build and no editor left and must cope with both.
    plugin.PrepareUnload();
    EXPECT_FALSE(plugin.IsCompiling());
    EXPECT_EQ(std::u16string(plugin.GetUnloadBlockReason()), u"");
}

TEST_F(WinPluginHostLifecycle, TheDebuggerStaysIdle) {
    auto* debugger = QueryComInterface<IComWinProjectDebugger>(static_cast<CComObject*>(&plugin));
    ASSERT_NE(debugger, nullptr);
    EXPECT_EQ(debugger->StartDebug(nullptr, 0, 0), 0);
    EXPECT_EQ(debugger->GetDebugState(), kDebugIdle);
    EXPECT_EQ(debugger->IsStoppedAtBreak(), 0);
    EXPECT_EQ(debugger->GetDebugCallBack(), nullptr);
    auto* info = QueryComInterface<IComLibInfo>(static_cast<CComObject*>(&plugin));
    // Zeroed, with the capacity passed along; a result of 0 says that no entry was filled in.
    CDockWindowDesc descriptors[kDockWindowCapacity] = {};
    EXPECT_EQ(info->CreateDockWindows(nullptr, nullptr, nullptr, descriptors, kDockWindowCapacity), 0);
}
