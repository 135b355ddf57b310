// An editor window on a recording window and owner with fixed metrics (16-pixel font, 8-pixel
// characters), for the window's state, layout, caret, keys, hit-tests and edits; beeps and message
// boxes are recorded instead of sounded and shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_look_device.h"
#include "editor/ne_setting_groups.h"
#include "editor/tests/window/recording_viewer_owner.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_print_job.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_element.h"
#include "ui/file_dialogs.h"
#include "ui/fixed_text_metrics.h"
#include "ui/message_beep.h"
#include "ui/message_box.h"
#include "ui/page_target.h"

// A window that records what it is asked to repaint and move.
// A print progress that records each (copy, page) it is shown and cancels at a given call.
class CRecordingPrintProgress : public INEPrintProgress {
public:
    CRecordingPrintProgress(std::vector<std::pair<std::int32_t, std::int32_t>>& shown, int cancelAt)
        : m_shown(shown), m_cancelAt(cancelAt) {}
    bool UpdateProgress(std::int32_t copy, std::int32_t page) override {
        m_shown.emplace_back(copy, page);
        return int(m_shown.size()) != m_cancelAt;
    }

private:
    std::vector<std::pair<std::int32_t, std::int32_t>>& m_shown;
    int m_cancelAt;
};

class CRecordingHost : public INEViewerWindowHost {
public:
    UiSize GetViewSize() override { return size; }
    void Invalidate(const UiRect* rect) override { invalidated.push_back(rect ? std::optional<UiRect>(*rect) : std::nullopt); }
    void ScrollContents(std::int32_t dx, std::int32_t dy, const UiRect*) override { scrolled.push_back({dx, dy}); }
    bool HasFocus() override { return focus; }
    void CreateCaret(std::int32_t width, std::int32_t height) override { caretSize = {width, height}; }
    void DestroyCaret() override { caretSize.reset(); }
    void SetCaretPos(std::int32_t, std::int32_t) override {}
    void ShowCaret(bool shown) override { caretShown = shown; }
    void CaptureMouse(bool capture) override { captured = capture; }
    bool IsCapturingMouse() override { return captured; }
    std::int32_t GetScreenDpiY() override { return screenDpi; }
    UiPoint GetClientOriginOnScreen() override { return origin; }
    std::int64_t AskLineNumber(std::int64_t) override { return -1; }
    void SetPointer(int) override {}
    void SetDragTimer(bool running) override { dragTimer = running; }
    UiPoint GetPointerOnScreen() override { return pointer; }
    UiRect GetMonitorRect() override { return monitor; }
    ITextMetrics& GetMeasuringDevice() override { return metrics; }
    std::uint64_t GetTick() override { return fixedClock ? tick : ++tick; }
    void DrawDragLine(std::int32_t x, std::int32_t, std::int32_t) override { dragLines.push_back(x); }
    void EraseDragLine() override { ++dragLinesErased; }
    wxWindow* GetToolkitWindow() override { return toolkitWindow; }
    void ShowColourPopup(const UiRect& screenButton, std::uint32_t colour, const WCHAR* extraText, std::uint32_t,
                         std::uint64_t elementId, std::int64_t attributeIndex) override {
        colourPopups.push_back({screenButton, colour, extraText, elementId, attributeIndex});
    }
    int TrackFileNameMenu(bool withFile) override {
        menus.push_back(withFile);
        return menuAnswer;
    }
    bool ChooseFontText(CWString& fontText, bool fixedPitchOnly) override {
        fontDialogs.push_back(fixedPitchOnly);
        if (fontAnswer.empty()) return false;
        fontText.Assign(fontAnswer.c_str());
        return true;
    }
    bool ChooseFiles(const FileDialogRequest& request, std::vector<std::u16string>& paths) override {
        fileDialogs.push_back({request.filter, request.initialFolder, request.initialName, request.save, request.multiple});
        paths = fileAnswer;
        return !paths.empty();
    }

    // Printing: the dialog answers printChoice (none: cancelled) and the pages go to a PDF file at
    // printDpi on printPaperMm paper (the choice's output file, else printFile).
    bool ChoosePrint(bool hasSelection, NEPrintChoice& choice) override {
        printDialogs.push_back(hasSelection);
        if (!printChoice) return false;
        choice = *printChoice;
        return true;
    }
    std::unique_ptr<IPageTarget> OpenPageTarget(const NEPrintChoice& choice) override {
        return MakePdfPageTarget(choice.toFile ? choice.outputPath : printFile, printDpi, printPaperMm.cx,
                                 printPaperMm.cy);
    }
    std::unique_ptr<INEPrintProgress> OpenPrintProgress() override {
        return std::make_unique<CRecordingPrintProgress>(progressShown, cancelAtProgress);
    }

    void Clear() {
        invalidated.clear();
        scrolled.clear();
    }
    bool RepaintedAll() const {
        for (const auto& r : invalidated)
            if (!r) return true;
        return false;
    }

    UiSize size{800, 290};
    CFixedTextMetrics metrics;
    std::vector<std::optional<UiRect>> invalidated;
    std::vector<UiPoint> scrolled;
    std::uint64_t tick = 0;
    bool fixedClock = false;  // the tick moves only when a test moves it
    bool focus = false;
    UiPoint origin{100, 50};
    UiPoint pointer{0, 0};
    UiRect monitor{0, 0, 1920, 1080};
    bool dragTimer = false;
    bool caretShown = false;
    std::optional<UiSize> caretSize;
    std::vector<std::int32_t> dragLines;  // x of each drag line drawn
    int dragLinesErased = 0;
    bool captured = false;
    // The cell buttons' editors: what was asked and the answers given.
    struct ColourPopupShown {
        UiRect button;
        std::uint32_t colour;
        std::u16string extraText;
        std::uint64_t elementId;
        std::int64_t attributeIndex;
    };
    struct FileDialogShown {
        std::u16string filter, folder, name;
        bool save, multiple;
    };
    wxWindow* toolkitWindow = nullptr;
    std::vector<ColourPopupShown> colourPopups;
    std::vector<bool> menus;  // withFile of each file-name menu
    int menuAnswer = 0;
    std::vector<bool> fontDialogs;  // fixedPitchOnly of each
    std::u16string fontAnswer;      // empty: cancelled
    std::vector<FileDialogShown> fileDialogs;
    std::vector<std::u16string> fileAnswer;  // empty: cancelled
    std::int32_t screenDpi = 96;
    std::vector<bool> printDialogs;  // hasSelection of each print dialog
    std::optional<NEPrintChoice> printChoice;
    std::u16string printFile;
    std::int32_t printDpi = 300;
    UiSize printPaperMm{210, 297};
    std::vector<std::pair<std::int32_t, std::int32_t>> progressShown;  // (copy, page) of each progress call
    int cancelAtProgress = 0;  // the progress call (1-based) that cancels; 0 for none
};

// A class with two variables and a method with a parameter, a statement and a condition.
inline constexpr WCHAR kSmallClassProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.窗口\n"
    u"\n"
    u"类 样本 {\n"
    u"    变量 甲 为 整数\n"
    u"    变量 乙 为 整数\n"
    u"\n"
    u"    方法 计算 {\n"
    u"        参数 n 为 整数\n"
    u"        和 = 1\n"
    u"        如果 (n > 0) {\n"
    u"            和 = 和 + n\n"
    u"        }\n"
    u"    }\n"
    u"}\n";

// A package, a class and a method whose body holds the statements.
inline std::u16string ProgramWithStatements(std::int64_t statements) {
    std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.滚动\n\n类 长 {\n    方法 m {\n";
    text.reserve(text.size() + std::size_t(statements) * 16);
    for (std::int64_t i = 0; i < statements; ++i) text += u"        和 = 1\n";
    text += u"    }\n}\n";
    return text;
}

// Enter and command 7 offer the undeclared names of the line they leave after the variable dialog by
// default; the window tests declare none (and open no dialog) unless they set the mode themselves.
class NoVariableOffers {
public:
    NoVariableOffers() : m_saved(GetNEGlobalSetting().auto_insert_var_ask_mode) {
        GetNEGlobalSetting().auto_insert_var_ask_mode = CNEGlobalSetting::kAskNoCheck;
    }
    ~NoVariableOffers() { GetNEGlobalSetting().auto_insert_var_ask_mode = m_saved; }
    NoVariableOffers(const NoVariableOffers&) = delete;
    NoVariableOffers& operator=(const NoVariableOffers&) = delete;

private:
    std::int32_t m_saved;
};

class EditorViewFixture : public ::testing::Test {
protected:
    NoVariableOffers noVariableOffers;
    void SetUp() override {
        UseNELookDevice(&device);
        setting.SetFontHeight(16);
        SetMessageBeepRecorder([this](int kind) { beeps.push_back(kind); });
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long) {
            boxes.emplace_back(text);
            return answer;
        });
    }
    void TearDown() override {
        view.reset();
        SetMessageBeepRecorder(nullptr);
        SetMessageBoxAnswerer(nullptr);
        UseNELookDevice(nullptr);
    }
    void Open(std::int64_t statements) { OpenText(ProgramWithStatements(statements), statements); }
    void OpenText(const std::u16string& text, std::int64_t statements = 0) {
        CWString report;
        data.Clear();
        ASSERT_TRUE(data.LoadFromSourceText(text.c_str(), &report));
        data.RenumberLines();
        view = std::make_unique<CNEPrgViewerWnd>(nullptr, data, &owner, setting);
        ASSERT_TRUE(view->Create(&host));
        firstStatement = data.GetTotalRows() - statements;
    }
    std::int32_t Top() const { return owner.pos[kViewerBarVertical]; }
    void SetTop(std::int32_t row) { owner.pos[kViewerBarVertical] = row; }
    // The first element of the kind with the name, in tree order.
    CPrgElement* Find(const WCHAR* name, int kind) const {
        for (CPrgElement* e = data.GetTopGroup().GetCount() ? data.GetTopGroup().GetAt(0) : nullptr; e;
             e = e->NextInTreeOrder())
            if (e->GetKind() == kind && std::u16string(e->GetName()) == name) return e;
        ADD_FAILURE() << "no element of kind " << kind;
        return nullptr;
    }
    // The index of the column kind in the element's data row (-1 and a failure when it has none).
    std::int64_t CellOf(const CPrgElement& e, int columnKind) {
        ElementRowPos pos;
        EXPECT_TRUE(data.FindRow(GetFirstDataRow(e), pos));
        int count = 0;
        const int* columns = GetRowColumns(pos.rowKind, &count);
        for (int i = 0; i < count; ++i)
            if (columns[i] == columnKind) return i;
        ADD_FAILURE() << "no column " << columnKind;
        return -1;
    }
    const ViewSelection& Sel() const { return view->GetSelection(); }
    // The caret as (row, cell, character).
    RowPos Caret() const { return RowPos{Sel().caretRow, Sel().caretCell, Sel().caretChar}; }

    CFixedTextMetrics device;
    CNEDocSetting setting;
    CNEPrgDocData data{kPrgDocKindText, nullptr, nullptr, nullptr, 0};
    CRecordingViewerOwner owner;
    CRecordingHost host;
    std::unique_ptr<CNEPrgViewerWnd> view;
    std::int64_t firstStatement = 0;
    std::vector<int> beeps;
    std::vector<std::u16string> boxes;
    int answer = 0;  // the button every message box answers with
};

inline bool operator==(const RowPos& a, const RowPos& b) {
    return a.row == b.row && a.cell == b.cell && a.character == b.character;
}
inline std::ostream& operator<<(std::ostream& out, const RowPos& p) {
    return out << "(" << p.row << ", " << p.cell << ", " << p.character << ")";
}
