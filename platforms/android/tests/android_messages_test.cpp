// The Android plug-in's message table (every row at its id, kinds by band, conversions as declared, the
// texts the callers quote), its catalogue output, the formatting of the plug-in's message box and the box
// itself on the display.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platforms/android/android_message_box.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/pa_com_lib_plugin.h"
#include "tests/support/format_conversions.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

// With no values this plain overload is preferred to the template, so a bare id goes to
// FormatTableMessage alone.
std::u16string Format(int id) { return FormatTableMessage(id).GetText(); }
template <typename... A>
std::u16string Format(int id, const A&... values) {
    return FormatTableMessage(id, values...).GetText();
}

// Keeps just the latest message, because a new call overwrites both fields. A test therefore has
// to check the sink before it sends the next message.
class CRecordingSink : public IMessageOuter {
public:
    std::int64_t OutputMessage(CPrgElement*, int kind, const WCHAR* text) override {
        lastKind = kind;
        // The text is copied, so it can still be compared after the caller's buffer is gone.
        lastText = text;
        return 0;
    }
    // Starts at -1, which is none of the kinds checked below, so a sink that was never called
    // cannot pass for one that received kind 0.
    int lastKind = -1;
    std::u16string lastText;
};

}  // namespace

TEST(AndroidMessages, RowsKindsAndConversionsAgree) {
    // Valid ids run from 0 to 379. Adding or removing a row breaks this line first, and the band
    // limits below then need another look.
    EXPECT_EQ(kAndroidMessageCount, 380);
    for (int id = 0; id < kAndroidMessageCount; ++id) {
        const AndroidMessageRow& row = AndroidMessageTable[id];
        // The conversions found in the text must equal the declared ones. If a text is edited
        // without its declaration, the values passed for it no longer fit.
        EXPECT_EQ(FormatConversions(row.text), row.placeholders) << id;
        // The length counts UTF-16 units without the closing null, so "%s" in row 1 has length 2.
        EXPECT_EQ(static_cast<std::int64_t>(std::u16string(row.text).size()), row.length) << id;
    }
    EXPECT_EQ(std::u16string(AndroidMessageTable[0].text), u"");
    EXPECT_EQ(AndroidMessageTable[0].length, 0);
    EXPECT_EQ(std::u16string(AndroidMessageTable[1].text), u"%s");
    EXPECT_EQ(AndroidMessageTable[1].length, 2);
    // 380 is the first id past the end and -1 the last one before the start. Both give an empty
    // text, not null, which the string constructor here could not take.
    EXPECT_EQ(std::u16string(GetAndroidMessageText(380)), u"");
    EXPECT_EQ(std::u16string(GetAndroidMessageText(-1)), u"");
    // The samples sit on both sides of each change of kind: 120 is still 0, 121 to 137 are 2, and
    // 138 to 379 are 3. An id outside the table falls back to kind 0.
    const struct {
        int id, kind;
    } bands[] = {{0, 0}, {8, 0}, {120, 0}, {121, 2}, {137, 2}, {138, 3}, {377, 3}, {378, 3}, {379, 3}, {380, 0}, {-1, 0}};
    for (const auto& band : bands) EXPECT_EQ(GetAndroidMessageKind(band.id), band.kind) << band.id;
}

TEST(AndroidMessages, QuotedTextsStandAtTheirIds) {
    // A row given by constant ties that constant to its text, while a row given by number pins the
    // position in the table. Inserting an entry in the middle would shift the later ones and fail
    // here.
    const struct {
        int id;
        const char16_t* text;
    } rows[] = {
        {kPaMsgCompilingCannotExit, u"正在编译项目,不能退出系统,请先停止项目编译."},
        {kPaMsgStartingGradle,
         u"正在启动 Gradle 进行生成,过程中会建立缓存数据或下载相关依赖包,可能需要几分钟时间,请耐心等候..."},
        {kPaMsgCategoryBasic, u"基本组件"},
        {kPaMsgCategoryExtendedContainer, u"扩展容器组件"},
        {75, u"正在启动所安装完毕的APK"},
        {77, u"正在启动调试器和调试输出信息监控器"},
        {137,
         u"所指定的安卓APK输出文件纯名称\"%s\"不为有效的英文名称,这将可能导致编译后的APK安装到目的设备失败."
         u"如果项目名称中包括中文字符,请将项目属性\"所输出APK文件纯名称\"的值设置为一个纯英文名称即可. "
         u"已将安卓APK输出文件纯名称修改为默认名称\"QuarrUserApp\"."},
        {139, u"无效的预定义宏名称\"%s\",必须为有效的英文名称."},
        {217,
         u"未找到Java SDK安装目录. 系统对Java SDK的搜寻方法和顺序: 1.查找插件选项中设置的Java SDK安装目录; "
         u"2.查找系统安装目录下的\"tools\\jdk\"子目录; 3.查找JAVA_SDK_HOME/JAVA_HOME环境变量中指定的目录."},
        {244,
         u"未找到布局所需要使用的本地类为\"LinearLayout\"的窗口组件类和/"
         u"或本地类为\"FrameLayout\"的窗口组件类"},
        {336, u"安装APK文件到设备失败"},
        {338, u"获取已经启动APK的进程ID失败"},
        {340, u"重置已绑定本地调试端口失败"},
        {341, u"绑定本地调试端口失败"},
        {364, u"删除编译项目\"%s\"时的数据目录\"%s\"失败,请关闭使用了该目录或该目录内文件的程序后再试."},
    };
    for (const auto& r : rows) EXPECT_EQ(std::u16string(GetAndroidMessageText(r.id)), r.text) << r.id;
    // This entry is long, so its beginning and its end are compared instead of the whole text. The
    // end includes the closing line break.
    const std::u16string loaded = GetAndroidMessageText(kPaMsgDesignContentLoaded);
    EXPECT_TRUE(
        loaded.starts_with(u"载入窗口组件配置及布局信息完毕.\r\n\r\n操作提示:\r\n    1. 在任何位置:\r\n"));
    EXPECT_TRUE(loaded.ends_with(
        u"双引号\"\"作为文本型属性的内容以强制提供空文本属性值(属性内容为空表示使用默认属性值).\r\n"));
}

TEST(AndroidMessages, CatalogueOutputUsesTheKindOfTheBand) {
    CRecordingSink sink;
    // The three values fill the placeholders in order: the project name, then 2 warnings and 3
    // errors. The kind is not passed in; it follows from the id alone.
    OutputCatalogueMessage(&sink, nullptr, kPaMsgBuildFailed, u"hello", 2, 3);
    EXPECT_EQ(sink.lastKind, 0);
    EXPECT_EQ(sink.lastText, u"--- 项目\"hello\"编译或链接失败. 编译过程中共遇到了 2 个警告, 3 个错误.");
    // This id and the next lie in the bands of kind 2 and kind 3, so the same call leads to
    // different kinds without any change by the caller.
    OutputCatalogueMessage(&sink, nullptr, kPaMsgInvalidOutputName, u"你好");
    EXPECT_EQ(sink.lastKind, 2);
    OutputCatalogueMessage(&sink, nullptr, kPaMsgInvalidMacroName, u"1X");
    EXPECT_EQ(sink.lastKind, 3);
    EXPECT_EQ(sink.lastText, u"无效的预定义宏名称\"1X\",必须为有效的英文名称.");
    // Without an outer the call must simply return. Nothing is compared afterwards; getting past
    // this line is the check.
    OutputCatalogueMessage(nullptr, nullptr, kPaMsgText, u"nobody hears this");
}

TEST(AndroidMessages, BoxTextsAreFormattedOnce) {
    // A value holding "%" is shown as it is, never read as a format.
    EXPECT_EQ(Format(kPaMsgWriteFileFailed, u"/tmp/100%s/%d.txt"), u"写出文件\"/tmp/100%s/%d.txt\"失败");
    // If the finished text went through formatting a second time, the "%" followed by a blank
    // would be taken for the start of a conversion.
    EXPECT_EQ(Format(kPaMsgText, u"50% 完成"), u"50% 完成");
    // Values beyond the entry's placeholders are ignored.
    EXPECT_EQ(Format(kPaMsgText, u"甲", u"乙", 3), u"甲");
    // An entry without placeholders comes back exactly as it stands in the table, whatever values
    // are handed along.
    EXPECT_EQ(Format(kPaMsgNoDeviceSelected, u"多余"),
              std::u16string(GetAndroidMessageText(kPaMsgNoDeviceSelected)));
    // The rejected size is passed as text because it is shown as it was typed; "12x" could not be
    // given as a number. The limits 32 and 20000 are integers.
    EXPECT_EQ(Format(kPaMsgPreviewSizeInvalid, u"12x", 32, 20000),
              u"尺寸值\"12x\"无效,必须为32到20000之间的整数");
    // The empty entry gives the empty text.
    EXPECT_EQ(Format(kPaMsgEmpty), u"");
    EXPECT_EQ(Format(kPaMsgEmpty, u"x"), u"");
}

namespace {

// Answers every box with a button instead of showing it, remembering what it would show.
class CBoxCatcher : public wxModalDialogHook {
public:
    // A hook takes effect once registered, so an object of this class has to exist before the
    // first box is opened. Otherwise the box would really show and wait for a user.
    CBoxCatcher() { Register(); }
    ~CBoxCatcher() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        // Other dialogs fail this cast. They are still counted and answered, but the fields keep
        // what the last message box left in them.
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            message = FromWxString(box->GetMessage());
            caption = FromWxString(box->GetTitle());
            style = box->GetMessageDialogStyle();
            parent = box->GetParent();
        }
        ++shown;
        // Any value other than wxID_NONE makes wxWidgets skip the dialog and use the value as its
        // result.
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::u16string message, caption;
    long style = 0;
    wxWindow* parent = nullptr;
    int shown = 0;
};

// Lets the box show, then, once it is on the screen, takes its picture and presses Enter on it.
class CBoxCloser : public wxModalDialogHook, public wxTimer {
public:
    CBoxCloser() { Register(); }
    ~CBoxCloser() override {
        // Exit has normally stopped the timer already. Stopping again is harmless and covers an
        // object that goes away while the timer still runs.
        Stop();
        Unregister();
    }
    int Enter(wxDialog* dialog) override {
        // Null for any other kind of dialog, in which case Notify does nothing.
        box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box) {
            caption = FromWxString(box->GetTitle());
            message = FromWxString(box->GetMessage());
            parent = box->GetParent();
        }
        // The timer repeats about every 200 ms. Its events are still delivered while the caller is
        // blocked, because the modal box runs an event loop of its own.
        Start(200);
        // wxID_NONE lets the box open as usual, so whatever is needed from it is read before this
        // point.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        Stop();
        closed = true;
    }
    void Notify() override {
        // The first two ticks are let pass, which gives the box about 600 ms to appear before
        // anything is done to it.
        if (!box || ++ticks < 3) return;
        if (!picture.IsOk()) {
            // The native box keeps no size of its own in the toolkit: the picture is the whole screen.
            wxScreenDC screen;
            const wxSize size = screen.GetSize();
            wxBitmap shot(size);
            wxMemoryDC memory(shot);
            memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
            // The bitmap has to be released from the device context before it is used elsewhere,
            // here for the conversion to an image.
            memory.SelectObject(wxNullBitmap);
            picture = shot.ConvertToImage();
        }
        // Enter over the middle of the owner, where the box is centred; again a little later should the
        // box not have had the keyboard yet.
        if ((ticks - 3) % 5 != 0) return;
        // Reached at ticks 3, 8, 13 and so on, about one second apart. The owner's real position
        // is asked for, since a window manager may have moved it. The box must have a parent here.
        const wxRect owner = parent->GetScreenRect();
        wxUIActionSimulator keys;
        keys.MouseMove(owner.x + owner.width / 2, owner.y + owner.height / 2);
        keys.Char(WXK_RETURN);
        ++presses;
    }

    wxMessageDialog* box = nullptr;
    std::u16string caption, message;
    wxWindow* parent = nullptr;
    wxImage picture;
    int ticks = 0;
    // Shows that the box was closed by a key press and did not end by itself.
    int presses = 0;
    bool closed = false;
};

// Adds nothing to GuiTest, but googletest does not allow TEST and TEST_F in one suite, so the
// tests that need a display have a suite name of their own.
class AndroidMessagesOnScreen : public GuiTest {};

}  // namespace

TEST_F(AndroidMessagesOnScreen, TheBoxIsAnErrorBoxOverTheGivenWindow) {
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    CBoxCatcher catcher;
    // The name fills the text placeholder and 64 becomes the upper limit in the message.
    AndroidPlugin().OutTableMessage(owner, kPaMsgPreviewNameInvalid, u"a|b", 64);
    EXPECT_EQ(catcher.shown, 1);
    EXPECT_EQ(catcher.caption, u"错误");
    EXPECT_EQ(catcher.message, u"预览尺寸名称\"a|b\"无效,必须为1到64个字符且不能包含'|'字符");
    EXPECT_TRUE(catcher.style & wxICON_ERROR);
    EXPECT_TRUE(catcher.style & wxOK);
    EXPECT_FALSE(catcher.style & wxCANCEL);
    EXPECT_EQ(catcher.parent, owner);
    // Entry 0 shows an empty box; a value with "%" shows unchanged.
    AndroidPlugin().OutTableMessage(owner, kPaMsgEmpty);
    EXPECT_EQ(catcher.message, u"");
    AndroidPlugin().OutTableMessage(owner, kPaMsgReadFileFailed, u"/a/%d%s.txt");
    EXPECT_EQ(catcher.message, u"文件\"/a/%d%s.txt\"读取失败");
    // Counts the three calls so far, which shows that the box with the empty text was opened too
    // and not skipped.
    EXPECT_EQ(catcher.shown, 3);
    // Without a parent the box still shows (the toolkit gives it the active or the top window).
    AndroidPlugin().OutTableMessage(nullptr, kPaMsgNoDeviceSelected);
    EXPECT_EQ(catcher.shown, 4);
    EXPECT_EQ(catcher.message, u"请先在列表中选择欲连接的安卓设备");
    // Top-level windows are given up with Destroy, not with delete, so that wxWidgets can finish
    // their pending events first.
    owner->Destroy();
}

TEST_F(AndroidMessagesOnScreen, TheBoxShowsUntilEnterIsPressed) {
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(40, 40), wxSize(500, 300));
    owner->Show();
    // Lets the frame actually appear and take its place before a box is centred on it and its
    // screen rectangle is read.
    PumpEvents();
    CBoxCloser closer;
    const auto start = std::chrono::steady_clock::now();
    // Returns only once the box has ended, so the time taken below includes the waiting ticks and
    // any repeated key press.
    AndroidPlugin().OutTableMessage(owner, kPaMsgLayoutQualifierExists, u"land");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_GE(closer.presses, 1);
    EXPECT_TRUE(closer.closed);
    EXPECT_EQ(closer.caption, u"错误");
    EXPECT_EQ(closer.message, u"安卓修饰符为\"land\"的布局已经存在");
    EXPECT_EQ(closer.parent, owner);
    ASSERT_TRUE(closer.picture.IsOk());
    const std::filesystem::path file =
        std::filesystem::path(QUARR_SCREENSHOT_DIR) / "android_message_box.png";
    // SaveFile does not create missing folders. Writing PNG also needs the image handler for that
    // format to be registered, which this test does not do itself.
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(closer.picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
    owner->Destroy();
}
