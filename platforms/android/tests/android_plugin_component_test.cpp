// The Android plug-in's component object in the hands of a plug-in owner: what it keeps from the host,
// what it registers with the editor after all libraries are loaded, the design helpers it collects, its
// mark pictures, the unload block while a build runs, its unloading and its idle debugger.
#include <gtest/gtest.h>
#include <wx/imaglist.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "platforms/android/pa_com_lib_plugin.h"
#include "plugin_api/com_query.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/fake_plugin_peers.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"

namespace {

// Another library offering one helper of its own.
class CHelperLibrary : public CComObject, public CBuiltInControlHelper {
public:
    // The id is a static constant, so it outlives the helper that is constructed from it.
    CHelperLibrary() : CBuiltInControlHelper(kId) {}
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        // Answering for the helper interface is what lets the plug-in recognise this library among
        // those the owner lists.
        return AnswerComInterfaces<IComWinControlHelper>(this, id);
    }
    static constexpr CWinControlHelperId kId{u"vendor.Chart.1", 0, nullptr};
};

class AndroidPluginHostLifecycle : public ::testing::Test {
protected:
    void Attach() {
        owner.installRoot = u"\\opt\\quarr\\";
        owner.instanceNumber = 2;
        // The list holds the plug-in itself too, as a real owner's would, so collecting helpers
        // from it must not add the built-in ones a second time.
        owner.libraries = {&plugin, &editor, &pinyin, &helperLibrary};
        ASSERT_EQ(plugin.AttachHost(folder.File("qprj_android/").c_str(), &owner), 1);
    }
    // Call this before OnPluginsLoaded, which asks the owner for these ids. Being in the list of
    // libraries is not enough to be found by id.
    void WithEditorAndPinyin() {
        owner.byId[u"tovik.plugin.ne.1"] = &editor;
        owner.byId[u"tovik.plugin.im.cn.pinyin.1"] = &pinyin;
    }
    // Returns once the build thread is really inside its body, so a test can then rely on a
    // running build without a race. The body goes on until it is told to stop.
    void StartBuildBody() {
        started = false;
        ASSERT_TRUE(plugin.GetCompileThread().Start(&RunUntilStopped, &started));
        while (!started) std::this_thread::yield();
    }

    ScratchFolder folder;
    CFakePluginOwner owner;
    CFakeEditor editor;
    CFakePinyin pinyin;
    CHelperLibrary helperLibrary;
    // Declared after the owner and the other libraries, so it is destroyed first and the objects
    // it points to are still there.
    CPAComLibPlugin plugin;
    // Set by the build thread and polled by the test thread, hence atomic.
    std::atomic<bool> started{false};
};

}  // namespace

TEST_F(AndroidPluginHostLifecycle, AttachHostKeepsTheFoldersAndTheDebugPorts) {
    Attach();
    EXPECT_EQ(std::u16string(plugin.GetIdeFolder()), u"\\opt\\quarr\\");
    EXPECT_EQ(std::u16string(plugin.GetPluginFolder()), folder.File("qprj_android/"));
    EXPECT_EQ(plugin.GetOwner(), &owner);
    // Each running instance has three ports of its own, counted from 11170: instance 2 gives 11170
    // + 2 * 3 = 11176, and instance 7 gives 11191.
    EXPECT_EQ(plugin.GetDebugPortBase(), 11176);
    const struct { int instance, base; } ports[] = {{0, 11170}, {1, 11173}, {7, 11191}};
    for (const auto& p : ports) {
        owner.instanceNumber = p.instance;
        // Attaching again replaces what the previous call stored, so the base follows the new
        // instance number.
        plugin.AttachHost(u"\\x\\", &owner);
        EXPECT_EQ(plugin.GetDebugPortBase(), p.base) << p.instance;
    }
    // A missing owner is accepted: the call still returns 1, the ports are those of instance 0 and
    // the IDE folder is empty.
    EXPECT_EQ(plugin.AttachHost(u"\\x\\", nullptr), 1);
    EXPECT_EQ(plugin.GetDebugPortBase(), 11170);
    EXPECT_EQ(std::u16string(plugin.GetIdeFolder()), u"");
    EXPECT_FALSE(plugin.ArePluginsLoaded());
}

TEST_F(AndroidPluginHostLifecycle, OnPluginsLoadedRegistersWithTheEditorAndCollectsHelpers) {
    Attach();
    WithEditorAndPinyin();
    plugin.OnPluginsLoaded();
    EXPECT_TRUE(plugin.ArePluginsLoaded());
    // The cast picks the interface part of the fake, so that pointers of the same type are
    // compared.
    EXPECT_EQ(plugin.GetEditor(), static_cast<IComNEPluginPublic*>(&editor));
    EXPECT_EQ(plugin.GetPinyinHelper(), static_cast<IComPYHelper*>(&pinyin));
    // The function rows (none yet), then the mark processor, then the tip getter.
    EXPECT_EQ(editor.tableCount, 1);
    EXPECT_TRUE(editor.rows.empty());
    ASSERT_EQ(editor.markProcessors.size(), 1u);
    EXPECT_EQ(std::u16string(editor.markProcessors[0]->GetPluginId()), u"tovik.plugin.mobile.android.1");
    EXPECT_EQ(std::u16string(editor.markProcessors[0]->GetProjectTypeId()),
              u"tovik.qproject.mobile.android.1");
    ASSERT_EQ(editor.tipGetters.size(), 1u);
    EXPECT_EQ(editor.tipGetters[0]->GetTipPriority(), 30000);
    EXPECT_EQ(std::u16string(editor.tipGetters[0]->GetPluginId()), u"tovik.plugin.mobile.android.1");
    // The idle debugger: no value tip, no mark drawn or found.
    CWString tip(u"old");
    // The tip holds old text beforehand, which proves that the getter empties it and does not just
    // leave it alone.
    editor.tipGetters[0]->GetExpressionTip(u"计数", tip);
    EXPECT_EQ(std::u16string(tip.GetText()), u"");
    EXPECT_EQ(editor.markProcessors[0]->GetElementMarkId(nullptr, 0, 0, nullptr), 0u);

    // The built-in helpers first, then the helpers of the other libraries.
    const CControlHelperList& helpers = plugin.GetHelpers();
    // Five built-in helpers and one from the other library. The plug-in, the editor and the pinyin
    // library add nothing further.
    ASSERT_EQ(helpers.GetCount(), 6u);
    for (std::int64_t i = 0; i < 5; ++i) EXPECT_EQ(helpers.GetAt(i), plugin.GetHelper(i)) << i;
    EXPECT_EQ(std::u16string(helpers.GetAt(5)->GetHelperId()->identifier), u"vendor.Chart.1");
    // The number is the one-based position in the upper part, shifted by 16 bits: the sixth helper
    // gets 6 * 65536 = 393216.
    EXPECT_EQ(helpers.GetAt(5)->listNumber, 6u << 16);
    // GetHelper knows the built-in helpers alone, so index 5 is null although the collected list
    // has an entry there.
    EXPECT_EQ(plugin.GetHelper(5), nullptr);
}

// The editor is still among the libraries here, but the owner does not give it out by its id, so
// the plug-in must carry on without it.
TEST_F(AndroidPluginHostLifecycle, WithoutTheEditorNothingIsRegistered) {
    Attach();
    plugin.OnPluginsLoaded();
    EXPECT_EQ(plugin.GetEditor(), nullptr);
    EXPECT_EQ(plugin.GetPinyinHelper(), nullptr);
    EXPECT_EQ(editor.tableCount, 0);
    EXPECT_TRUE(editor.markProcessors.empty());
    EXPECT_TRUE(editor.tipGetters.empty());
}

TEST_F(AndroidPluginHostLifecycle, ARunningBuildBlocksUnloadingUntilItEnds) {
    Attach();
    // The plug-in has several interfaces, so the query starts from its CComObject base, as it
    // would for an owner that knows nothing more about it.
    auto* unload = QueryComInterface<IComLibLoadAndUnLoad>(static_cast<CComObject*>(&plugin));
    auto* compiler = QueryComInterface<IComAndroidProjectCompiler>(static_cast<CComObject*>(&plugin));
    ASSERT_NE(unload, nullptr);
    ASSERT_NE(compiler, nullptr);
    // An empty reason means the library may be unloaded; any text blocks it and is what the user
    // would be told.
    EXPECT_EQ(std::u16string(unload->GetUnloadBlockReason()), u"");
    EXPECT_EQ(compiler->StopCompile(), 0);
    // Without a project no build starts, so the state is still idle when the build body is started
    // below.
    EXPECT_EQ(compiler->Compile(nullptr), 0);

    StartBuildBody();
    EXPECT_EQ(compiler->IsCompiling(), 1);
    EXPECT_EQ(std::u16string(unload->GetUnloadBlockReason()), u"正在编译项目,不能退出系统,请先停止项目编译.");
    EXPECT_EQ(compiler->StopCompile(), 1);  // asks without waiting
    while (compiler->IsCompiling()) std::this_thread::yield();
    // The block follows the thread's state and lifts by itself once the build has ended, with no
    // further call.
    EXPECT_EQ(std::u16string(unload->GetUnloadBlockReason()), u"");
}

TEST_F(AndroidPluginHostLifecycle, PrepareUnloadStopsTheBuildAndLetsGoTwiceHarmlessly) {
    Attach();
    WithEditorAndPinyin();
    plugin.OnPluginsLoaded();
    StartBuildBody();
    // Unlike StopCompile this waits for the build to end, which is why the next line can check the
    // state at once without polling. The pointers to the other libraries are dropped too, as those
    // may be unloaded next.
    plugin.PrepareUnload();
    EXPECT_FALSE(plugin.IsCompiling());
    EXPECT_EQ(plugin.GetEditor(), nullptr);
    EXPECT_EQ(plugin.GetPinyinHelper(), nullptr);
    EXPECT_EQ(plugin.GetHelpers().GetCount(), 0u);
    // The second call finds no build and no pointers left and must change nothing.
    plugin.PrepareUnload();
    EXPECT_FALSE(plugin.IsCompiling());
    EXPECT_EQ(std::u16string(plugin.GetUnloadBlockReason()), u"");
}

// No host is attached here, so these answers cannot depend on an owner or its folders.
TEST_F(AndroidPluginHostLifecycle, TheDebuggerStaysIdle) {
    auto* debugger = QueryComInterface<IComAndroidProjectDebugger>(static_cast<CComObject*>(&plugin));
    ASSERT_NE(debugger, nullptr);
    EXPECT_EQ(debugger->StartDebug(nullptr, 0, 0), 0);
    EXPECT_EQ(debugger->GetDebugState(), kDebugIdle);
    EXPECT_EQ(debugger->IsStoppedAtBreak(), 0);
    EXPECT_EQ(debugger->GetDebugCallBack(), nullptr);
    auto* info = QueryComInterface<IComLibInfo>(static_cast<CComObject*>(&plugin));
    CDockWindowDesc descriptors[kDockWindowCapacity] = {};
    // The result is the number of windows described, and 0 tells the caller to leave the array
    // alone.
    EXPECT_EQ(info->CreateDockWindows(nullptr, nullptr, nullptr, descriptors, kDockWindowCapacity), 0);
}

TEST_F(AndroidPluginHostLifecycle, TheMarkPicturesComeFromTheDataFolder) {
    // Image lists need a running toolkit, which this fixture does not set up by itself.
    ASSERT_TRUE(EnsureGuiApp());
    Attach();
    plugin.OnPluginsLoaded();
    EXPECT_EQ(plugin.GetMarkImages(), nullptr);  // no picture in this data folder

    // A second plug-in with its own folder, filled before OnPluginsLoaded is called, so the
    // missing picture of the first one has no influence.
    CPAComLibPlugin withPictures;
    std::filesystem::create_directories(folder.OsFile("data/res"));
    std::filesystem::copy_file(std::filesystem::path(QUARR_ANDROID_DATA_DIR) / "res/2075.png",
                               folder.OsFile("data/res/2075.png"));
    withPictures.AttachHost(folder.File("data/").c_str(), &owner);
    withPictures.OnPluginsLoaded();
    wxImageList* images = withPictures.GetMarkImages();
    ASSERT_NE(images, nullptr);
    // The single file that was copied yields four pictures of 16 by 16.
    EXPECT_EQ(images->GetImageCount(), 4);
    EXPECT_EQ(images->GetSize(), wxSize(16, 16));
    // The same pointer must come back, so the list belongs to the plug-in and callers must not
    // delete it.
    EXPECT_EQ(withPictures.GetMarkImages(), images);  // made once
}
