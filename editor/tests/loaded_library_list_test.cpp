// The editor's own loaded libraries: one load per file name whatever its case, idle libraries freed on
// the idle pass at most every 15 seconds, and all of them freed when the plug-in prepares to unload.
#include "editor/loaded_library_list.h"

#include <gtest/gtest.h>

#include "editor/document/ne_com_lib_plugin.h"

namespace {

// Libraries every test machine has, found by the dynamic loader.
constexpr WCHAR kFirst[] = u"libz.so.1";
constexpr WCHAR kFirstOtherCase[] = u"LIBZ.so.1";
constexpr WCHAR kSecond[] = u"libm.so.6";

TEST(EditorPluginLoadedLibraries, OneLoadPerNameAndIdleLibrariesFreed) {
    CLoadedLibraryList list;
    HMODULE first = list.Use(kFirst, 1000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.Use(kFirstOtherCase, 2000), first);
    ASSERT_NE(list.Use(kSecond, 50000), nullptr);
    EXPECT_EQ(list.GetCount(), 2);

    const struct {
        std::uint32_t tick;
        std::int64_t left;
    } sweeps[] = {
        {10000, 2},   // too soon after the last sweep
        {62000, 1},   // the first was last used 60 s before
        {70000, 1},   // too soon again
        {109000, 1},  // the second was used 59 s before
        {124000, 0},
    };
    for (const auto& s : sweeps) {
        list.ReleaseIdle(s.tick);
        EXPECT_EQ(list.GetCount(), s.left) << s.tick;
    }
    std::string error;
    EXPECT_EQ(list.Use(u"/nonexistent/quarr_library.so", 1, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(EditorPluginLoadedLibraries, IdleTicksAndUnloadGoThroughThePlugin) {
    CNEComLibPlugin plugin;
    ASSERT_NE(plugin.GetLoadedLibraries().Use(kFirst, 0), nullptr);
    ASSERT_NE(plugin.GetLoadedLibraries().Use(kSecond, 30000), nullptr);
    plugin.OnIdleTick(60000);
    EXPECT_EQ(plugin.GetLoadedLibraries().GetCount(), 1);
    plugin.PrepareUnload();
    EXPECT_EQ(plugin.GetLoadedLibraries().GetCount(), 0);
}

}  // namespace
