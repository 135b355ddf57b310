// Dialog 419 over its form.
#include "ide/doctools/folder_conversion_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ide/doctools/folder_conversion_form.h"
#include "ide/doctools/tool_dialog_parts.h"
#include "ide/shell/ide_messages.h"
#include "ui/caption_icons.h"
#include "ui/wx_convert.h"

namespace {

// Builds the folder-conversion dialog and passes its entries to the form, which judges them. The
// constructor lays out two folder rows, the method list and seven operation boxes. OnStart gathers
// the texts, the method and the flags, and the form's answer either ends the dialog, keeps it
// open, or names the control that should get the focus. The dialog ends with OK from OnStart only
// when the form answers kFolderConversionStart.
constexpr int kIconConversion = 395;

// The captions of the operation boxes, in the order of kFolderConversionBoxes.
constexpr const char16_t* kBoxCaptions[] = {
    u"转换程序文档格式:",
    u"按转换方式更新\".qprj\"及\".qgrp\"文件中所记录的文档扩展名(文件整体转换为UTF-8编码)",
    u"\".qsln\"解决方案文件转换为UTF-8编码",
    u"\".qprj\"项目文件转换为UTF-8编码",
    u"\".qgrp\"模块定义文件转换为UTF-8编码",
    u"\".cfg\"配置文件转换为UTF-8编码",
    u"\".tsq\"文本格式程序文件转换为UTF-8编码",
};

}  // namespace

CQuarrDocConvertDialog::CQuarrDocConvertDialog(wxWindow* owner, CFolderConversionForm& form)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"文档格式转换:")), m_form(form) {
    SetSmallCaptionIcon(this, kIconConversion);
    // The control ids are the form's focus codes, so that OnStart can look up the control to focus
    // straight from the form's answer.
    m_source = new wxTextCtrl(this, kFocusSourceFolder,
                              ToWxString(CFolderConversionForm::RememberedFolder().GetText()));
    m_output = new wxTextCtrl(this, kFocusOutputFolder, wxEmptyString);
    m_method = new wxChoice(this, kFocusMethodBox);
    // Appended in method order, so the position in the list is the method number that OnStart
    // passes on.
    for (int method = 0; method < kConversionMethodCount; ++method)
        m_method->Append(ToWxString(GetIdeMessageText(GetMethodCaptionId(method))));
    // Without a first selection GetSelection would give wxNOT_FOUND, which is -1 and no method.
    m_method->SetSelection(0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags label = wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    const wxSizerFlags field = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10));
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"待转换源目录位置(其中所有子目录均会被处理):")),
                label);
    column->Add(CreateFolderRow(this, m_source, kIdSourceBrowse), field);
    column->Add(new wxStaticText(this, wxID_ANY, ToWxString(u"转换结果文件输出目录位置:")), label);
    column->Add(CreateFolderRow(this, m_output, kIdOutputBrowse), field);
    // One index ties the box, its entry in kFolderConversionBoxes and its caption together; a new
    // operation must be added at the same place in both tables, and the loops' count of 7 raised.
    for (int i = 0; i < 7; ++i) {
        m_boxes[i] = new wxCheckBox(this, kFolderConversionBoxes[i].controlId, ToWxString(kBoxCaptions[i]));
        // Only the first box shares its row with the method list, which belongs to it.
        if (i > 0) {
            column->Add(m_boxes[i], wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(10)));
            continue;
        }
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(m_boxes[0], wxSizerFlags().CenterVertical());
        row->Add(m_method, wxSizerFlags(1).Border(wxLEFT, FromDIP(6)));
        column->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(10)));
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdCheckAll, ToWxString(u"全选(&A)")));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, ToWxString(u"开始转换(&O)")),
                 wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)")));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    SetSizerAndFit(column);
    // Selects the remembered folder, so that typing replaces it at once.
    m_source->SelectAll();
    m_source->SetFocus();

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            for (wxCheckBox* box : m_boxes) box->SetValue(true);
        },
        kIdCheckAll);
    // Handles OK in place of the standard dialog behaviour, which would close the dialog before
    // the form has checked the entries.
    Bind(wxEVT_BUTTON, &CQuarrDocConvertDialog::OnStart, this, wxID_OK);
}

void CQuarrDocConvertDialog::OnStart(wxCommandEvent&) {
    int flags = 0;
    // Joins the flags of the ticked boxes bit by bit; flags 1 and 8 together give 9.
    for (int i = 0; i < 7; ++i)
        if (m_boxes[i]->GetValue()) flags |= kFolderConversionBoxes[i].flag;
    const std::u16string source = FromWxString(m_source->GetValue());
    const std::u16string output = FromWxString(m_output->GetValue());
    const int result =
        m_form.Start(source.c_str(), output.c_str(), m_method->GetSelection(), flags, m_request);
    if (result == kFolderConversionStart) return EndModal(wxID_OK);
    if (result == kStayInDialog) return;
    // The other answers are control ids; if no window has the id, the focus stays where it is.
    if (wxWindow* focus = FindWindow(result)) focus->SetFocus();
}
