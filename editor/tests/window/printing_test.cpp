// Printing to a PDF file read back with pdfinfo and pdftotext, and rows copied to the clipboard as an
// image: pages and their numbers, page ranges, selections, tall rows, folds, cancelling, the error
// messages and a printer coarser than the screen.
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "editor/ne_doc_setting.h"
#include "editor/tests/window/view_fixture.h"
#include "model/compile/compile_message_texts.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/toolkit_queries.h"

namespace {

// A method whose body holds the statements "值 = 1" to "值 = n", each its own row.
std::u16string NumberedProgram(int statements, const std::u16string& extra = u"") {
    // The numbered rows go into one method of one class, and extra follows them inside the same
    // method body. A caller can so add rows that are not plain numbers, as the tall row test does.
    std::u16string text =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.打印\n\n类 长 {\n    变量 值 为 整数\n    方法 m "
        u"{\n";
    for (int i = 1; i <= statements; ++i) {
        const std::string number = std::to_string(i);
        text += u"        值 = " + std::u16string(number.begin(), number.end()) + u"\n";
    }
    text += extra + u"    }\n}\n";
    return text;
}

// Returns what the shell command wrote to its standard output. The exit status is dropped, so a
// command that fails and one that prints nothing both give an empty or partial string.
std::string Run(const std::string& command) {
    std::string out;
    // The deleter closes the pipe on every return. When popen gives null the deleter is not called
    // and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[4096];
    // The byte count of each read is kept, so zero bytes in the output survive. A read of 0 bytes,
    // at the end or on an error, stops the loop.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
    return out;
}

bool HavePoppler() { return !Run("command -v pdftotext pdfinfo 2>/dev/null").empty(); }

// Gives -1 when pdfinfo reports no page count, for example because the PDF was never written.
// Loops from page 1 to the result then run zero times.
int PageCount(const std::filesystem::path& pdf) {
    std::smatch match;
    const std::string info = Run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

// Pages count from 1. The same number as first and last page limits pdftotext to that page, and
// the lone dash sends the text to standard output, where Run collects it.
std::string PageText(const std::filesystem::path& pdf, int page) {
    const std::string p = std::to_string(page);
    return Run("pdftotext -f " + p + " -l " + p + " '" + pdf.string() + "' - 2>/dev/null");
}

// The statement numbers "值 = n" printed on the page, in order.
std::vector<int> NumbersOn(const std::string& text) {
    // Only digits right after the equals sign match, so a row that assigns a quoted string adds no
    // number. The tall row test relies on this.
    std::vector<int> numbers;
    const std::regex statement("值\\s*=\\s*(\\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), statement); it != std::sregex_iterator();
         ++it)
        numbers.push_back(std::stoi((*it)[1]));
    return numbers;
}

// "第 N 页" as pdftotext gives it (it may join the short number to its neighbours).
bool HasFooter(const std::string& text, int page) {
    // The number must stand directly between the two characters, white space aside, so looking for
    // page 1 does not match the footer of page 12.
    return std::regex_search(text, std::regex("第\\s*" + std::to_string(page) + "\\s*页"));
}

// Each test prints through the host to a PDF in its own scratch folder and compares the numbers
// read back from the pages with the statements it put into the program.
class EditorPrinting : public EditorViewFixture {
protected:
    void SetUp() override {
        EditorViewFixture::SetUp();
        // GTEST_SKIP returns from SetUp and the test body does not run, so the print file is set
        // only when both the display and the PDF tools are there.
        if (!EnsureGuiApp()) GTEST_SKIP() << "no display";
        if (!HavePoppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
        host.printFile = FromOsPath(Pdf().string());
    }
    std::filesystem::path Pdf() const { return scratch.OsFile("print.pdf"); }
    // Prints with the choice; the pages' statement numbers in order, each page checked for its footer.
    std::vector<int> PrintAndRead(const NEPrintChoice& choice, std::vector<int>* footers = nullptr) {
        // The choice stands in for the user's answer to the print dialog. The result of
        // PrintDocument is not looked at here: a print that leaves no PDF shows up as an empty
        // list of numbers.
        host.printChoice = choice;
        view->PrintDocument();
        std::vector<int> numbers;
        const int pages = PageCount(Pdf());
        for (int p = 1; p <= pages; ++p) {
            const std::string text = PageText(Pdf(), p);
            for (int n : NumbersOn(text)) numbers.push_back(n);
            // Every number from 1 to 32 is tried on each page, so a missing footer, a wrong one or
            // two on one page all change the list. A document longer than 32 pages would lose its
            // later footers here.
            if (footers)
                for (int f = 1; f <= 32; ++f)
                    if (HasFooter(text, f)) footers->push_back(f);
        }
        return numbers;
    }
    // Both ends are included, and from above to gives an empty list.
    std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i <= to; ++i) r.push_back(i);
        return r;
    }
    // Statement 1 is at firstStatement, so statement 5 is four rows further down.
    std::int64_t RowOfStatement(int n) const { return firstStatement + n - 1; }

    ScratchFolder scratch;
};

TEST_F(EditorPrinting, EveryRowOnceWithPageNumbersBelowEachPage) {
    OpenText(NumberedProgram(400), 400);
    std::vector<int> footers;
    EXPECT_EQ(PrintAndRead(NEPrintChoice{}, &footers), Range(1, 400));
    const int pages = PageCount(Pdf());
    ASSERT_GE(pages, 5);
    EXPECT_EQ(footers, Range(1, pages));
    EXPECT_TRUE(boxes.empty());
    // The progress shows each page of the copy before it is laid out.
    ASSERT_EQ(host.progressShown.size(), std::size_t(pages));
    // The copy counts from 0 and the page from 1: the first entry is (0, 1), the second (0, 2).
    for (int p = 1; p <= pages; ++p) EXPECT_EQ(host.progressShown[std::size_t(p - 1)], std::make_pair(0, p));
}

TEST_F(EditorPrinting, PageRangeLaysOutTheOthersButPrintsOnlyItsPages) {
    OpenText(NumberedProgram(400), 400);
    std::vector<std::vector<int>> full;
    PrintAndRead(NEPrintChoice{});
    ASSERT_GE(PageCount(Pdf()), 5);
    // full counts from 0, so full[1] holds the numbers of page 2 and full[2] those of page 3.
    for (int p = 1; p <= 3; ++p) full.push_back(NumbersOn(PageText(Pdf(), p)));
    NEPrintChoice range;
    range.pageRange = true;
    range.fromPage = 2;
    range.toPage = 3;
    std::vector<int> footers;
    PrintAndRead(range, &footers);
    ASSERT_EQ(PageCount(Pdf()), 2);
    // The footers keep the numbers of the whole document: the first page of this PDF says 2, not
    // 1.
    EXPECT_EQ(footers, (std::vector<int>{2, 3}));
    EXPECT_EQ(NumbersOn(PageText(Pdf(), 1)), full[1]);
    EXPECT_EQ(NumbersOn(PageText(Pdf(), 2)), full[2]);
}

TEST_F(EditorPrinting, SelectionPrintsItsRows) {
    struct Case {
        int anchor, caret;
        bool rowMode;
        int first, last;
    } cases[] = {
        {10, 5, false, 6, 10},  // the caret above the anchor: from the row after the caret's
        {10, 5, true, 5, 10},  {5, 10, false, 5, 9},  // below: up to the row before the caret's
        {5, 10, true, 5, 10},  {7, 7, true, 7, 7},
    };
    // Each case loads a fresh program, so no selection carries over. In the first, the anchor at
    // statement 10 and the caret at 5 without row mode must print 6 to 10; row mode adds the
    // caret's row and gives 5 to 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor << " -> " << c.caret << " rows " << c.rowMode);
        OpenText(NumberedProgram(20), 20);
        ViewSelection selection;
        selection.anchorRow = RowOfStatement(c.anchor);
        selection.caretRow = RowOfStatement(c.caret);
        selection.caretChar = 1;
        selection.rowMode = c.rowMode;
        view->SetSelection(selection, 0, false, -1);
        NEPrintChoice choice;
        choice.selection = true;
        EXPECT_EQ(PrintAndRead(choice), Range(c.first, c.last));
        EXPECT_EQ(host.printDialogs.back(), true);
    }
}

TEST_F(EditorPrinting, ARowTallerThanThePageStandsAloneOnItsPage) {
    // At 9000 characters the one literal wraps to more than a page. Expected are statements 1 to 3
    // on page 1, the literal alone on page 2 and statement 4 on page 3.
    std::u16string literal(9000, u'字');
    OpenText(NumberedProgram(3, u"        值 = \"" + literal + u"\"\n        值 = 4\n"), 5);
    ASSERT_EQ(PrintAndRead(NEPrintChoice{}), Range(1, 4));
    ASSERT_EQ(PageCount(Pdf()), 3);
    EXPECT_EQ(NumbersOn(PageText(Pdf(), 1)), Range(1, 3));
    const std::string tall = PageText(Pdf(), 2);
    EXPECT_TRUE(NumbersOn(tall).empty());
    EXPECT_NE(tall.find("字字字"), std::string::npos);
    EXPECT_TRUE(HasFooter(tall, 2));
    EXPECT_EQ(NumbersOn(PageText(Pdf(), 3)), (std::vector<int>{4}));
}

TEST_F(EditorPrinting, FoldsArePrintedUnfoldedAndStayFolded) {
    OpenText(NumberedProgram(30), 30);
    view->ExpandOrCollapseAll(false);
    const std::int64_t rows = data.GetTotalRows();
    std::vector<std::uint32_t> flags;
    for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
        flags.push_back(e->GetEditFlags());
    // Fewer rows than statements proves that the folding took effect. Without this check the test
    // could pass on a program that was never folded.
    ASSERT_LT(rows, 30);
    EXPECT_EQ(PrintAndRead(NEPrintChoice{}), Range(1, 30));
    EXPECT_EQ(data.GetTotalRows(), rows);
    std::size_t i = 0;
    // The walk takes the same tree order as the one before printing, so flags[i] belongs to the
    // same element as long as printing leaves the tree as it was.
    for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder(), ++i)
        EXPECT_EQ(e->GetEditFlags(), flags[i]);
}

TEST_F(EditorPrinting, CancellingAtTheFirstPageAbortsSilently) {
    OpenText(NumberedProgram(400), 400);
    // The first progress update already answers with a cancel, so one update is recorded and no
    // PDF may remain.
    host.cancelAtProgress = 1;
    host.printChoice = NEPrintChoice{};
    EXPECT_FALSE(view->PrintDocument());
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(host.progressShown.size(), 1u);
    // A cancel between pages aborts the same way.
    host.progressShown.clear();
    host.cancelAtProgress = 3;
    EXPECT_FALSE(view->PrintDocument());
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditorPrinting, PrintToFileProposesAPrnFileAndWritesThere) {
    OpenText(NumberedProgram(5), 5);
    NEPrintChoice choice;
    choice.toFile = true;
    host.printChoice = choice;
    // The answer has no extension, yet the output is looked for under the name with .prn added.
    host.fileAnswer = {FromOsPath(scratch.OsFile("输出").string())};
    EXPECT_TRUE(view->PrintDocument());
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].filter, u"打印输出文件 (*.prn)|*.prn|所有文件 (*.*)|*.*||");
    EXPECT_EQ(host.fileDialogs[0].name, u".prn");
    EXPECT_TRUE(host.fileDialogs[0].save);
    // pdfinfo can count the page because the .prn file holds a PDF here, whatever its extension.
    EXPECT_EQ(PageCount(scratch.OsFile("输出.prn")), 1);
    // Cancelling the file dialog prints nothing.
    host.fileAnswer.clear();
    host.progressShown.clear();
    EXPECT_FALSE(view->PrintDocument());
    EXPECT_TRUE(host.progressShown.empty());
    // The folder goes, and so does everything after the first dot of the name, not just the last
    // extension.
    EXPECT_EQ(ProposePrintFileName(u"C:\\程序\\样本.窗口.tsq"), u"样本.prn");
}

// A page target whose pages cannot start.
class CRefusingPageTarget : public IPageTarget {
public:
    PageGeometry GetGeometry() const override { return PageGeometry{96, 96, 800, 1100}; }
    bool StartDocument() override { return true; }
    // The null surface is the failure under test. StartDocument has succeeded by then, so the job
    // must end through AbortDocument and not through EndDocument.
    IDrawSurface* StartPage(double, double, double) override { return nullptr; }
    bool EndPage() override { return true; }
    bool EndDocument() override { return ended = true; }
    void AbortDocument() override { aborted = true; }
    bool ended = false, aborted = false;
};

TEST_F(EditorPrinting, FailuresShowTheirMessages) {
    OpenText(NumberedProgram(5), 5);
    // Paper of 5 by 5 mm leaves no usable page, so the print stops with a message before any file
    // exists.
    host.printPaperMm = UiSize{5, 5};
    host.printChoice = NEPrintChoice{};
    EXPECT_FALSE(view->PrintDocument());
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"打印页面尺寸过小"});
    EXPECT_FALSE(std::filesystem::exists(Pdf()));

    boxes.clear();
    CRecordingPrintProgress progress(host.progressShown, 0);
    CRefusingPageTarget refusing;
    NEPrintJob job;
    // PrintJobPages is called directly, past the print dialog, so the test sets the row range
    // itself.
    job.endRow = data.GetTotalRows();
    EXPECT_FALSE(view->PrintJobPages(job, refusing, progress));
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"开始打印页失败"});
    EXPECT_TRUE(refusing.aborted);
    EXPECT_FALSE(refusing.ended);

    boxes.clear();
    // A first row equal to the row count lies past the last row, so no row can be found to start
    // from.
    job.firstRow = data.GetTotalRows();
    EXPECT_FALSE(view->PrintJobPages(job, refusing, progress));
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"查找所选择范围的首行失败"});

    // A copy taller than any picture can be.
    boxes.clear();
    OpenText(NumberedProgram(3000), 3000);
    view->RunStandardCommand(8, nullptr);
    EXPECT_FALSE(view->CopyRowsAsBitmap());
    EXPECT_EQ(boxes,
              std::vector<std::u16string>{
                  u"创建用作存放欲复制内容的位图失败,请检查所复制程序范围是否过大或者改为复制黑白图像."});
}

TEST_F(EditorPrinting, APrinterCoarserThanTheScreenScalesByTheRealRatio) {
    OpenText(NumberedProgram(400), 400);
    // The printer has 150 dots where the screen has 192, a ratio of 0.78125. A ratio cut to a
    // whole number would be 0.
    host.screenDpi = 192;
    host.printDpi = 150;
    std::vector<int> footers;
    EXPECT_EQ(PrintAndRead(NEPrintChoice{}, &footers), Range(1, 400));
    const int coarse = PageCount(Pdf());
    EXPECT_EQ(footers, Range(1, coarse));
    // A unit is a screen pixel at any printer resolution: a finer printer lays out the same pages.
    host.printDpi = 600;
    PrintAndRead(NEPrintChoice{});
    EXPECT_EQ(PageCount(Pdf()), coarse);
    EXPECT_TRUE(boxes.empty());
}

// The image on the clipboard.
wxImage ClipboardImage() {
    wxClipboardLocker locker;
    wxBitmapDataObject object;
    // An invalid image is returned when the clipboard cannot be opened or holds no bitmap; the
    // caller has to check IsOk.
    if (!locker || !wxTheClipboard->GetData(object)) return wxImage();
    return object.GetBitmap().ConvertToImage();
}

TEST_F(EditorPrinting, RowsCopiedAsAnImageAreCroppedInColourOrBlackAndWhite) {
    if (ClipboardIsShared()) GTEST_SKIP() << "the clipboard is another program's too";
    OpenText(NumberedProgram(5), 5);
    ViewSelection selection;
    selection.anchorRow = RowOfStatement(1);
    selection.caretRow = RowOfStatement(5);
    selection.rowMode = true;
    view->SetSelection(selection, 0, false, -1);
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "black and white");
        // The same selection is copied twice, and only this setting differs between the two
        // rounds.
        setting.copy_color_bitmap = colour ? 1 : 0;
        ASSERT_TRUE(view->CopyRowsAsBitmap());
        const wxImage image = ClipboardImage();
        ASSERT_TRUE(image.IsOk());
        // Short lines: narrower than the least painting width with its margins, cropped to what was
        // painted, which starts the margin's width from the left edge.
        EXPECT_LT(image.GetWidth(), 800);
        // Content: pixels unlike the background of the top-left corner.
        const unsigned char* corner = image.GetData();
        bool other = false;
        // Starting at the width means that an image without content keeps that value, which fails
        // the upper bound below for any image wider than 14 pixels.
        int leftmostContent = image.GetWidth();
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                // Any pixel that is neither pure black nor pure white sets this, a grey from
                // smoothed text edges too. The black and white copy must therefore have no such
                // pixel, the colour copy at least one.
                other = other || !((r == 0 && g == 0 && b == 0) || (r == 255 && g == 255 && b == 255));
                if (r != corner[0] || g != corner[1] || b != corner[2])
                    leftmostContent = std::min(leftmostContent, x);
            }
        EXPECT_EQ(other, colour);
        if (!colour) {
            // The pixels are known to be pure black or white at this point, so a red value of 255
            // means a white background.
            EXPECT_EQ(corner[0], 255);
        }
        EXPECT_GE(leftmostContent, 8);
        EXPECT_LE(leftmostContent, 14);
    }
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
