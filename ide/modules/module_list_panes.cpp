// The module dialogs' list column, divider and description.
#include "ide/modules/module_list_panes.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "ide/modules/module_description.h"
#include "ide/modules/module_dialog_sizes.h"
#include "ui/html_view_wnd.h"

CModuleListPanes::CModuleListPanes(wxTopLevelWindow& dialog, int defaultListWidth, int dividerId,
                                   std::function<void(int)> sizeColumn)
    : m_dialog(dialog),
      m_sizeColumn(std::move(sizeColumn)),
      m_listWidth(ModuleDialogSizes().ListWidth(dialog, defaultListWidth)) {
    // Window ids stop below 32767: the bar reports its number as its user value.
    m_divider = new CTrackBar(&dialog, wxID_ANY);
    m_divider->SetUserValue(dividerId);
    m_divider->SetListener(this);
    m_divider->SetMinSize(wxSize(dialog.FromDIP(5), -1));
    m_view = new CHTMLViewWnd;
    m_view->Create(&dialog);
}

CModuleListPanes::~CModuleListPanes() { ModuleDialogSizes().Keep(m_dialog, m_listWidth); }

wxSizer* CModuleListPanes::Arrange(wxSizer* column) {
    auto* panes = new wxBoxSizer(wxHORIZONTAL);
    panes->Add(column, wxSizerFlags().Expand());
    panes->Add(m_divider, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, m_dialog.FromDIP(3)));
    panes->Add(m_view, wxSizerFlags(1).Expand());
    return panes;
}

void CModuleListPanes::Relayout() {
    m_listWidth = ClampModuleListWidth(m_dialog, m_listWidth);
    m_sizeColumn(m_listWidth);
    m_dialog.Layout();
}

void CModuleListPanes::ShowModule(const CQComInfo* record) {
    // The library manual's module pages are not in this program: every module shows its description.
    m_view->SetPageText(record ? DescribeModuleRecord(*record).c_str() : u"");
}

void CModuleListPanes::OnTrackBarMoved(bool, int oldPosition, int newPosition, std::int64_t) {
    m_listWidth = ClampModuleListWidth(m_dialog, m_listWidth + newPosition - oldPosition);
    Relayout();
}
