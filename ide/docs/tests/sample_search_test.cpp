// The sample search over a sample solution of two projects, loaded through the real editor plug-in:
// the cache, its order, a stopped load, the request text, the result dialog's texts, layout and
// buttons, and a peer instance that has the samples open.
#include "ide/docs/sample_search.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ide/docs/ide_sample_search.h"
#include "ide/docs/sample_search_dialog.h"
#include "ide/docs/tests/library_fixture.h"
#include "ide/documents/sample_reference.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/instance_link.h"
#include "ide/shell/sample_search_cache.h"
#include "ide/shell/solution_host_link.h"
#include "ide/solution/solution_host.h"
#include "ide/tests/box_recorder.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_q_document.h"
#include "port/instance_channel.h"
#include "ui/wx_convert.h"

using namespace library_fixture;

namespace {

// The search's view of the IDE: the fixture's samples folder, steps run at once (or stopped after a
// number of them), a clock that counts, and the results recorded.
class RecordingSearchHost : public ISampleSearchHost {
public:
    // Keeps a reference, so the CQuarrDevHost must outlive this object; in the fixture it comes
    // from the base class and is therefore built first and destroyed last.
    explicit RecordingSearchHost(CQuarrDevHost& host) : m_host(host) {}
    // Knows one project type, t.2. For another id it returns false and leaves folder untouched,
    // which is how the t.3 search ends in the "no sample solution" text.
    bool GetSamplesFolder(const WCHAR* id, CWString& folder) override {
        if (std::u16string_view(id) != u"t.2") return false;
        folder.Assign(samples.c_str());
        return true;
    }
    const WCHAR* GetPluginFolder() override { return pluginFolder.c_str(); }
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) override {
        return m_host.FindDocTypeByExt(extension, row);
    }
    // Calls step until it returns something other than kStepGoOn and hands that result back. The
    // three locals live across the calls, so a step finds what the previous one left in them. The
    // result is looked at before stopAfter: a load that ends by itself on that very step reports
    // its own result and not -1.
    int RunSteps(const WCHAR*, ProcessStepFunction step, void* data) override {
        double progress = 0;
        std::int64_t first = 0, second = 0;
        for (int steps = 1;; ++steps) {
            const int result = step(&progress, &first, &second, data);
            ++stepsRun;
            if (result != kStepGoOn) return result;
            if (steps == stopAfter) return -1;
        }
    }
    // The time stands still until a test changes tick, so lastUse can be compared with an exact
    // number.
    std::uint64_t GetTickCount64() override { return tick; }
    void ClearStateText() override {}
    // Turns each match into "project file", for example "Beta b.tsq", by cutting the path after
    // its last backslash; without a backslash rfind gives npos, npos + 1 wraps to 0 and the whole
    // path stays. The list is replaced on each call, so it holds the last results shown and keeps
    // them if a later search shows none.
    void ShowResults(const WCHAR*, const WCHAR*, const std::vector<CSampleMatch>& matches) override {
        shown.clear();
        for (const CSampleMatch& match : matches) {
            const std::u16string path(match.document->path.GetText());
            shown.push_back(Utf8(match.project) + " " + Utf8(path.substr(path.rfind(u'\\') + 1)));
        }
    }

    std::u16string samples, pluginFolder;
    // 0 means no stop, because the step counter starts at 1 and never equals it.
    int stopAfter = 0;
    // Adds up over searches; a test that counts the steps of one search sets it back to 0 first.
    int stepsRun = 0;
    std::uint64_t tick = 5000;
    std::vector<std::string> shown;

private:
    CQuarrDevHost& m_host;
};

// Writes down what the dialog asks for and answers from the fields below, so a test picks the
// dialog's route by setting peer, openSucceeds and solution before it presses a button.
class RecordingResultHost : public ISampleResultHost {
public:
    bool OpenSampleHere(const WCHAR* path, std::int64_t id) override {
        opened.push_back(Utf8(path) + "#" + std::to_string(id));
        return openSucceeds;
    }
    bool GetSamplesFolder(const WCHAR* id, CWString& folder) override {
        folder.Assign(u"\\s\\");
        return std::u16string_view(id) == u"t.2";
    }
    const WCHAR* GetSolutionPath() override { return solution.c_str(); }
    // The request is recorded before the answer is given, so sent also counts requests that no
    // peer took.
    bool SendToInstanceWithSolution(const WCHAR*, const std::u16string& request) override {
        sent.push_back(Utf8(request));
        return peer;
    }
    void StartInstance(const std::u16string& request) override { started.push_back(Utf8(request)); }
    void ShowErrorText(const WCHAR* text) override { errors.push_back(Utf8(text)); }
    double GetDpiScale() override { return scale; }

    // Empty stands for no solution open in this instance; a test sets it to make the samples count
    // as open here.
    std::u16string solution;
    bool peer = false, openSucceeds = true;
    double scale = 1;
    std::vector<std::string> opened, sent, started, errors;
};

// The solutions' host with the fixture's project type, so the sample projects load as projects.
class CSampleSolutionHost : public CSolutionHostLink {
public:
    using CSolutionHostLink::CSolutionHostLink;
    // Gives null for a null id, for an id that differs in any character, and as long as SetUp has
    // not yet pointed entry.typeRecord at the fixture's type.
    const CProjectTypeEntry* FindProjectType(const WCHAR* id) const override {
        return id && entry.typeRecord && std::u16string_view(id) == entry.typeRecord->projectTypeId ? &entry : nullptr;
    }
    CProjectTypeEntry entry;
};

// If the base fixture could not load, SetUp writes no samples, so each test starts by checking
// loaded and returns at once without it.
class SampleSearchTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        if (!loaded) return;
        // samples/lib/samples.qsln: project Beta (b.tsq, shared.tsq) before project alpha (a.tsq,
        // shared.tsq again, and a file inside the plug-in folder). Every document uses 计算.
        const std::string body = "类 样 <公开>\n{\n    方法 计算 <公开>\n    {\n    }\n    方法 用 <公开>\n    {\n"
                                 "        计算 ()\n    }\n}\n";
        WriteText(folder.OsFile("samples/lib/b.tsq"), Program("乙", body));
        WriteText(folder.OsFile("samples/lib/a.tsq"), Program("甲", body));
        WriteText(folder.OsFile("samples/lib/shared.tsq"), Program("共", body));
        WriteText(folder.OsFile("root/plugins/inside.tsq"), Program("内", body));
        // The entry only points at the fixture's record. It has to be set before AddProject hands
        // the entry to new projects and before a saved project is looked up by its type id.
        link.entry.typeRecord = &type;
        SetSolutionHost(&link);  // solutions write and read their files through it
        searchHost.samples = folder.File("samples/lib/");
        searchHost.pluginFolder = folder.File("root/plugins/");
        // This solution exists just to write the file: it is gone when SetUp ends, and the
        // searches load the samples from disk again.
        CQSolution solution;
        CWString error;
        ASSERT_TRUE(solution.Create(u"samples", folder.File("samples/lib/samples.qsln").c_str(), &error))
            << Utf8(error.GetText());
        AddProject(solution, u"Beta", {"b.tsq", "shared.tsq"});
        AddProject(solution, u"alpha", {"a.tsq", "shared.tsq"});
        // With this one the projects list five documents: b and shared in Beta, a, shared and
        // inside in alpha. The cache is expected to keep three, as shared counts once and inside
        // is left out.
        solution.Root().FindChildByName(u"alpha", CQFilter::kKindProject, nullptr)
            ->FindOrAddDocFile(folder.File("root/plugins/inside.tsq").c_str(), nullptr, nullptr);
        ASSERT_TRUE(solution.SaveToFile(solution.GetPath(), nullptr, &error)) << Utf8(error.GetText());
    }
    void TearDown() override {
        // The cached documents were loaded through the base fixture's host, so they are let go
        // before the base is torn down. The solution host is reset because it points at link, a
        // member that dies with this fixture.
        cache.Clear();
        SetSolutionHost(nullptr);
        LibraryFixture::TearDown();
    }
    // Files are named relative to samples/lib, and one file may be given to several projects. The
    // ASSERT leaves only this helper, so SetUp itself would carry on after a failure here.
    void AddProject(CQSolution& solution, const WCHAR* name, const std::vector<std::string>& files) {
        CQProject* project = solution.Root().AddNewProject(&solution, &link.entry, name,
                                                           folder.File("samples/lib/" + Utf8(name) + ".qprj").c_str());
        ASSERT_NE(project, nullptr);
        for (const std::string& file : files)
            project->FindOrAddDocFile(folder.File("samples/lib/" + file).c_str(), nullptr, nullptr);
    }
    bool Search(const WCHAR* name, CWString& error) {
        return SearchRelatedSamples(cache, searchHost, type, name, error);
    }

    CProjectTypeRecord type = MakeProjectType(u"t.2", u"类型二");
    CBoxRecorder boxes;
    // Members are built in the order they are declared: messages takes boxes, and link takes
    // messages, so these three must stay in this order.
    CAppMessages messages{host, boxes};
    CSampleSolutionHost link{host, messages};
    CSampleSearchCache cache;
    RecordingSearchHost searchHost{host};
};

TEST_F(SampleSearchTest, TheCacheKeepsTheSamplesAndTheSecondSearchListsByProject) {
    if (!loaded) return;
    CWString error;
    // Nothing found: false with the text, no dialog, but the documents stay: three files, the shared
    // one once, the one inside the plug-in folder never.
    EXPECT_FALSE(Search(u"没有的名字", error));
    EXPECT_EQ(Utf8(error.GetText()), "未找到所指定成员名称\"没有的名字\"的相关例程");
    EXPECT_TRUE(searchHost.shown.empty());
    ASSERT_EQ(cache.objects.size(), 3u);
    // The time of use is taken from the clock even though the search matched nothing, since the
    // documents were loaded and kept.
    EXPECT_EQ(cache.lastUse, 5000u);
    // Project names sorted without case, each project's documents in solution order.
    EXPECT_EQ(Utf8(cache.texts.GetAt(0)), "alpha");
    // The texts run beside the objects: alpha for a.tsq, then Beta for b.tsq and shared.tsq. The
    // shared file belongs to Beta because that project comes first in the solution. A sort by
    // character code would put Beta first, as B is below a.
    EXPECT_EQ(Utf8(cache.texts.GetAt(1)), "Beta");
    EXPECT_EQ(Utf8(cache.texts.GetAt(2)), "Beta");

    // The first search of a fresh cache lists in solution-tree order; the next one by project name.
    cache.Clear();
    ASSERT_TRUE(Search(u"计算", error)) << Utf8(error.GetText());
    const std::vector<std::string> first = searchHost.shown;
    ASSERT_FALSE(first.empty());
    // Beta was added to the solution first, so it leads here although it sorts after alpha.
    EXPECT_EQ(first.front().substr(0, 5), "Beta ");
    EXPECT_EQ(first.back().substr(0, 6), "alpha ");
    // A copy of the pointers themselves: equal pointers after the next search show that the same
    // objects were used again.
    const std::vector<CCommonRefBase*> kept = cache.objects;
    searchHost.tick = 0;  // a tick of 0 is stored as 1
    searchHost.stepsRun = 0;
    ASSERT_TRUE(Search(u"计算", error));
    EXPECT_EQ(cache.objects, kept);  // nothing loaded again
    // One step for each of the three cached documents, though none has to be loaded.
    EXPECT_EQ(searchHost.stepsRun, 3);
    EXPECT_EQ(searchHost.shown.front().substr(0, 6), "alpha ");
    EXPECT_EQ(searchHost.shown.size(), first.size());
    // 0 is also what lastUse holds when no samples could be loaded, as the unreadable solution's
    // test expects, so a real use at tick 0 has to give another value.
    EXPECT_EQ(cache.lastUse, 1u);

    // Another project type empties the cache; it has no samples.
    CProjectTypeRecord other = MakeProjectType(u"t.3", u"类型三");
    EXPECT_FALSE(SearchRelatedSamples(cache, searchHost, other, u"计算", error));
    EXPECT_EQ(Utf8(error.GetText()), "未找到项目类型\"类型三\"的样例解决方案");
    EXPECT_TRUE(cache.objects.empty());
    // The key has already moved to the new type although the search for it failed.
    EXPECT_EQ(Utf8(cache.key.GetText()), "t.3");
}

TEST_F(SampleSearchTest, AStoppedLoadIsCompletedByTheNextSearch) {
    if (!loaded) return;
    CWString error;
    searchHost.stopAfter = 1;  // one file loaded, then the user stops
    EXPECT_FALSE(Search(u"计算", error));
    EXPECT_EQ(error.GetText(), std::u16string_view(GetIdeMessageText(kMsgSampleSearchStopped)));
    // What was loaded before the stop is kept, and the incomplete flag tells the next search that
    // files are still missing.
    ASSERT_EQ(cache.objects.size(), 1u);
    EXPECT_TRUE(cache.incomplete);
    EXPECT_NE(cache.lastUse, 0u);
    // The next search loads what is missing and finds the matches of every document.
    searchHost.stopAfter = 0;
    ASSERT_TRUE(Search(u"计算", error));
    EXPECT_EQ(cache.objects.size(), 3u);
    EXPECT_FALSE(cache.incomplete);
    // A set, because this test is about which files were found, not their order or the number of
    // matches in each. The project names hold no blank, so the first blank in a line ends the
    // name.
    std::set<std::string> files;
    for (const std::string& line : searchHost.shown) files.insert(line.substr(line.find(' ') + 1));
    EXPECT_EQ(files, (std::set<std::string>{"a.tsq", "b.tsq", "shared.tsq"}));
}

TEST_F(SampleSearchTest, AnUnreadableSolutionIsReported) {
    if (!loaded) return;
    // Overwrites the solution that SetUp saved. The cache is still empty at this point, as gtest
    // builds a new fixture object for each test.
    WriteText(folder.OsFile("samples/lib/samples.qsln"), "这不是解决方案");
    CWString error;
    EXPECT_FALSE(Search(u"计算", error));
    EXPECT_EQ(Utf8(error.GetText()),
              "打开系统样例解决方案文件\"" + Utf8(folder.File("samples/lib/samples.qsln")) + "\"失败");
    EXPECT_TRUE(cache.objects.empty());
    EXPECT_EQ(cache.lastUse, 0u);
}

TEST(SampleRequest, TheTextRoundTripsAPathWithCommas) {
    // The element id is written in upper-case hexadecimal without a prefix, so 42 becomes 2A, and
    // 0 is still written as a digit.
    EXPECT_EQ(Utf8(MakeSampleRequestText(u"T", u"P", 0x2A, u"D:\\s\\a.q")), "@sample:T,P,2A,D:\\s\\a.q");
    EXPECT_EQ(Utf8(MakeSampleRequestText(u"T", u"P", 0, u"\\a.q")), "@sample:T,P,0,\\a.q");
    const std::u16string text = MakeSampleRequestText(u"t.2", u"alpha", 0xABC, u"\\s,1\\a, b.tsq");
    CSampleReference reference;
    // The path comes last so that it may hold commas: the first three commas end the type, the
    // project and the id, and the rest, with its own comma and blank, is the path.
    ASSERT_TRUE(ParseSampleReference(text.c_str(), reference));
    EXPECT_EQ(reference.typeId, u"t.2");
    EXPECT_EQ(reference.project, u"alpha");
    EXPECT_EQ(reference.elementId, 0xABC);
    EXPECT_EQ(reference.path, u"\\s,1\\a, b.tsq");
    // A new instance gets the request as one argument after the program.
    const std::vector<std::string> arguments = SampleInstanceArguments(u"\\q\\quarrdev", text);
    // Two entries, the program and the request: the blank inside the path must not split the text
    // into further arguments.
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[1], Utf8(text));
}

TEST(SampleRequest, ThePeerThatHasTheSamplesOpenReceivesTheExactText) {
    ScratchFolder folder;
    const std::string instances = folder.OsFile("run").string();
    std::filesystem::create_directories(instances);
    const std::u16string solution = u"\\s\\samples.qsln";
    const std::u16string request = MakeSampleRequestText(u"t.2", u"alpha", 0x1F, u"\\s\\a,b.tsq");
    const std::string received = folder.OsFile("received").string();
    // The child writes a byte here once its server is open, and the parent reads it before looking
    // for instances; otherwise the search could run before there is anything to find.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child plays the other instance. It stays in its serving loop until it is killed and
    // leaves through _exit if the server does not open, so it never runs on into the rest of the
    // test program.
    const pid_t peer = fork();
    if (peer == 0) {
        CInstanceChannelServer server;
        if (!server.Open(instances, kInstanceSocketPrefix)) _exit(2);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        for (;;) {
            // Answers 1 for the one solution it claims to have open and 0 for another solution or
            // an unknown message. The ofstream is a temporary that closes at the end of its
            // statement, so the file is complete before the handler returns 1.
            server.ServePending([&](const std::string& name, const std::u16string& text) -> std::int64_t {
                if (name == "IsQuarrDevSolutionOpened") return text == solution ? 1 : 0;
                if (name != "OpenQuarrDevSampleMessage") return 0;
                std::ofstream(received, std::ios::binary) << Utf8(text);
                return 1;
            });
            usleep(2000);
        }
    }
    char byte = 0;
    (void)!read(ready[0], &byte, 1);
    close(ready[0]);
    close(ready[1]);
    const int process = FindInstanceWithSolution(instances, solution.c_str(), u"");
    // An instance is identified by its process id, so the result can be compared with what fork
    // returned.
    EXPECT_EQ(process, peer);
    EXPECT_TRUE(SendSampleRequest(instances, process, request));
    // The child's loop has no end of its own, so it is killed, and waitpid then collects it so
    // that no zombie is left.
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
    std::ifstream in(received, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, Utf8(request));
}

TEST(SampleDialogLayout, FollowsTheScale) {
    const struct {
        double scale;
        UiSize client;
        CSampleDialogLayout expected;
    } cases[] = {
        // a = 10, b = 15: list 15..(400 - 30 - 20 - 48 - 20 - 30) + 15.
        {1,
         {600, 400},
         {{15, 15, 585, 267}, {15, 277, 585, 325}, {15, 335, 585, 355}, {15, 370, 95, 400}, {110, 370, 190, 400},
          {505, 370, 585, 400}}},
        // a = 20, b = 30.
        {2,
         {600, 390},
         {{30, 30, 570, 222}, {30, 242, 570, 290}, {30, 310, 570, 330}, {30, 360, 110, 390}, {140, 360, 220, 390},
          {490, 360, 570, 390}}},
    };
    for (const auto& test : cases) {
        // The text heights 48 and 20 and the button sizes go in as measured and are not scaled;
        // only the gaps a and b grow. At scale 2 the list ends at (390 - 60 - 40 - 48 - 20 - 30) +
        // 30 = 222, the edit starts at 222 + 20 = 242, the count at 290 + 20 = 310 and the buttons
        // at 330 + 30 = 360.
        const CSampleDialogLayout layout =
            LayOutSampleDialog(test.client, test.scale, 48, 20, {80, 30}, {80, 30}, {80, 30});
        const auto same = [](const UiRect& a, const UiRect& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        EXPECT_TRUE(same(layout.list, test.expected.list)) << test.scale << " list " << layout.list.bottom;
        EXPECT_TRUE(same(layout.edit, test.expected.edit)) << test.scale << " edit " << layout.edit.top;
        EXPECT_TRUE(same(layout.count, test.expected.count)) << test.scale << " count";
        EXPECT_TRUE(same(layout.openSeparately, test.expected.openSeparately)) << test.scale << " 3";
        EXPECT_TRUE(same(layout.open, test.expected.open)) << test.scale << " 1";
        EXPECT_TRUE(same(layout.close, test.expected.close)) << test.scale << " 2";
    }
}

TEST_F(SampleSearchTest, TheResultDialogShowsAndOpensMatches) {
    if (!loaded) return;
    CWString error;
    ASSERT_FALSE(Search(u"没有的名字", error));  // fills the cache
    std::vector<CSampleMatch> matches;
    // The first object is a.tsq, since alpha sorts first. The matches point into this document, so
    // the cache must stay filled as long as they or a dialog over them are in use.
    SearchSampleDocument(u"alpha", static_cast<CComQDocument*>(cache.objects[0]), u"计算", matches);
    ASSERT_FALSE(matches.empty());
    const CSampleMatch& match = matches[0];
    const std::string path = Utf8(match.document->path.GetText());

    RecordingResultHost results;
    for (double scale : {1.0, 2.0}) {
        results.scale = scale;
        CSampleSearchDialog dialog(nullptr, results, u"t.2", u"计算", matches);
        EXPECT_EQ(std::string(dialog.GetTitle().utf8_str()), "例程查找结果");
        ASSERT_EQ(dialog.GetList()->GetCount(), matches.size());
        EXPECT_EQ(std::string(dialog.GetList()->GetString(0).utf8_str()),
                  "[alpha] a.tsq(" + std::to_string(match.line) + "): " + Utf8(match.text));
        EXPECT_EQ(std::string(dialog.GetCount()->GetLabel().utf8_str()),
                  "搜寻到了" + std::to_string(matches.size()) + "个\"计算\"的匹配例程项");
        // Nothing has been selected by the test, so the detail text shows that the dialog opens on
        // its first match.
        EXPECT_EQ(std::string(dialog.GetDetail()->GetValue().utf8_str()),
                  "所处例程项目: alpha;  文件: a.tsq;  行号: " + std::to_string(match.line) + "\r\n匹配内容: " +
                      Utf8(match.text));
        EXPECT_GE(dialog.GetMinSize().x, int(500 * scale));
        // The buttons sit as the layout says: 3 at the left margin, 2 at the right.
        const int b = int(10 * scale) * 3 / 2;
        // b is 10 * 3 / 2 = 15 at scale 1 and 20 * 3 / 2 = 30 at scale 2, the same margin as in
        // the layout test.
        EXPECT_EQ(dialog.GetButton(CSampleSearchDialog::kIdOpenSeparately)->GetPosition().x, b);
        // wxRect::GetRight gives the last column inside the rectangle, so 1 is added to get the
        // edge that the margin is measured from.
        EXPECT_EQ(dialog.GetButton(wxID_CANCEL)->GetRect().GetRight() + 1, dialog.GetClientSize().x - b);
    }

    // "打开(&O)" opens here; "单独打开(&P)" sends to the peer, else starts a new instance; with the samples
    // open here it opens here.
    const std::string reference = Utf8(MakeSampleRequestText(u"t.2", u"alpha", match.elementId, match.document->path.GetText()));
    {
        CSampleSearchDialog dialog(nullptr, results, u"t.2", u"计算", matches);
        // The handlers are called directly, so no modal loop runs and the dialog needs no click.
        dialog.OnOpen();
        // The host writes the id in decimal, unlike the request text, which has it in hexadecimal.
        EXPECT_EQ(results.opened, std::vector<std::string>{path + "#" + std::to_string(match.elementId)});
        results.peer = true;
        dialog.OnOpenSeparately();
        EXPECT_EQ(results.sent, std::vector<std::string>{reference});
        EXPECT_TRUE(results.started.empty());
        results.peer = false;
        dialog.OnOpenSeparately();
        EXPECT_EQ(results.started, std::vector<std::string>{reference});
        results.solution = u"\\S\\SAMPLES.QSLN";
        dialog.OnOpenSeparately();
        EXPECT_EQ(results.opened.size(), 2u);
        // Still the two earlier requests, the one the peer took and the one it did not; the third
        // press asked no peer.
        EXPECT_EQ(results.sent.size(), 2u);
        // A match that cannot be opened: an error box naming the file.
        results.openSucceeds = false;
        dialog.OnOpen();
        // Exactly one error in the whole run, so the earlier presses, including the one that found
        // no peer, showed none.
        ASSERT_EQ(results.errors.size(), 1u);
        EXPECT_NE(results.errors[0].find(path), std::string::npos);
    }
}

}  // namespace
