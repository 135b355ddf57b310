// The editor window's printing and its copy of rows as an image. Both paint rows with the row routine:
// printing in the print palette on pages of a page target, from an unfolded private copy of the document
// (the window's own fold state stays as it is); the image copy in colour or in black and white, cropped
// to what was painted, onto the clipboard.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <vector>

#include "editor/document/ne_row_cells.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_print_job.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "model/forms/prg_doc_copy.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "plugin_api/viewer_owner.h"
#include "port/wide_format.h"
#include "ui/clipboard_image.h"
#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/page_target.h"
#include "ui/wx_draw_surface.h"

namespace {

constexpr WCHAR kPrintFileFilter[] = u"打印输出文件 (*.prn)|*.prn|所有文件 (*.*)|*.*||";
constexpr WCHAR kStartDocFailed[] = u"开始打印文档失败";
constexpr WCHAR kEndDocFailed[] = u"完成打印文档失败";
// The margin around the printed page body, in screen pixels.
constexpr std::int32_t kPageMargin = 12;
// The space around an image copy and its least width.
constexpr std::int32_t kImageMargin = 10;
// This is the least width of the row area without its margins, so the smallest canvas before
// cropping is 780 + 2 * 10 = 800 pixels wide.
constexpr std::int32_t kImageMinWidth = 780;
// The largest side of a picture the toolkit can make.
constexpr std::int32_t kImageMaxSide = 32767;

// Looks for a dot only after the last separator, so a dot in a folder name does not count:
// "C:\a.b\out" has no extension, "C:\a.b\out.txt" has one.
bool HasExtension(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    return path.find(u'.', slash == std::u16string::npos ? 0 : slash + 1) != std::u16string::npos;
}

// Lets a unique_ptr give up the document copy through Release() instead of delete, so each way out
// of PrintJobPages drops the reference.
struct CopyRelease {
    void operator()(CPrgDocData* data) const { data->Release(); }
};

}  // namespace

// Turns the selection into an inclusive row range. Without rowMode the caret's row is left out:
// anchor 3 with caret 5 gives 3 to 4, and anchor 5 with caret 3 gives 4 to 5. With rowMode both
// give 3 to 5.
void GetSelectionRowRange(const ViewSelection& selection, std::int64_t& first, std::int64_t& last) {
    const std::int64_t a = selection.anchorRow, c = selection.caretRow, w = selection.rowMode ? 1 : 0;
    if (c < a) {
        first = c + (1 - w);
        last = a;
    } else {
        first = a;
        // The bound a + 1 keeps the range from becoming empty when anchor and caret share a row:
        // for 3 and 3 without rowMode, max(3, 4) - 1 = 3.
        last = std::max(c + w, a + 1) - 1;
    }
}

// Matches elements by id and keeps the offset inside the element: if an element starts at row 12
// in the source and at row 30 in the copy, row 14 becomes 32. Returns -1 when the row or its
// element cannot be found, which PrintJobPages turns into an error.
std::int64_t MapRowToCopy(std::int64_t row, const CPrgDocData& source, const CPrgDocData& copy) {
    if (row <= 0) return 0;
    // An end row equal to the row count belongs to no element, so it maps straight to the copy's
    // own count. A print of the whole document ends this way.
    if (row >= source.GetTotalRows()) return copy.GetTotalRows();
    ElementRowPos pos;
    if (!FindRowInGroup(source.GetTopGroup(), row, 0, pos)) return -1;
    const CPrgElement* element = copy.FindElementById(pos.element->GetId());
    if (!element || element->GetDisplayRow() < 0) return -1;
    return element->GetDisplayRow() + (row - pos.element->GetDisplayRow());
}

// Keeps the file name up to its first dot, so "C:\x\a.b.c" gives "a.prn". A null or empty path
// gives just ".prn".
std::u16string ProposePrintFileName(const WCHAR* documentPath) {
    std::u16string name(documentPath ? documentPath : u"");
    const std::size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.find(u'.');
    if (dot != std::u16string::npos) name.erase(dot);
    return name + u".prn";
}

// Builds the paint context for the printed pages as well as for the image copy. It refers to the
// surface passed in, so it must not outlive that surface. Without an owner the macros and the
// project type stay unset.
NEPaintContext CNEPrgViewerWnd::ImageContext(const NELayout& layout, IDrawSurface& surface) {
    NEPaintContext context{layout, surface, nullptr, nullptr, m_data.GetKind()};
    if (m_owner) {
        context.macros = m_owner->GetProjectMacros(&context.macroCount);
        context.projectType = m_owner->GetProjectTypeInfo();
    }
    return context;
}

bool CNEPrgViewerWnd::PrintDocument() {
    if (!m_host || !m_setting.GetNormalFont()) return false;
    NEPrintChoice choice;
    // Cancelling here or in the file dialog below returns before a page target is opened, so there
    // is nothing to abort.
    if (!m_host->ChoosePrint(HasSelection(), choice)) return false;
    if (choice.toFile) {
        // The editor does not learn its document's file, so the proposal is the extension alone.
        const std::u16string proposed = ProposePrintFileName(nullptr);
        FileDialogRequest request;
        request.filter = kPrintFileFilter;
        request.initialFolder = u"";
        request.initialName = proposed.c_str();
        request.save = true;
        request.title = u"打印到文件";
        std::vector<std::u16string> paths;
        if (!m_host->ChooseFiles(request, paths) || paths.empty()) return false;
        choice.outputPath = paths.front();
        if (!HasExtension(choice.outputPath)) choice.outputPath += u".prn";
    }
    NEPrintJob job;
    // endRow is exclusive, while GetSelectionRowRange gives an inclusive last row, hence the + 1
    // below: rows 3 to 4 become firstRow 3 and endRow 5.
    job.endRow = m_data.GetTotalRows();
    if (choice.selection && HasSelection()) {
        std::int64_t last = 0;
        GetSelectionRowRange(m_selection, job.firstRow, last);
        job.endRow = last + 1;
    }
    if (choice.pageRange) {
        job.firstPage = choice.fromPage;
        job.lastPage = choice.toPage;
    }
    // A count below 1 still prints one copy; with 0 the copy loop in PrintJobPages would not run
    // and the job would be aborted.
    job.copies = std::max(1, choice.copies);
    std::unique_ptr<IPageTarget> target = m_host->OpenPageTarget(choice);
    if (!target) {
        ErrorBoxFormat(m_host->GetToolkitWindow(), u"%s", kStartDocFailed);
        return false;
    }
    std::unique_ptr<INEPrintProgress> progress = m_host->OpenPrintProgress();
    return PrintJobPages(job, *target, *progress);
}

// The job's rows count in the window's document and are mapped to the unfolded copy before use.
// Once StartDocument has succeeded, each path ends in EndDocument or AbortDocument. The result is
// true only if at least one page was printed and the document was ended without failure.
bool CNEPrgViewerWnd::PrintJobPages(const NEPrintJob& job, IPageTarget& target, INEPrintProgress& progress) {
    if (!m_host || !m_setting.GetNormalFont()) return false;
    const PageGeometry page = target.GetGeometry();
    const std::int32_t screenDpi = std::max(1, m_host->GetScreenDpiY());
    // One unit is one screen pixel: the scale is the real ratio of the resolutions (a printer coarser
    // than the screen scales below 1).
    const double scale = double(page.dpiY) / screenDpi;
    if (!target.StartDocument()) {
        ErrorBoxFormat(m_host->GetToolkitWindow(), u"%s", kStartDocFailed);
        return false;
    }
    const NELayout layout = Layout();
    // With a 600 dpi printer and a 96 dpi screen the scale is 6.25, so a page 5100 pixels wide
    // gives 816 - 24 = 792 units. The three line heights taken off the body make room for the
    // footer.
    const std::int32_t width = scale > 0 ? std::int32_t(page.width / scale) - 2 * kPageMargin : 0;
    const std::int32_t body =
        scale > 0 ? std::int32_t(page.height / scale) - 2 * kPageMargin - 3 * layout.LineHeight() : 0;
    // The row positions collected below point at elements of this copy, so it has to live until
    // the last page is drawn.
    const std::unique_ptr<CPrgDocData, CopyRelease> copy(CopyDocumentUnfolded(m_data));
    int error = 0;
    // end is exclusive and comes from mapping the first row after the range. Rows folded away
    // under the last chosen row lie before it in the copy and are therefore printed too.
    std::int64_t first = 0, end = 0;
    ElementRowPos pos;
    // Errors are only recorded here: the document is already started, so it is aborted below
    // before the message is shown.
    if (width < 1 || body < 1) {
        error = kCompileMsgPrintPageTooSmall;
    } else if ((first = MapRowToCopy(job.firstRow, m_data, *copy)) < 0 ||
               (end = MapRowToCopy(job.endRow, m_data, *copy)) < 0) {
        error = kCompileMsgPrintRangeRelocateFailed;
    } else if (!FindRowInGroup(copy->GetTopGroup(), first, 0, pos)) {
        error = kCompileMsgPrintFirstLineNotFound;
    }
    bool stopped = false;
    std::int64_t printed = 0;
    for (std::int32_t k = 0; !error && !stopped && k < job.copies; ++k) {
        if (!progress.UpdateProgress(k, 1)) {
            stopped = true;
            break;
        }
        ElementRowPos row;
        // Each copy looks up its first row again, because FindNextRow moves the position forward
        // in place. Page numbers also restart at 1 for each copy.
        bool more = FindRowInGroup(copy->GetTopGroup(), first, 0, row);
        for (std::int32_t p = 1; more; ++p) {
            // The page's rows: the current row always, then those that fit.
            std::vector<ElementRowPos> rows{row};
            // The first row is taken without a height test. A row taller than the body would
            // otherwise never be placed and the page loop would not advance.
            std::int32_t used = GetRowHeight(layout, width, row);
            more = FindNextRow(row) && row.row < end;
            while (more) {
                const std::int32_t height = GetRowHeight(layout, width, row);
                // The row that does not fit stays in the variable and opens the next page: with a
                // body of 100 and rows of 40, two rows use 80, and the third would make 120 and is
                // carried over.
                if (used + height > body) break;
                rows.push_back(row);
                used += height;
                more = FindNextRow(row) && row.row < end;
            }
            // Pages before firstPage are laid out as well, since only their row heights tell where
            // the first wanted page begins; they are just not sent to the target.
            if (p >= job.firstPage && p <= job.lastPage) {
                IDrawSurface* surface = target.StartPage(scale, kPageMargin * scale, kPageMargin * scale);
                if (!surface) {
                    error = kCompileMsgPrintPageStartFailed;
                    break;
                }
                PrintPageRows(layout, *surface, rows, width, body, p);
                if (!target.EndPage()) {
                    error = kCompileMsgPrintPageStartFailed;
                    break;
                }
                ++printed;
            }
            if (p >= job.lastPage) break;
            if (more && !progress.UpdateProgress(k, p + 1)) {
                stopped = true;
                break;
            }
        }
    }
    // A page range that lies past the end of the document prints nothing. It then goes on to
    // AbortDocument and returns false without a message, as a cancelled job does.
    if (!error && !stopped && printed > 0) {
        if (target.EndDocument()) return true;
        ErrorBoxFormat(m_host->GetToolkitWindow(), u"%s", kEndDocFailed);
        return false;
    }
    target.AbortDocument();
    if (error) ErrorBoxFormat(m_host->GetToolkitWindow(), u"%s", GetCompileMessageText(error));
    return false;
}

void CNEPrgViewerWnd::PrintPageRows(const NELayout& layout, IDrawSurface& surface,
                                    const std::vector<ElementRowPos>& rows, std::int32_t width,
                                    std::int32_t body, std::int32_t page) {
    NEPaintContext context = ImageContext(layout, surface);
    surface.SelectFont(*m_setting.GetNormalFont());
    const UiRect clip{0, 0, width, body};
    // Keeps a row taller than the body out of the footer's strip. The clip must be reset before
    // the footer is drawn, because the footer lies below the body.
    surface.SetClipRect(clip);
    NEColumnWidths widths;
    std::int32_t y = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // One widths buffer serves all rows and args only points at it, so it has to be filled
        // again before each DrawRow.
        ComputeColumnWidths(context.layout, rows[i], widths);
        NERowDrawArgs args;
        args.y = y;
        args.width = width;
        args.pos = rows[i];
        args.widths = &widths;
        args.clip = clip;
        args.mode = kPaintPrinter;
        // The first row gets 0, the last 2 and those between 1. A page with a single row gets 0,
        // because the first test wins.
        args.edge = i == 0 ? 0 : i + 1 == rows.size() ? 2 : 1;
        y += DrawRow(context, args);
    }
    surface.ResetClip();
    const std::u16string footer = FormatWide(u"第 %d 页", page);
    const UiSize size = surface.MeasureText(footer.c_str(), std::int64_t(footer.size()));
    // Centres the footer one line height below the body: a width of 792 and a text 42 wide give x
    // = 375.
    const std::int32_t x = (width - size.cx) / 2, top = body + context.layout.LineHeight();
    surface.DrawText(UiRect{x, top, x + size.cx, top + size.cy}, footer.c_str(), std::int64_t(footer.size()),
                     m_setting.GetColour(DRC_PRINT_BLACK));
}

// Works in two passes: the rows are gathered and measured to size the bitmap, then painted into
// it. Failures show a message, except a missing normal font, which returns false silently.
bool CNEPrgViewerWnd::CopyRowsAsBitmap() {
    const auto fail = [this](int message) {
        ErrorBoxFormat(m_host ? m_host->GetToolkitWindow() : nullptr, u"%s", GetCompileMessageText(message));
        return false;
    };
    if (!m_setting.GetNormalFont()) return false;
    std::int64_t first = m_selection.caretRow, last = first;
    if (HasSelection()) GetSelectionRowRange(m_selection, first, last);
    ElementRowPos pos;
    if (!m_data.FindRow(first, pos)) return fail(kCompileMsgPrintFirstLineNotFound);
    const NELayout layout = Layout();
    std::vector<ElementRowPos> rows;
    NEColumnWidths widths;
    std::vector<NERowCell> cells;
    std::int32_t width = kImageMinWidth;
    for (bool more = true; more && pos.row <= last; more = FindNextRow(pos)) {
        rows.push_back(pos);
        if (pos.rowKind < kRowComment) {
            ComputeColumnWidths(layout, pos, widths);
            width = std::max(width, GetTableWidth(layout, pos, widths));
        } else if (!m_setting.statment_line_auto_warp) {
            // With wrapping off, a text row needs its full length, so the measured cells are added
            // up after the indent. With wrapping on, such rows do not widen the image.
            BuildRowCells(pos, cells, m_data.GetKind(), -1, false, nullptr);
            std::int32_t x = GetElementIndent(layout, *pos.element, nullptr, nullptr) - layout.TextOrigin();
            for (const NERowCell& cell : cells)
                x += layout.measure.GetDevice().MeasureText(cell.text.GetText(), cell.text.GetLength()).cx;
            width = std::max(width, x);
        }
    }
    // Summed in 64 bits so that a very long selection cannot overflow before the size test against
    // kImageMaxSide.
    std::int64_t height = 0;
    for (const ElementRowPos& row : rows) height += GetRowHeight(layout, layout.TextOrigin() + width, row);
    const bool colour = m_setting.copy_color_bitmap != 0;
    const std::int64_t imageWidth = std::int64_t(width) + 2 * kImageMargin;
    const std::int64_t imageHeight = height + 2 * kImageMargin;
    if (imageWidth > kImageMaxSide || imageHeight > kImageMaxSide) return fail(kCompileMsgCopyBitmapFailed);
    wxBitmap bitmap(int(imageWidth), int(imageHeight), 24);
    if (!bitmap.IsOk()) return fail(kCompileMsgCopyBitmapFailed);
    std::int32_t leftmost = std::int32_t(imageWidth), rightmost = 0;
    {
        // This scope ends the memory DC before the bitmap is used again: wxWidgets expects a
        // bitmap to be out of its DC before it is read or cut, as happens below.
        wxMemoryDC dc(bitmap);
        CWxDrawSurface surface(dc);
        surface.FillRect(UiRect{0, 0, std::int32_t(imageWidth), std::int32_t(imageHeight)},
                         m_setting.GetColour(colour ? DRC_B_NORMAL : DRC_PRINT_WHITE));
        surface.SelectFont(*m_setting.GetNormalFont());
        const NEPaintContext context = ImageContext(layout, surface);
        std::int32_t y = kImageMargin;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ComputeColumnWidths(layout, rows[i], widths);
            std::int32_t textX = 0, rightX = 0;
            NERowDrawArgs args;
            args.y = y;
            args.width = width + kImageMargin;
            args.pos = rows[i];
            args.widths = &widths;
            args.clip = UiRect{0, 0, std::int32_t(imageWidth), std::int32_t(imageHeight)};
            args.mode = colour ? kPaintColourImage : kPaintMonoImage;
            args.edge = i == 0 ? 0 : i + 1 == rows.size() ? 2 : 1;
            args.extraX = kImageMargin;
            args.outTextX = &textX;
            args.outRightX = &rightX;
            y += DrawRow(context, args);
            leftmost = std::min(leftmost, textX);
            rightmost = std::max(rightmost, rightX);
        }
    }
    // Cropped to what was painted plus the margin; a header row's gap above it goes too.
    const std::int32_t left = std::max(0, leftmost - kImageMargin);
    // Painting started at y = 10, so cutting off a header gap of, say, 15 still leaves the margin
    // of 10 above the header.
    const std::int32_t top =
        rows.front().rowKind <= 7 ? GetTopGap(layout, *rows.front().element, rows.front().index) : 0;
    // For example, leftmost 40 and rightmost 500 on a canvas 800 wide give left 30 and right 510,
    // a copy 480 pixels wide.
    const std::int32_t right = std::min(std::int32_t(imageWidth), rightmost + kImageMargin);
    // Crops only if some side has more than its margin to spare, and only to a rectangle that is
    // not empty.
    if ((left > kImageMargin || rightmost + 2 * kImageMargin < imageWidth || top > kImageMargin) &&
        right > left && top < imageHeight) {
        bitmap = bitmap.GetSubBitmap(wxRect(left, top, right - left, std::int32_t(imageHeight) - top));
        if (!bitmap.IsOk()) return fail(kCompileMsgCopyBitmapFailed);
    }
    if (!colour) {
        // The clipboard has no one-bit form: every pixel becomes the print white or black.
        wxImage image = bitmap.ConvertToImage();
        unsigned char* p = image.GetData();
        for (std::int64_t i = 0, n = std::int64_t(image.GetWidth()) * image.GetHeight(); i < n; ++i, p += 3) {
            // The plain mean decides: 100, 150, 140 average 130 and turn white, while 100, 120,
            // 130 average 116 and turn black.
            const unsigned char v = (p[0] + p[1] + p[2]) / 3 >= 128 ? 255 : 0;
            p[0] = p[1] = p[2] = v;
        }
        bitmap = wxBitmap(image, 24);
    }
    switch (PutBitmapOnClipboard(bitmap)) {
        case kClipboardImagePut:
            return true;
        case kClipboardNotOpened:
            return fail(kCompileMsgClipboardOpenFailed);
        default:
            return fail(kCompileMsgClipboardImageFailed);
    }
}
