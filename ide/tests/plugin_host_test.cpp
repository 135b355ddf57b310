// The plug-in host on an installation tree whose plugins folder holds the test plug-ins: which
// libraries are accepted, reported and unloaded, what is bound, the order of the libraries' calls,
// finding libraries by identifier, the owner's paths, option files, and the time to bound plug-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "ide/shell/quarr_dev_host.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Keeps every output line; the test plug-ins report their calls on channel 0.
class CRecordingSink : public IOutputSink {
public:
    // Lines are split by channel alone, so the kind passed in plays no part. The text is copied up
    // to its terminating zero and kept as UTF-8, which lets the tests compare it with plain string
    // literals.
    void AddOutputLine(int channel, int kind, const COutputLine& line) override {
        const WCHAR* text = line.text.GetText();
        const std::u16string wide(text);
        (channel == kChannelMessages ? events : others).push_back(Utf16ToUtf8(wide.data(), wide.size()));
    }
    std::vector<std::string> events;  // "<plugin>: <name> <event>"
    std::vector<std::string> others;
};

std::string Utf8(const CWString& text) {
    const std::u16string wide(text.GetText());
    return Utf16ToUtf8(wide.data(), wide.size());
}

// Expected paths go through the same conversion as the ones handed to the host, so both sides of a
// comparison have the stored form and not the operating system's.
CWString Stored(const fs::path& path) { return CWString(FromOsPath(path.string()).c_str()); }

// An installation tree (bin\, plugins\ with the test plug-ins and a wizard template, samples\) and a
// user data folder, with a host whose folders point there.
class PluginHostTest : public ::testing::Test {
protected:
    // The order matters: the plug-ins are copied before the .bak file is made from one of them,
    // Init sets the user plug-ins path before that folder is created, and the sink is attached
    // before any load so that no event is lost. Nothing is loaded here; each test calls Load
    // itself when it needs the libraries.
    void SetUp() override {
        fs::create_directories(folder.OsFile("root/bin"));
        fs::create_directories(folder.OsFile("root/plugins"));
        // The copy is not recursive and copy_file throws on anything but a regular file, so the
        // build's test plug-in folder must hold files only.
        for (const auto& entry : fs::directory_iterator(QUARR_TEST_PLUGIN_DIR))
            fs::copy_file(entry.path(), folder.OsFile("root/plugins") / entry.path().filename());
        // The suffix followed by a further extension: not a plug-in file.
        fs::copy_file(folder.OsFile("root/plugins/good_alpha.tcm_f_64"),
                      folder.OsFile("root/plugins/old.tcm_f_64.bak"));
        fs::create_directories(folder.OsFile("root/samples/server_beta"));
        std::ofstream(folder.OsFile("root/samples/server_beta/samples.qsln")) << "doc_format_version = 1\n";
        // The three templates cover one that is bound and two that are not: this one has a group
        // and a title around the slash, the next has nothing before the slash, and the last names
        // a project type that no loaded library provides.
        WriteTemplate("blank", "name = \"测试/空白\"\ndesc = \"一个空白项目\"\nauto_open = \"main.q\"\n",
                      "test.qproject.server.1");
        WriteTemplate("bad_name", "name = \"/开头\"\n", "test.qproject.server.1");
        WriteTemplate("other_type", "name = \"其他\"\n", "test.qproject.other.1");
        host.Folders().Init(Stored(folder.OsFile("root/bin")).GetText(),
                            Stored(folder.OsFile("user")).GetText());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        host.SetOutputSink(&sink);
    }

    // The templates lie in the folder named after the server_beta library, beside its file, and so
    // count as that library's. Each needs both parts: wizard.cfg describes the template, and
    // project/wizard.qprj carries the project type by which it is matched.
    void WriteTemplate(const std::string& name, const std::string& config, const std::string& projectType) {
        const fs::path base = folder.OsFile("root/plugins/server_beta/wizard/template") / name;
        fs::create_directories(base / "project");
        std::ofstream(base / "wizard.cfg") << config;
        std::ofstream(base / "project" / "wizard.qprj")
            << "doc_format_version = 1\nproject_identifier = \"" << projectType << "\"\n";
    }

    // The start time is set right before loading, so the bound time reported later covers the
    // loading and not the copying done in SetUp.
    std::string Load() {
        host.SetStartTime(std::chrono::steady_clock::now());
        CWString report;
        host.LoadPlugins(report);
        return Utf8(report);
    }

    // Gives the events of one library in the order they came, without their prefix. The space
    // after the name keeps a name from matching a longer one that begins with it. The prefix
    // "<plugin>: " takes 10 bytes and sizes count UTF-8 bytes, so for "连带" (6 bytes) the event
    // starts at 10 + 6 + 1 = 17.
    std::vector<std::string> EventsOf(const std::string& plugin) const {
        std::vector<std::string> found;
        for (const std::string& line : sink.events)
            if (line.starts_with("<plugin>: " + plugin + " "))
                found.push_back(line.substr(10 + plugin.size() + 1));
        return found;
    }

    fs::path UserPluginFile(const std::string& name) const {
        return fs::path(ToOsPath(host.Folders().userPluginsFolder.GetText())) / name;
    }

    // Members are destroyed in reverse order: the host goes first, while the sink it reports to
    // and the folder it works in still exist. Keep the host last.
    ScratchFolder folder;
    CRecordingSink sink;
    CQuarrDevHost host;
};

// Null when the component does not answer IComLibInfo. The record belongs to the component, so it
// must not be used after the library is unloaded.
const CComLibInfoRecord* RecordOf(CComObject* component) {
    IComLibInfo* info = QueryComInterface<IComLibInfo>(component);
    return info ? info->GetLibInfo() : nullptr;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST_F(PluginHostTest, AcceptsReportsAndUnloadsLibraries) {
    const std::string report = Load();
    std::cout << "[ plug-ins ] " << host.GetPluginCount() << " libraries bound " << host.GetPluginsBoundMs()
              << " ms after the start\n";
    // Stored in the test results for comparison between runs; no limit is checked, since the time
    // depends on the machine.
    RecordProperty("plugins_bound_ms", std::to_string(host.GetPluginsBoundMs()));

    // Accepted, in name order without regard to case: alpha, beta (its "Server_dup" sibling is later).
    ASSERT_EQ(host.GetPluginCount(), 3);
    // The other tests rely on these positions: 0 is alpha, 1 is beta and 2 is dup.
    std::vector<std::u16string> ids;
    for (std::int64_t i = 0; i < host.GetPluginCount(); ++i)
        ids.push_back(RecordOf(host.GetPluginAt(i))->libraryId);
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"test.plugin.alpha.1", u"test.plugin.beta.2",
                                                u"test.plugin.dup.1"}));
    // With three libraries the last valid index is 2, so these are the nearest indices outside the
    // range on either side.
    EXPECT_EQ(host.GetPluginAt(3), nullptr);
    EXPECT_EQ(host.GetPluginAt(-1), nullptr);

    // Each row is a piece of text looked for anywhere in the report. The last three rows are names
    // of refused libraries, which the report must not mention at all.
    const struct {
        const char* line;
        bool present;
    } lines[] = {
        {"插件库\"缺依赖\"需要的插件库\"test.plugin.absent.1\"没有全部加载", true},
        {"插件库\"连带\"需要的插件库\"test.plugin.needsabsent.1\"没有全部加载", true},
        {"项目类型\"test.qproject.server.1\"已经存在, 插件库\"重复\"提供的同名项目类型已忽略。", true},
        {"插件库\"贝塔服务器\"提供了无效的项目类型记录", true},
        {"插件库\"贝塔服务器\"的项目向导所属的项目类型\"test.qproject.other.1\"不存在", true},
        {"    阿尔法 1.0 (test.plugin.alpha.1), 等级 C, 第一版协议, 平台: \r\n", true},
        {"    贝塔服务器 1.0 (test.plugin.beta.2), 等级 C, 第一版协议, 平台: 服务器\r\n", true},
        {"    测试插件库\r\n", true},
        {"从启动到插件绑定完毕用时 ", true},
        {"坏导出", false},
        {"另一版", false},
        {"平台四", false},
    };
    for (const auto& expected : lines)
        EXPECT_EQ(Contains(report, expected.line), expected.present) << expected.line;

    // The libraries removed for a missing library (they had been accepted), and those refused for their
    // edition or platform kind, were asked to prepare and told they were unloaded; the one whose export does
    // not answer was never called.
    for (const char* removed : {"缺依赖", "连带"})
        EXPECT_EQ(EventsOf(removed),
                  (std::vector<std::string>{"Load ide", "AttachHost none", "PrepareUnload", "OnUnloaded"}))
            << removed;
    // The missing "AttachHost none" is the difference from the list above: a library refused for
    // its edition or platform kind never gets as far as being attached.
    for (const char* refused : {"另一版", "平台四"})
        EXPECT_EQ(EventsOf(refused), (std::vector<std::string>{"Load ide", "PrepareUnload", "OnUnloaded"}))
            << refused;
    EXPECT_EQ(EventsOf("坏导出"), std::vector<std::string>{});
    // The dependent library went in the pass after the one it needed.
    const auto order = sink.events;
    // An absent line gives end(), which would count as later than any other. The comparison below
    // is meaningful because the exact event lists above have already shown that both lines exist.
    const auto position = [&](const std::string& line) {
        return std::find(order.begin(), order.end(), line);
    };
    EXPECT_LT(position("<plugin>: 缺依赖 OnUnloaded"), position("<plugin>: 连带 PrepareUnload"));
}

TEST_F(PluginHostTest, BindsDocumentManagersProjectTypesAndWizards) {
    Load();
    ASSERT_EQ(host.GetDocManagers().size(), 1u);
    EXPECT_EQ(host.GetDocManagers()[0]->GetPluginObject(), host.GetPluginAt(0));
    EXPECT_TRUE(host.GetInputMethods().empty());
    // Document types by extension, without regard to case.
    const CQDocTypeRow* row = reinterpret_cast<const CQDocTypeRow*>(1);
    // The row starts as a junk non-null pointer, so reading a type identifier through it works
    // only if the call really replaced it.
    EXPECT_EQ(host.FindDocTypeByExt(u"ALP", &row), host.GetDocManagers()[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::u16string(row->typeId), u"test.doc.alpha.1");
    // The whole extension has to match: "al" is shorter than "alp" and "alpx" longer. The first
    // round still holds the row found above, so a null there shows that a failed search clears the
    // output.
    for (const WCHAR* absent : {u"", u"al", u"alpx", static_cast<const WCHAR*>(nullptr)}) {
        EXPECT_EQ(host.FindDocTypeByExt(absent, &row), nullptr);
        EXPECT_EQ(row, nullptr);
    }

    // Both beta and dup offer this project type, yet there is one entry: the library earlier in
    // the order keeps it, which is why the component is the one at index 1.
    ASSERT_EQ(host.GetProjectTypes().size(), 1u);
    const CProjectTypeEntry& entry = *host.GetProjectTypes()[0];
    EXPECT_EQ(std::u16string(entry.typeRecord->projectTypeId), u"test.qproject.server.1");
    EXPECT_EQ(entry.component, host.GetPluginAt(1));
    EXPECT_EQ(entry.platformKind, kPlatformServer);
    ASSERT_NE(entry.compiler, nullptr);
    EXPECT_EQ(std::u16string(entry.compiler->GetTargetPlatformName()), u"test");
    ASSERT_NE(entry.debugger, nullptr);
    // static_cast checks nothing at run time; it is valid here because the entry is of the server
    // platform, whose debugger has this interface.
    auto* debugger = static_cast<IComServerProjectDebugger*>(entry.debugger);
    EXPECT_EQ(debugger->GetDebugCallBack(), static_cast<IDebugCallBack*>(&host));
    EXPECT_EQ(Utf8(entry.samplesFolder), Utf8(Stored(folder.OsFile("root/samples/server_beta/"))));
    // The plain search wants the exact identifier. The "From" search takes the trailing number as
    // a minimum: asking for .0 finds the installed .1, while asking for .2 finds nothing.
    EXPECT_EQ(host.FindProjectType(u"test.qproject.server.1"), &entry);
    EXPECT_EQ(host.FindProjectType(u"test.qproject.server.2"), nullptr);
    EXPECT_EQ(host.FindProjectTypeFrom(u"test.qproject.server.0", 0), &entry);
    EXPECT_EQ(host.FindProjectTypeFrom(u"test.qproject.server.2", 0), nullptr);

    ASSERT_EQ(entry.wizards.size(), 1u);
    EXPECT_EQ(std::u16string(entry.wizards[0].record->caption), u"服务器向导");
    // Of the three templates only the well-named one whose project file has this type is bound.
    ASSERT_EQ(entry.templates.size(), 1u);
    const CProjectWizardTemplate& wizardTemplate = *entry.templates[0];
    EXPECT_EQ(Utf8(wizardTemplate.name), "测试/空白");
    EXPECT_EQ(Utf8(wizardTemplate.description), "一个空白项目");
    EXPECT_EQ(Utf8(wizardTemplate.fileToOpen), "main.q");
    EXPECT_EQ(Utf8(wizardTemplate.projectFolder),
              Utf8(Stored(folder.OsFile("root/plugins/server_beta/wizard/template/blank/project"))));
    EXPECT_EQ(wizardTemplate.textForm, 0);
}

TEST_F(PluginHostTest, LibrariesFindEachOtherOnlyOnceAllAreLoaded) {
    // Before loading there are no libraries to search, and the answer is null.
    EXPECT_EQ(host.FindPluginById(u"test.plugin.alpha.1"), nullptr);
    Load();
    // Alpha's own search finds nothing while it is being attached and succeeds in OnPluginsLoaded,
    // so a library must not look for others before that call. The count is 0 because the new user
    // folder holds no option file.
    EXPECT_EQ(EventsOf("阿尔法")[1], "AttachHost none");
    EXPECT_EQ(EventsOf("阿尔法")[2], "OnPluginsLoaded found count=0");
    const struct {
        const WCHAR* id;
        int index;  // -1: none
    } cases[] = {{u"test.plugin.alpha.1", 0},  {u"test.plugin.alpha.0", 0}, {u"test.plugin.alpha.2", -1},
                 {u"test.plugin.beta.1", 1},   {u"test.plugin.beta.3", -1}, {u"", -1},
                 {u"test.plugin.absent.1", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(host.FindPluginById(c.id), c.index < 0 ? nullptr : host.GetPluginAt(c.index))
            << Utf16ToUtf8(c.id, std::u16string(c.id).size());
}

TEST_F(PluginHostTest, EveryLibraryPreparesBeforeAnyIsUnloaded) {
    Load();
    // Dropping the loading events leaves two per library, 3 * 2 = 6, with the three PrepareUnload
    // lines at indices 0 to 2 and the OnUnloaded lines at 3 to 5.
    sink.events.clear();
    host.UnloadPlugins();
    ASSERT_EQ(sink.events.size(), 6u);
    for (std::size_t i = 0; i < sink.events.size(); ++i)
        EXPECT_EQ(Contains(sink.events[i], i < 3 ? " PrepareUnload" : " OnUnloaded"), true) << sink.events[i];
    EXPECT_EQ(host.GetPluginCount(), 0);
}

TEST_F(PluginHostTest, OwnerAnswersPathsVersionAndIdentity) {
    Load();
    CComObject* alpha = host.GetPluginAt(0);
    WCHAR buffer[kIdePathUnits];
    const CWString plugins = Stored(folder.OsFile("root/plugins/"));
    // The component matters for two of the kinds. Without one, the user data path falls back to
    // the folder shared by all plug-ins, while the library folder is empty, as it is for the
    // unknown kind 9. With one, the folder is named after the library's file.
    const struct {
        int kind;
        CComObject* component;
        std::string expected;
    } cases[] = {
        {kPathInstallRoot, nullptr, Utf8(Stored(folder.OsFile("root/")))},
        {kPathUserRoot, nullptr, Utf8(host.Folders().userRoot)},
        {kPathPlugins, nullptr, Utf8(plugins)},
        {kPathUserPluginData, alpha, Utf8(host.Folders().userPluginsFolder) + "good_alpha\\"},
        {kPathUserPluginData, nullptr, Utf8(host.Folders().userPluginsFolder)},
        {kPathLibraryFolder, alpha, Utf8(plugins) + "good_alpha\\"},  // its own folder beside it
        {kPathLibraryFolder, nullptr, ""},
        {9, alpha, ""},
    };
    for (const auto& c : cases) {
        // All cases share one buffer, so each result is copied into a string before the next call
        // can overwrite it.
        const std::u16string path = host.GetIdePath(c.kind, buffer, c.component);
        EXPECT_EQ(Utf16ToUtf8(path.data(), path.size()), c.expected) << c.kind;
    }

    // No file x.q is ever created, so the answer comes from the path's text and not from the disk.
    CWString inside(plugins.GetText());
    inside.Append(u"x.q");
    EXPECT_TRUE(host.IsInPluginsFolder(inside.GetText()));
    EXPECT_FALSE(host.IsInPluginsFolder(u"\\elsewhere\\x.q"));

    int version = 0, language = 0, edition = 0;
    const WCHAR* title = nullptr;
    host.GetHostVersion(&version, &language, &edition, &title);
    EXPECT_EQ(version, 26);
    EXPECT_EQ(language, 2052);
    EXPECT_EQ(edition, 1);
    EXPECT_EQ(std::u16string(title), u"Corvane#26 - [视窗+安卓+服务器 / 简体中文 / 测试版 / 64位]");
    // Each output is optional; a caller may pass null for those it does not want.
    host.GetHostVersion(nullptr, nullptr, nullptr, nullptr);

    // The host answers the interfaces meant for its plug-ins but not IComLibInfo, which is a
    // library's own.
    EXPECT_NE(QueryComInterface<IComPluginOwner>(host.GetQuerier()), nullptr);
    EXPECT_NE(QueryComInterface<IComIDEMisc>(host.GetQuerier()), nullptr);
    EXPECT_EQ(QueryComInterface<IComLibInfo>(host.GetQuerier()), nullptr);
    EXPECT_EQ(host.QueryInterfaceById(nullptr), nullptr);
}

// Option files of a library: the main file for its "main" group, the ".cache" companion for its
// "cache" group; a file whose groups are at their defaults is deleted.
TEST_F(PluginHostTest, OptionFilesAreWrittenAndRemovedWhenEmpty) {
    Load();
    IComLibInfo* alpha = QueryComInterface<IComLibInfo>(host.GetPluginAt(0));
    const CSettingGroupEntry* groups = alpha->GetSettingGroups();
    const fs::path main = UserPluginFile("good_alpha.cfg_w");
    const fs::path cache = UserPluginFile("good_alpha.cfg_w.cache");
    // Changes the values in memory only; files change when LoadSavePluginSettings is called. Both
    // keys are offered to every group, and the group array ends at the entry whose group is null.
    const auto setValues = [&](int count, int visits) {
        CUniqueTextPropertyTable table;
        table.SetInt(u"main.count", count);
        table.SetInt(u"cache.visits", visits);
        for (const CSettingGroupEntry* entry = groups; entry->group; ++entry)
            entry->group->LoadFromTable(nullptr, table);
    };
    // A file that cannot be opened reads as an empty string.
    const auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The cases run in order, each on the files left by the one before. The first writes both
    // files. In the second the count in memory is 0 but the main file keeps 3, while the cache is
    // written regardless. The third saves defaults and both files go. In the fourth the 7 is not
    // written, as the options count as not edited.
    const struct {
        int count;
        int visits;
        bool notEdited;
        const char* main;   // null: no file
        const char* cache;  // null: no file
    } cases[] = {
        {3, 4, false, "main.count = 3", "cache.visits = 4"},
        {0, 5, true, "main.count = 3", "cache.visits = 5"},  // not edited: the main file stays as it was
        {0, 0, false, nullptr, nullptr},
        {7, 0, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        setValues(c.count, c.visits);
        host.LoadSavePluginSettings(false, c.notEdited);
        SCOPED_TRACE(c.count);
        EXPECT_EQ(fs::exists(main), c.main != nullptr);
        EXPECT_EQ(fs::exists(cache), c.cache != nullptr);
        if (c.main) {
            EXPECT_TRUE(Contains(read(main), c.main)) << read(main);
        }
        if (c.cache) {
            EXPECT_TRUE(Contains(read(cache), c.cache)) << read(cache);
        }
    }

    // What is stored is read back at the next start, unless Ctrl and Shift were held.
    setValues(9, 2);
    host.LoadSavePluginSettings(false, false);
    // Clears the values in memory after 9 was saved, so a count of 9 seen below can only have come
    // from the file.
    setValues(0, 0);
    host.UnloadPlugins();
    // The skipped start comes first and must leave the option file intact, because the second
    // start still expects to read 9 from it.
    for (bool skipped : {true, false}) {
        CQuarrDevHost next;
        next.Folders().Init(Stored(folder.OsFile("root/bin")).GetText(),
                            Stored(folder.OsFile("user")).GetText());
        next.SetUserConfigSkipped(skipped);
        CRecordingSink nextSink;
        next.SetOutputSink(&nextSink);
        CWString report;
        next.LoadPlugins(report);
        const std::string expected = skipped ? "count=0" : "count=9";
        EXPECT_NE(std::find_if(nextSink.events.begin(), nextSink.events.end(),
                               [&](const std::string& line) {
                                   return Contains(line, "OnPluginsLoaded found " + expected);
                               }),
                  nextSink.events.end())
            << skipped;
        // Unloading reports events to the sink. nextSink is declared after next and so is
        // destroyed first, which is why the libraries are unloaded here and not left to the end of
        // the scope.
        next.UnloadPlugins();
    }
}
