// The quarrdev program itself: the command-line build without a display, the serialised start of
// parallel instances (a crashed holder of the start-up lock blocks nobody), and on a display the
// hand-over of a document to the running instance, instance numbering and a solution opened from the
// command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/program_generator.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/instance_link.h"
#include "ide/tests/screen_shot.h"
#include "ide/tests/window_close.h"
#include "port/file_lock.h"
#include "port/instance_channel.h"
#include "port/named_semaphore.h"
#include "port/os_path.h"
#include "port/process.h"
#include "tests/support/forked_step.h"
#include "tests/support/os_files.h"
#include "tests/support/program_runner.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/semaphore_prefix.h"
#include "ui/tests/gui_test.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Runs the program with the user's folders in a scratch folder and semaphores of its own, with or without
// the display.
class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless = IsolatedProgramEnvironment(folder.OsFile(""), false);
        if (std::getenv("DISPLAY")) withDisplay = IsolatedProgramEnvironment(folder.OsFile(""), true);
    }

    std::unique_ptr<CChildProcess> Start(const std::vector<std::string>& arguments, bool display) {
        return StartProgram(QUARR_PROGRAM_PATH, arguments, display ? &withDisplay : &headless);
    }

    bool WaitAndRead(CChildProcess& child, std::uint32_t ms, std::string& out, std::string& err) {
        return WaitAndReadProgram(child, ms, out, err);
    }

    // The server plug-in's sample solution in the build tree.
    static fs::path SampleFolder() {
        return fs::path(QUARR_PROGRAM_PATH).parent_path().parent_path() / "samples/qprj_server";
    }

    std::string InstanceFolder() const { return (folder.OsFile("run") / "quarrdev").string(); }

    // Waits until the instance of the child answers requests.
    bool WaitForInstance(const CChildProcess& child, std::uint32_t ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            for (int pid : ListInstances(InstanceFolder(), kInstanceSocketPrefix))
                if (pid == child.GetPid()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Waits until the instance of the child answers its number within the time another instance's start
    // gives it, several times in a row: then it is no longer busy.
    bool WaitUntilAnsweringInTime(const CChildProcess& child, std::uint32_t ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        int inTime = 0;
        while (inTime < 4 && Clock::now() < end) {
            std::int64_t number = 0;
            const bool answered = SendInstanceRequest(InstanceFolder(), kInstanceSocketPrefix, child.GetPid(),
                                                      "GetQuarrDevSerialNumber", u"", kQueryTimeoutMs, number);
            inTime = answered ? inTime + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return inTime == 4;
    }

    ScratchFolder folder;
    ScopedSemaphorePrefix semaphores{kCompileSucceededSemaphore, kCompileFailedSemaphore};
    std::vector<std::string> headless;
    std::vector<std::string> withDisplay;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void SaveScreenShot(const wxImage& shot, const std::string& name) {
    const fs::path file = fs::path(QUARR_SCREENSHOT_DIR) / name;
    fs::create_directories(file.parent_path());
    EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
}

// The pixels of the image in the colour (0x00BBGGRR).
std::int64_t CountColour(const wxImage& image, COLORREF colour) {
    const unsigned char* rgb = image.GetData();
    const std::int64_t pixels = std::int64_t(image.GetWidth()) * image.GetHeight();
    std::int64_t count = 0;
    for (std::int64_t i = 0; i < pixels; ++i, rgb += 3)
        count += rgb[0] == (colour & 0xFF) && rgb[1] == ((colour >> 8) & 0xFF) && rgb[2] == ((colour >> 16) & 0xFF);
    return count;
}

// Pictures of the screen every quarter second until ready says one shows what the test waits for or the
// patience runs out; the last picture is left in shot.
bool WaitForScreen(std::chrono::seconds patience, wxImage& shot, const std::function<bool(const wxImage&)>& ready) {
    const auto end = Clock::now() + patience;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        shot = ScreenShot();
        if (ready(shot)) return true;
    } while (Clock::now() < end);
    return false;
}

// Whether a picture shows a program document's page painted by the editor: its stock background and the
// band of the caret's line, which the program's windows show nowhere else.
struct EditorPagePainted {
    static constexpr COLORREF kShown[2] = {0x262626, 0x101010};
    static constexpr std::int64_t kLeast[2] = {50000, 2000};
    std::int64_t counts[2] = {};

    bool operator()(const wxImage& shot) {
        bool painted = true;
        for (int i = 0; i < 2; ++i) {
            counts[i] = CountColour(shot, kShown[i]);
            painted = painted && counts[i] >= kLeast[i];
        }
        return painted;
    }
    std::string Counts() const {
        return "background " + std::to_string(counts[0]) + ", caret line " + std::to_string(counts[1]);
    }
};

// Whether the screen has stayed the same for a second: no more pixels changed between pictures than a
// blinking caret changes.
class ScreenSettled {
public:
    bool operator()(const wxImage& shot) {
        const bool same = m_last.IsOk() && ChangedPixels(m_last, shot) <= kCaretPixels;
        m_steady = same ? m_steady + 1 : 0;
        m_last = shot.Copy();
        return m_steady >= 4;
    }

private:
    static constexpr std::int64_t kCaretPixels = 200;

    static std::int64_t ChangedPixels(const wxImage& a, const wxImage& b) {
        const std::int64_t pixels = std::int64_t(a.GetWidth()) * a.GetHeight();
        if (a.GetSize() != b.GetSize()) return pixels;
        std::int64_t changed = 0;
        for (std::int64_t i = 0; i < pixels * 3; i += 3)
            changed += std::memcmp(a.GetData() + i, b.GetData() + i, 3) != 0;
        return changed;
    }

    wxImage m_last;
    int m_steady = 0;
};

}  // namespace

TEST_F(ProgramRunTest, ConsoleBuildSaysItCannotBuildAndSignalsFailure) {
    CNamedSemaphore failed, succeeded;
    ASSERT_TRUE(failed.Open(kCompileFailedSemaphore, 0));
    ASSERT_TRUE(succeeded.Open(kCompileSucceededSemaphore, 0));
    while (failed.Wait(0)) {
    }

    auto build = Start({"@compile", "sln/a.qsln"}, false);
    std::string out, err;
    ASSERT_TRUE(WaitAndRead(*build, 60000, out, err));
    EXPECT_EQ(build->GetExitCode(), 255u);
    EXPECT_FALSE(Contains(out, "启动完毕")) << "every plug-in loaded: no start-up report\n" << out;
    EXPECT_TRUE(Contains(err, "错误: 不能编译解决方案")) << err;
    EXPECT_TRUE(Contains(err, "sln/a.qsln")) << err;
    EXPECT_TRUE(failed.Wait(5000));
    EXPECT_FALSE(failed.Wait(0));  // released once
    EXPECT_FALSE(succeeded.Wait(0));
    // The file types were registered on the way, with the IDE's own images.
    EXPECT_TRUE(
        Contains(ReadOsFile(folder.OsFile("data/mime/packages/qslnfile.xml")), "application/x-qslnfile"));
    EXPECT_TRUE(Contains(ReadOsFile(folder.OsFile("data/applications/quarrdev.desktop")), "\nExec=\""));
    EXPECT_TRUE(
        fs::exists(folder.OsFile("data/icons/hicolor/scalable/mimetypes/application-x-qslnfile.svg")));
    EXPECT_TRUE(fs::exists(folder.OsFile("data/QuarrDev/视窗+安卓+服务器/简体中文/测试版/plugins")));
    EXPECT_TRUE(
        fs::exists(folder.OsFile("data/QuarrDev/视窗+安卓+服务器/简体中文/测试版/project_cmd_inf.cfg_w")));

    // Without a display and without a build to run, the program says what it needs.
    auto plain = Start({}, false);
    out.clear();
    err.clear();
    ASSERT_TRUE(WaitAndRead(*plain, 60000, out, err));
    EXPECT_EQ(plain->GetExitCode(), 1u);
    EXPECT_TRUE(Contains(err, "没有图形显示")) << err;
}

TEST_F(ProgramRunTest, StartsOneAfterAnotherAndACrashedHolderBlocksNobody) {
    fs::create_directories(InstanceFolder());
    const std::string lockPath = InstanceFolder() + "/" + kStartupLockFileName;
    const auto holdLock = [&] {
        static CFileLock held;
        if (!held.Open(lockPath) || !held.TryLock()) _exit(3);
    };
    std::string out, err;
    {
        // A running holder: the new instance waits, and goes on as soon as the holder has finished.
        ForkedStep holder(holdLock, false);
        auto waiting = Start({"@compile"}, false);
        const auto patience = Clock::now() + std::chrono::seconds(30);
        bool ended = false;
        while (!ended && !Contains(err, "正在等待另一个本系统实例启动完毕") && Clock::now() < patience)
            ended = WaitAndRead(*waiting, 100, out, err);
        EXPECT_FALSE(ended) << out << err;
        EXPECT_TRUE(Contains(err, "正在等待另一个本系统实例启动完毕")) << err;
        holder.End();
        EXPECT_TRUE(WaitAndRead(*waiting, 60000, out, err));
        EXPECT_EQ(waiting->GetExitCode(), 255u);
    }
    {
        ForkedStep crashed(holdLock, true);
        crashed.End();
        out.clear();
        err.clear();
        auto next = Start({"@compile"}, false);
        const auto start = Clock::now();
        EXPECT_TRUE(WaitAndRead(*next, 60000, out, err));
        EXPECT_FALSE(Contains(err, "正在等待")) << err;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    }
}

TEST_F(ProgramRunTest, HandsADocumentToTheRunningInstance) {
    if (withDisplay.empty()) GTEST_SKIP() << "no display: the windowed program runs under Xvfb (make test)";
    ASSERT_TRUE(EnsureGuiApp());
    auto first = Start({}, true);
    ASSERT_TRUE(WaitForInstance(*first, 60000));
    std::int64_t number = 0;
    ASSERT_TRUE(SendInstanceRequest(InstanceFolder(), kInstanceSocketPrefix, first->GetPid(),
                                    "GetQuarrDevSerialNumber", u"", 15000, number));
    EXPECT_EQ(number, 1);

    // A plain document goes to the first instance; the second process ends at once.
    std::string out, err;
    auto second = Start({"文档.q"}, true);
    ASSERT_TRUE(WaitAndRead(*second, 60000, out, err));
    EXPECT_EQ(second->GetExitCode(), 0u);
    EXPECT_FALSE(Contains(out, "启动完毕")) << out;
    // The first instance takes the document up at once (the missing file is reported in a box); while
    // it is busy with that it might not answer the next start's question for its number in time.
    EXPECT_TRUE(WaitUntilAnsweringInTime(*first, 60000)) << "the first instance stayed busy";

    // A solution starts an instance of its own, numbered after the first.
    fs::copy(SampleFolder(), folder.OsFile("s"), fs::copy_options::recursive);
    auto third = Start({folder.OsFile("s/samples.qsln").string()}, true);
    ASSERT_TRUE(WaitForInstance(*third, 60000));
    ASSERT_TRUE(SendInstanceRequest(InstanceFolder(), kInstanceSocketPrefix, third->GetPid(),
                                    "GetQuarrDevSerialNumber", u"", 15000, number));
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(first->HasEnded());
    third->Stop(2000);
    first->Stop(2000);
}

namespace {

// The program run on hostile files: the same scratch world as ProgramRunTest.
class HostileFilesRun : public ProgramRunTest {};

}  // namespace

TEST_F(HostileFilesRun, APackageWithoutADisplayIsRefusedBeforeAnythingStarts) {
    WriteOsFile(folder.OsFile("x.qcip"), "not even a package");
    auto run = Start({folder.OsFile("x.qcip").string()}, false);
    std::string out, err;
    ASSERT_TRUE(WaitAndRead(*run, 60000, out, err));
    EXPECT_EQ(run->GetExitCode(), 1u);
    EXPECT_TRUE(Contains(err, "没有图形显示")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(out.empty()) << out;
    // Nothing was set up, let alone installed.
    EXPECT_FALSE(fs::exists(folder.OsFile("data/QuarrDev")));
}

TEST_F(HostileFilesRun, AConsoleBuildLeavesASolutionWithAnUnreadableProjectAsItWas) {
    const std::string solution =
        "doc_format_version = 1\nname = s\nroot_filter.name = root\n"
        "root_filter.child_filter.num_child_filters = 1\n"
        "root_filter.child_filter.filter1.type = project\n"
        "root_filter.child_filter.filter1.project_file_name = \"p\\\\p.qprj\"\n"
        "root_filter.child_filter.filter1.build_order = 7\n";
    const std::string project =
        "doc_format_version = 1\nproject_identifier = \"nobody.qproject.none.1\"\nroot_filter.name = p\n";
    fs::create_directories(folder.OsFile("sln/p"));
    WriteOsFile(folder.OsFile("sln/s.qsln"), solution);
    WriteOsFile(folder.OsFile("sln/p/p.qprj"), project);
    auto build = Start({"@compile", folder.OsFile("sln/s.qsln").string()}, false);
    std::string out, err;
    ASSERT_TRUE(WaitAndRead(*build, 60000, out, err));
    EXPECT_NE(build->GetExitCode(), 0u);
    EXPECT_EQ(ReadOsFile(folder.OsFile("sln/s.qsln")), solution);
    EXPECT_EQ(ReadOsFile(folder.OsFile("sln/p/p.qprj")), project);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder.OsFile("sln"))) ++entries;
    EXPECT_TRUE(fs::exists(folder.OsFile("sln/.s.qsln.lock"))) << "the build's lock file";
    EXPECT_EQ(entries, 4u) << "no backup or other file beside the solution";
}

// A command-line build of a copy of the server sample: every file that was there before is left exactly
// as it was (the solution and project files are not written again when nothing in them changed) and no
// backup appears beside them.
TEST_F(ProgramRunTest, ABuildOfACopiedServerSampleChangesNoFileItRead) {
    ASSERT_TRUE(fs::exists(SampleFolder() / "samples.qsln"));
    fs::copy(SampleFolder(), folder.OsFile("s"), fs::copy_options::recursive);
    std::vector<std::pair<fs::path, std::string>> before;
    for (const auto& entry : fs::recursive_directory_iterator(folder.OsFile("s")))
        if (entry.is_regular_file()) before.emplace_back(entry.path(), ReadOsFile(entry.path()));
    ASSERT_FALSE(before.empty());
    auto build = Start({"@compile", folder.OsFile("s/samples.qsln").string()}, false);
    std::string out, err;
    ASSERT_TRUE(WaitAndRead(*build, 300000, out, err));
    for (const auto& [path, bytes] : before) EXPECT_EQ(ReadOsFile(path), bytes) << path;
    for (const auto& entry : fs::recursive_directory_iterator(folder.OsFile("s")))
        EXPECT_FALSE(Contains(entry.path().filename().string(), "~qbak")) << entry.path();
}

// The sample solution given on the command line opens in the solution pane: the instance says it has
// that solution open, and a picture of the screen is kept; so is one of the page in which a document
// handed over by a second start is painted.
TEST_F(ProgramRunTest, OpensASolutionInTheSolutionPane) {
    if (withDisplay.empty()) GTEST_SKIP() << "no display: the windowed program runs under Xvfb (make test)";
    ASSERT_TRUE(EnsureGuiApp());
    ASSERT_TRUE(fs::exists(SampleFolder() / "samples.qsln"));
    fs::copy(SampleFolder(), folder.OsFile("s"), fs::copy_options::recursive);
    const std::string solution = folder.OsFile("s/samples.qsln").string();
    auto ide = Start({solution}, true);
    ASSERT_TRUE(WaitForInstance(*ide, 60000));
    std::int64_t answer = 0;
    for (int i = 0; i < 200 && answer == 0; ++i) {
        ASSERT_TRUE(SendInstanceRequest(InstanceFolder(), kInstanceSocketPrefix, ide->GetPid(),
                                        "IsQuarrDevSolutionOpened", FromOsPath(solution), 3000, answer));
        if (answer == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(answer, 1);
    std::int64_t other = 1;
    ASSERT_TRUE(SendInstanceRequest(InstanceFolder(), kInstanceSocketPrefix, ide->GetPid(),
                                    "IsQuarrDevSolutionOpened", FromOsPath(solution + ".x"), 3000, other));
    EXPECT_EQ(other, 0);
    // The tree is drawn a few idle passes later: the picture is taken when the screen has settled.
    wxImage shot;
    EXPECT_TRUE(WaitForScreen(std::chrono::seconds(30), shot, ScreenSettled())) << "the screen kept changing";
    SaveScreenShot(shot, "quarrdev_solution.png");

    // A program document given to a second start opens in a page of the first one, which the editor paints.
    std::string out, err;
    auto second = Start({folder.OsFile("s/hello/main.tsq").string()}, true);
    ASSERT_TRUE(WaitAndRead(*second, 60000, out, err));
    EXPECT_EQ(second->GetExitCode(), 0u);
    // The picture is taken when the page is painted. Nothing moves on the screen meanwhile, so the
    // opening must not wait for an input event.
    EditorPagePainted page;
    const bool painted = WaitForScreen(std::chrono::seconds(30), shot, std::ref(page));
    SaveScreenShot(shot, "quarrdev_document.png");
    EXPECT_TRUE(painted) << "the handed-over document was not painted in 30 s (" << page.Counts() << ")";
    ide->Stop(2000);
}

using EditorViewerWindowIde = ProgramRunTest;

// A generated program given on the command line opens in a page whose viewer paints it: the screen shows
// the editor's background and the band of the caret's line (the program's windows show neither without a
// document).
TEST_F(EditorViewerWindowIde, AGeneratedProgramOpensInAPagePaintedByItsViewer) {
    if (withDisplay.empty()) GTEST_SKIP() << "no display: the windowed program runs under Xvfb (make test)";
    ASSERT_TRUE(EnsureGuiApp());
    const fs::path program = folder.OsFile("程序.tsq");
    WriteOsFile(program, GenerateProgramText(400));

    auto ide = Start({program.string()}, true);
    ASSERT_TRUE(WaitForInstance(*ide, 60000));
    EditorPagePainted page;
    wxImage shot;
    const bool painted = WaitForScreen(std::chrono::seconds(30), shot, std::ref(page));
    SaveScreenShot(shot, "quarrdev_editor_page.png");
    EXPECT_TRUE(painted) << page.Counts();
    ide->Stop(2000);
}

// A user who closes the main window with a program document open ends the program normally: the libraries
// that the document's class library brought into the program are let go before the plug-ins are unloaded
// (once this ended in a crash at exit).
TEST_F(ProgramRunTest, ClosingTheMainWindowWithADocumentOpenEndsTheProgramNormally) {
    if (withDisplay.empty()) GTEST_SKIP() << "no display: the windowed program runs under Xvfb (make test)";
    fs::copy(SampleFolder(), folder.OsFile("s"), fs::copy_options::recursive);
    auto ide = Start({folder.OsFile("s/hello/main.tsq").string()}, true);
    ASSERT_TRUE(WaitForInstance(*ide, 60000));
    // The document and its class library load in the first idle periods after the window shows.
    std::this_thread::sleep_for(std::chrono::seconds(3));

    ASSERT_GT(AskWindowsOfProcessToClose(ide->GetPid()), 0);
    std::string out, err;
    ASSERT_TRUE(WaitAndRead(*ide, 30000, out, err)) << "the program did not end after its window was closed";
    EXPECT_EQ(ide->GetExitCode(), 0u) << err;
}
