// The sample solution's programs and the new-project template, as the plug-in ships them: generation-only
// builds against the basic class library end with message 61, the generated C++ links with the runtime
// through mingw-w64, hello_console runs under wine, and hello_window shows its laid-out window under the
// test's display, ends with 5 by its button and with 0 by Alt+F4.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <wx/dcmemory.h>

#include "platforms/windows/tests/runtime/mingw_wine.h"
#include "platforms/windows/tests/win_generation_fixture.h"
#include "tests/support/program_runner.h"
#include "ui/tests/gui_test.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSamplesFolder = fs::path(QUARR_SOURCE_DIR) / "samples/qprj_win";
const fs::path kTemplateMain = kWinDataFolder / "wizard/template/win_window/project_tsq/main.tsq";
// hello_window's layout: the design client size and the places of its label and button.
constexpr int kClientWidth = 300, kClientHeight = 170;
const wxRect kLabelPlace(20, 20, 260, 24), kButtonPlace(20, 60, 260, 90);
constexpr auto kWindowLimit = std::chrono::seconds(60);

class WinSamples : public WinGenerationFixture {
protected:
    // The runtime compiled once for the suite.
    static void SetUpTestSuite() {
        s_work = new ScratchFolder;
        s_mingw = new MingwCompiler(s_work->OsFile("mingw"));
        s_prepared = s_mingw->Prepare();
        if (s_prepared.empty()) s_prepared = s_mingw->CompileRuntime();
    }
    static void TearDownTestSuite() {
        delete s_mingw;
        delete s_work;
    }

    // A generation-only build of the project's start document with the basic class library, as the
    // project lists it; the build's last message.
    std::string GenerateOnly(const fs::path& main, const char16_t* resultType) {
        SetOption(u"project.result_type", resultType);
        documentPaths = {FromOsPath((kWinDataFolder / "classlib/sys/basic/basic.tsq").string()), FromOsPath(main.string())};
        EXPECT_TRUE(Build()) << Messages();
        const std::vector<std::string> texts = caller.Texts();
        return texts.empty() ? std::string() : texts.back();
    }
    // The generated sources compiled and linked with the runtime; the tool chain's messages on failure.
    std::string LinkProgram(const fs::path& program, bool windowed) {
        if (!s_prepared.empty()) return s_prepared;
        std::vector<fs::path> sources, objects;
        for (const auto& entry : fs::directory_iterator(SourceFolder()))
            if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
        std::sort(sources.begin(), sources.end());
        // A window program's entry point is wWinMain.
        const std::string failure = s_mingw->Compile(sources, "-I" + Quoted(SourceFolder()) + (windowed ? " -U_QUARR_CONSOLE_EXE" : ""), objects);
        return failure.empty() ? s_mingw->Link(objects, program, windowed ? "-mwindows" : "") : failure;
    }
    fs::path Program(const std::string& name) const { return work.OsFile(name); }

    ScratchFolder work;
    static ScratchFolder* s_work;
    static MingwCompiler* s_mingw;
    static std::string s_prepared;
};

ScratchFolder* WinSamples::s_work = nullptr;
MingwCompiler* WinSamples::s_mingw = nullptr;
std::string WinSamples::s_prepared;

// This process's environment with the wine prefix, HOME and the XDG folders of the build tree.
std::vector<std::string> WineVariables() {
    std::vector<std::string> environment;
    const std::vector<std::string> own = WineEnvironmentVariables();
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : own) replaced = replaced || mine.rfind(name, 0) == 0;
        if (!replaced) environment.push_back(variable);
    }
    environment.insert(environment.end(), own.begin(), own.end());
    return environment;
}

// xdotool with the arguments; its standard output.
std::string XdoTool(const std::vector<std::string>& arguments) {
    std::string out, err;
    auto child = StartProgram("xdotool", arguments, nullptr);
    WaitAndReadProgram(*child, 30000, out, err);
    return out;
}

// The X window of the title, waited for; empty when it does not show in time.
std::string WaitForWindow(const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + kWindowLimit;
    while (std::chrono::steady_clock::now() < end) {
        const std::string found = XdoTool({"search", "--onlyvisible", "--name", "^" + title + "$"});
        if (!found.empty()) return found.substr(0, found.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return {};
}

// The window's place on the screen.
wxRect WindowRect(const std::string& window) {
    std::istringstream lines(XdoTool({"getwindowgeometry", "--shell", window}));
    wxRect rect;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find('='));
        const int value = std::atoi(line.c_str() + line.find('=') + 1);
        if (name == "X") rect.x = value;
        if (name == "Y") rect.y = value;
        if (name == "WIDTH") rect.width = value;
        if (name == "HEIGHT") rect.height = value;
    }
    return rect;
}

bool Differs(const wxImage& image, int x, int y, const wxColour& background) {
    return std::abs(image.GetRed(x, y) - background.Red()) + std::abs(image.GetGreen(x, y) - background.Green()) +
               std::abs(image.GetBlue(x, y) - background.Blue()) > 48;
}
// How many pixels of the rectangle differ from the background.
int DifferingPixels(const wxImage& image, const wxRect& rect, const wxColour& background) {
    int count = 0;
    for (int y = rect.y; y < rect.GetBottom() + 1; ++y)
        for (int x = rect.x; x < rect.GetRight() + 1; ++x) count += Differs(image, x, y, background);
    return count;
}
// A line of the rectangle's edge: one of the rows or columns within 2 pixels of it differs from the
// background along at least nine tenths of the edge's inner part.
bool EdgeDrawn(const wxImage& image, const wxRect& edge, const wxColour& background) {
    const bool row = edge.height == 1;
    for (int shift = -2; shift <= 2; ++shift) {
        const wxRect line = row ? wxRect(edge.x + 6, edge.y + shift, edge.width - 12, 1)
                                : wxRect(edge.x + shift, edge.y + 6, 1, edge.height - 12);
        if (DifferingPixels(image, line, background) * 10 >= (row ? line.width : line.height) * 9) return true;
    }
    return false;
}

}  // namespace

// The runtime's window classes by themselves: a laid-out form with a panel, a label and buttons under wine
// on the display (texts, design sizes, groups, clicks, closing, the program's and a modal loop).
TEST_F(WinSamples, RuntimeWindowClassesPassTheirChecks) {
    ASSERT_EQ(s_prepared, "");
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ASSERT_EQ(EnsureWinePrefix(), "");
    std::vector<fs::path> objects;
    ASSERT_EQ(s_mingw->Compile({kWinTestsFolder / "runtime/win_check.cpp"}, "", objects), "");
    ASSERT_EQ(s_mingw->Link(objects, Program("win_check.exe")), "");
    const WineResult result = RunUnderWine(Program("win_check.exe"));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("FAILED"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.rfind("checks passed: ", 0), 0u) << result.output;
}

// The template's form program and hello_console: generated, linked, and the console program run.
TEST_F(WinSamples, TemplateAndHelloConsoleGenerateLinkAndRun) {
    ASSERT_EQ(s_prepared, "");
    EXPECT_EQ(GenerateOnly(kTemplateMain, u"0"), WinMessage(kPwMsgBuildCompiled, u"演示", 0)) << Messages();
    EXPECT_EQ(LinkProgram(Program("template.exe"), true), "");

    ASSERT_EQ(EnsureWinePrefix(), "");
    EXPECT_EQ(GenerateOnly(kSamplesFolder / "hello_console/main.tsq", u"2"), WinMessage(kPwMsgBuildCompiled, u"演示", 0))
        << Messages();
    ASSERT_EQ(LinkProgram(Program("hello_console.exe"), false), "");
    const WineResult result = RunUnderWine(Program("hello_console.exe"));
    EXPECT_EQ(result.output, "你好, Quarr\r\n");
    EXPECT_EQ(result.exitCode, 7);
}

// hello_window: the window found by its title, its label and button drawn at their layout places, a click
// on the button ends it with 5 and Alt+F4 on a second run with 0.
TEST_F(WinSamples, HelloWindowShowsItsLayoutAndEndsByButtonOrSystem) {
    ASSERT_EQ(s_prepared, "");
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ASSERT_EQ(std::system("command -v xdotool > /dev/null 2>&1"), 0) << "scripts/install-deps installs xdotool";
    ASSERT_TRUE(EnsureGuiApp());
    ASSERT_EQ(EnsureWinePrefix(), "");
    EXPECT_EQ(GenerateOnly(kSamplesFolder / "hello_window/main.tsq", u"0"), WinMessage(kPwMsgBuildCompiled, u"演示", 0))
        << Messages();
    const fs::path program = Program("hello_window.exe");
    ASSERT_EQ(LinkProgram(program, true), "");
    const std::vector<std::string> environment = WineVariables();

    const struct {
        const char* how;
        bool photograph;
        int exitCode;
    } cases[] = {{"button", true, 5}, {"Alt+F4", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto child = StartProgram("wine", {program.string()}, &environment);
        const std::string window = WaitForWindow("你好, 窗口");
        ASSERT_FALSE(window.empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const wxRect rect = WindowRect(window);
        ASSERT_GE(rect.width, kClientWidth);
        ASSERT_GE(rect.height, kClientHeight);
        // The client area lies at the bottom of the X window, centred, whether or not it holds a frame.
        const int left = (rect.width - kClientWidth) / 2, top = rect.height - kClientHeight - left;
        if (c.photograph) {
            const wxImage shot = CaptureScreenRect(rect);
            ASSERT_TRUE(shot.IsOk());
            fs::create_directories(QUARR_SCREENSHOT_DIR);
            shot.SaveFile((fs::path(QUARR_SCREENSHOT_DIR) / "hello_window.png").string(), wxBITMAP_TYPE_PNG);
            const wxColour background(shot.GetRed(left + 5, top + 5), shot.GetGreen(left + 5, top + 5),
                                      shot.GetBlue(left + 5, top + 5));
            const wxRect button = kButtonPlace, label = kLabelPlace;
            const wxRect b(button.x + left, button.y + top, button.width, button.height);
            // The button's four edges are drawn where the layout puts them, and nothing just outside them.
            EXPECT_TRUE(EdgeDrawn(shot, wxRect(b.x, b.y, b.width, 1), background));
            EXPECT_TRUE(EdgeDrawn(shot, wxRect(b.x, b.GetBottom(), b.width, 1), background));
            EXPECT_TRUE(EdgeDrawn(shot, wxRect(b.x, b.y, 1, b.height), background));
            EXPECT_TRUE(EdgeDrawn(shot, wxRect(b.GetRight(), b.y, 1, b.height), background));
            EXPECT_EQ(DifferingPixels(shot, wxRect(b.x, b.y - 6, b.width, 2), background), 0);
            EXPECT_EQ(DifferingPixels(shot, wxRect(b.x - 6, b.y, 2, b.height), background), 0);
            // The label's text is inside its place; left of it and between it and the button nothing is drawn.
            EXPECT_GT(DifferingPixels(shot, wxRect(label.x + left, label.y + top, label.width, label.height), background), 20);
            EXPECT_EQ(DifferingPixels(shot, wxRect(left, label.y + top, label.x - 2, label.height), background), 0);
            EXPECT_EQ(DifferingPixels(shot, wxRect(label.x + left, label.GetBottom() + top + 3, label.width, 8), background), 0);
            XdoTool({"mousemove", "--window", window, std::to_string(b.x + b.width / 2), std::to_string(b.y + b.height / 2)});
            XdoTool({"click", "1"});
        } else {
            XdoTool({"windowfocus", "--sync", window});
            XdoTool({"key", "alt+F4"});
        }
        std::string out, err;
        ASSERT_TRUE(WaitAndReadProgram(*child, 60000, out, err));
        EXPECT_EQ(child->GetExitCode(), static_cast<unsigned>(c.exitCode)) << err;
    }
}
