// Dialog 417 over its form.
#include "ide/doctools/ai_export_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ide/doctools/ai_export_form.h"
#include "ide/doctools/tool_dialog_parts.h"
#include "ide/shell/ide_messages.h"
#include "ui/caption_icons.h"
#include "ui/edit_log_buffer.h"
#include "ui/wx_convert.h"
#include "ui/wx_log_edit.h"

namespace {

constexpr int kIconExport = 393;
// The controls that only method one uses.
constexpr int kMethodOneControls[] = {COutAILibDialog::kIdProgramPrefix,
                                      COutAILibDialog::kIdInterfacePrefix,
                                      COutAILibDialog::kIdMergeName,
                                      COutAILibDialog::kIdSeparator,
                                      COutAILibDialog::kIdWithInterface,
                                      2195,
                                      2196,
                                      2197,
                                      2198,
                                      2199};

// FindWindow searches nested children, so fields inside the group box are found from the dialog. A
// missing id, or one that is not a text control, reads as an empty string.
std::u16string Value(wxWindow* window, int id) {
    auto* field = wxDynamicCast(window->FindWindow(id), wxTextCtrl);
    return field ? FromWxString(field->GetValue()) : std::u16string();
}

}  // namespace

// Builds the controls first, then the log objects over m_log, then applies method one, and binds
// the handlers last, when the members they use are all set.
COutAILibDialog::COutAILibDialog(wxWindow* owner, CAIExportForm& form)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"输出 AI 知识库文档"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(form) {
    SetSmallCaptionIcon(this, kIconExport);
    // wxRB_GROUP starts the group and the next radio button joins it, so choosing one clears the
    // other.
    m_methodOne = new wxRadioButton(this, kIdMethodOne, ToWxString(u"方式一"), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    auto* methodTwo = new wxRadioButton(this, kIdMethodTwo, ToWxString(u"方式二"));
    m_sourceLabel = new wxStaticText(this, 2194, ToWxString(GetIdeMessageText(kMsgAiLabelMethodOne)));
    const auto field = [this](int id, const WCHAR* text = u"") {
        return new wxTextCtrl(this, id, ToWxString(text));
    };
    const auto browseRow = [this, &field](int id, int browseId) {
        return CreateFolderRow(this, field(id), browseId);
    };
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    grid->AddGrowableCol(1);
    const auto addRow = [this, grid](int labelId, const char16_t* label, wxSizer* row) {
        grid->Add(new wxStaticText(this, labelId, ToWxString(label)), wxSizerFlags().CenterVertical());
        grid->Add(row, wxSizerFlags().Expand());
    };
    auto* methods = new wxBoxSizer(wxHORIZONTAL);
    methods->Add(m_methodOne);
    methods->Add(methodTwo, wxSizerFlags().Border(wxLEFT, FromDIP(16)));
    // Fills the label column, so that the radio buttons land in the second column.
    grid->AddSpacer(0);
    grid->Add(methods);
    grid->Add(m_sourceLabel, wxSizerFlags().CenterVertical());
    grid->Add(browseRow(kIdSource, kIdSourceBrowse), wxSizerFlags().Expand());
    addRow(wxID_ANY, u"生成到的目的目录:", browseRow(kIdDestination, kIdDestinationBrowse));
    auto* merge = new wxBoxSizer(wxHORIZONTAL);
    merge->Add(field(kIdMergeName), wxSizerFlags(1));
    addRow(2195, u"合并输出名称:", merge);
    auto* separator = new wxBoxSizer(wxHORIZONTAL);
    separator->Add(field(kIdSeparator), wxSizerFlags(1));
    addRow(2196, u"合并分隔文本:", separator);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, ToWxString(u"生成参数"));
    // The box needs an id of its own because OnMethodChanged hides it through the
    // kMethodOneControls list.
    group->GetStaticBox()->SetId(2199);
    auto* params = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    params->AddGrowableCol(1);
    params->Add(new wxStaticText(group->GetStaticBox(), 2197, ToWxString(u"程序文档前缀文本:")),
                wxSizerFlags().CenterVertical());
    params->Add(new wxTextCtrl(group->GetStaticBox(), kIdProgramPrefix,
                               ToWxString(GetIdeMessageText(kMsgAiDefaultProgramPrefix))),
                wxSizerFlags().Expand());
    params->Add(new wxStaticText(group->GetStaticBox(), 2198, ToWxString(u"接口文档前缀文本:")),
                wxSizerFlags().CenterVertical());
    params->Add(new wxTextCtrl(group->GetStaticBox(), kIdInterfacePrefix,
                               ToWxString(GetIdeMessageText(kMsgAiDefaultInterfacePrefix))),
                wxSizerFlags().Expand());
    group->Add(params, wxSizerFlags().Expand().Border(wxALL, FromDIP(6)));
    m_withInterface =
        new wxCheckBox(group->GetStaticBox(), kIdWithInterface, ToWxString(u"生成接口文档(&I)"));
    m_withInterface->SetValue(true);
    group->Add(m_withInterface, wxSizerFlags().Border(wxALL, FromDIP(6)));
    m_split = new wxCheckBox(this, kIdSplit, ToWxString(u"分包输出系统类库文档(&P)"));
    m_log = new wxTextCtrl(this, kIdLog, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(520, 160)),
                           wxTE_MULTILINE | wxTE_READONLY);
    // The stock ids tie these buttons to the handlers bound below; Enter and Escape normally map
    // to them as well.
    m_generate = new wxButton(this, wxID_OK, ToWxString(u"生成(&O)"));
    m_close = new wxButton(this, wxID_CANCEL, ToWxString(u"关闭(&C)"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_generate, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    buttons->Add(m_close);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    column->Add(group, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(m_split, wxSizerFlags().Border(wxALL, FromDIP(10)));
    column->Add(m_log, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    // Fitting happens before OnMethodChanged hides anything, so the window has room for the rows
    // of either method.
    SetSizerAndFit(column);
    // The log buffer is handed a plain pointer to the view, so the view is created first and
    // m_logView keeps ownership of it.
    m_logView = std::make_unique<CWxLogEdit>(m_log);
    m_logBuffer = std::make_unique<CEditLogBuffer>(false, m_logView.get(), 0);
    // SetValue sends no radio event, hence the direct call that brings labels, log text and
    // visibility in line.
    m_methodOne->SetValue(true);
    OnMethodChanged();

    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnMethodChanged(); });
    // The handler does not skip the event, so the stock OK handling does not close the dialog;
    // only OnGenerate decides that.
    Bind(wxEVT_BUTTON, &COutAILibDialog::OnGenerate, this, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, wxID_CANCEL);
    // The title bar's close button takes the same path as the Close button, so neither gets past
    // RequestClose.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCloseRequest(); });
}

// Defined here because the unique_ptr members need the complete log types, which this file
// includes.
COutAILibDialog::~COutAILibDialog() = default;

// Gives null when the id is missing or belongs to another kind of control.
wxTextCtrl* COutAILibDialog::GetField(int id) const { return wxDynamicCast(FindWindow(id), wxTextCtrl); }

// Method two is simply "method one not chosen". Switching replaces whatever the log shows with the
// explanation of the chosen method.
void COutAILibDialog::OnMethodChanged() {
    const bool one = m_methodOne->GetValue();
    m_sourceLabel->SetLabel(ToWxString(GetIdeMessageText(one ? kMsgAiLabelMethodOne : kMsgAiLabelMethodTwo)));
    m_log->SetValue(ToWxString(GetIdeMessageText(one ? kMsgAiExplainMethodOne : kMsgAiExplainMethodTwo)));
    m_split->Show(!one);
    for (int id : kMethodOneControls)
        if (wxWindow* control = FindWindow(id)) control->Show(one);
    // Hidden controls give up their sizer space only when the layout is computed again.
    Layout();
    if (wxWindow* source = FindWindow(kIdSource)) source->SetFocus();
}

// Gathers the form's values, runs the export inside this call and acts on its result code. Hidden
// fields are still read, so method two also passes on the texts of the method one controls.
void COutAILibDialog::OnGenerate(wxCommandEvent&) {
    CAIExportTextsRequest values;
    values.sourceFolder.Assign(Value(this, kIdSource).c_str());
    values.destinationFolder.Assign(Value(this, kIdDestination).c_str());
    values.mergeName.Assign(Value(this, kIdMergeName).c_str());
    values.separator.Assign(Value(this, kIdSeparator).c_str());
    values.programPrefix.Assign(Value(this, kIdProgramPrefix).c_str());
    values.interfacePrefix.Assign(Value(this, kIdInterfacePrefix).c_str());
    values.withInterface = m_withInterface->GetValue();
    const int method = m_methodOne->GetValue() ? 0 : 1;
    // The callback below lets user input through during the run, so Generate is disabled against a
    // second start, and the Close button shows the stop caption meanwhile.
    if (method == 0) {
        wxBeginBusyCursor();
        m_generate->Disable();
        m_close->SetLabel(ToWxString(GetIdeMessageText(kMsgAiStopCaption)));
    }
    // The callback handles pending UI and input events while Generate has control, which is how a
    // click on the stop button can reach OnCloseRequest. Other event categories wait, and without
    // an active loop it does nothing.
    const int result = m_form.Generate(method, std::move(values), m_split->GetValue(), m_logBuffer.get(), [] {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    });
    // Undoes the method one preparations; each wxBeginBusyCursor needs its matching
    // wxEndBusyCursor.
    if (method == 0) {
        m_logBuffer->Refresh(true);
        m_generate->Enable();
        m_close->SetLabel(ToWxString(u"关闭(&C)"));
        wxEndBusyCursor();
        m_log->SetFocus();
    }
    // Ends the modal loop with wxID_OK, so the code that showed the dialog can tell this outcome
    // from a cancel.
    if (result == CAIExportForm::kStartMethodTwo) return EndModal(wxID_OK);
    // The result doubles as a control id here, so both focus codes must stay equal to the ids of
    // the fields they point to. Other results leave the dialog open with the focus untouched.
    if (result == CAIExportForm::kFocusSource || result == CAIExportForm::kFocusDestination)
        if (wxWindow* focus = FindWindow(result)) focus->SetFocus();
}

// The form decides: when RequestClose returns false the dialog stays open, including for a click
// that arrives while Generate is still running.
void COutAILibDialog::OnCloseRequest() {
    if (m_form.RequestClose()) EndModal(wxID_CANCEL);
}
