// The editor window's printing in the toolkit: the print dialog, the page target it chose (a PDF file
// when printing to a file, else the printer) and the progress dialog. Window code only.
#include <wx/cmndata.h>
#include <wx/printdlg.h>

#include "editor/view/ne_print_job.h"
#include "editor/view/ne_printing_dialog.h"
#include "editor/view/ne_viewer_window.h"
#include "ui/page_target.h"

namespace {

constexpr int kLastPrintPage = 32767;

}  // namespace

bool CNEViewerWindow::ChoosePrint(bool hasSelection, NEPrintChoice& choice) {
    wxPrintDialogData data;
    data.SetMinPage(1);
    data.SetMaxPage(kLastPrintPage);
    data.SetFromPage(1);
    data.SetToPage(kLastPrintPage);
    data.EnablePageNumbers(true);
    data.EnablePrintToFile(true);
    data.EnableSelection(hasSelection);
    wxPrintDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    m_printData = std::make_unique<wxPrintDialogData>(dialog.GetPrintDialogData());
    const wxPrintDialogData& chosen = *m_printData;
    choice.selection = chosen.GetSelection();
    choice.pageRange = !chosen.GetAllPages() && !chosen.GetSelection();
    choice.fromPage = chosen.GetFromPage();
    choice.toPage = chosen.GetToPage();
    choice.copies = chosen.GetNoCopies();
    choice.toFile = chosen.GetPrintToFile();
    return true;
}

std::unique_ptr<IPageTarget> CNEViewerWindow::OpenPageTarget(const NEPrintChoice& choice) {
    if (!m_printData) return nullptr;
    if (choice.toFile) return MakePdfPageTarget(choice.outputPath, m_printData->GetPrintData());
    return MakePrinterPageTarget(*m_printData, this);
}

std::unique_ptr<INEPrintProgress> CNEViewerWindow::OpenPrintProgress() {
    return std::make_unique<CMPrintingDialog>(this);
}
