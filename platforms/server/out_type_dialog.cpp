// The output-type dialog: its controls, the SDK's targets, the system, architecture and feature
// choices, and adding and removing types.
#include "platforms/server/out_type_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <set>

#include "platforms/server/go_output_type.h"
#include "platforms/server/go_sdk_info.h"
#include "platforms/server/server_message_table.h"
#include "ui/message_box.h"
#include "ui/wx_convert.h"

namespace {

// Builds the dialog in which a project's output types are listed, added and removed. The
// constructor loads the SDK's targets first, because the system and architecture choices and the
// list's support marks are drawn from them. A chosen system refills the architectures, and a
// chosen architecture refills the CPU features. The list box and m_listedTypes must stay in step
// item by item, with m_listedTypes holding indexes into m_typeTexts, which only grows. The option
// text is read once at the start and written only by Accept.
enum ControlId { kIdAdd = wxID_HIGHEST + 1, kIdRemove };

// The part of a "system/architecture" target, trimmed; empty when it has no such part.
std::u16string TargetPart(const WCHAR* target, int part) {
    CMTextArray parts;
    SplitText(target, parts, u"/", true, false);
    // For "linux/arm64" part 1 is "arm64"; a part past the end gives empty text instead of a read
    // outside the array.
    return part < parts.GetCount() ? std::u16string(parts.GetAt(part)) : std::u16string();
}

std::u16string Chosen(const wxChoice* choice) {
    const int index = choice->GetSelection();
    return index == wxNOT_FOUND ? std::u16string() : FromWxString(choice->GetString(static_cast<unsigned>(index)));
}

// Selects the entry with the text, else the first one.
void SelectOrFirst(wxChoice* choice, const WCHAR* text) {
    const int found = choice->FindString(ToWxString(text), true);
    // An empty control is left without a selection, and Chosen then returns empty text.
    if (choice->GetCount() > 0) choice->SetSelection(found == wxNOT_FOUND ? 0 : found);
}

}  // namespace

// Keeps a reference to optionText, which therefore has to outlive the dialog.
COutTypeDialog::COutTypeDialog(CWString& optionText, wxWindow* parent, const WCHAR* dataFolder,
                               const WCHAR* configuredRoot)
    : m_optionText(optionText) {
    Create(parent, wxID_ANY, ToWxString(u"编译输出类型列表:"));
    // Create comes first, since LoadTargets shows its message boxes with this window as parent.
    // The text it returns goes into the hint on the default type.
    CreateControls(LoadTargets(dataFolder, configuredRoot));
    FillSystems();
    FillTypeList();
    if (!m_listedTypes.empty()) m_typeList->SetSelection(0);
    // Selecting an entry from code sends no wxEVT_CHOICE, so the dependent choices are filled by a
    // direct call.
    OnSystemChanged();
}

// On failure m_targets stays empty and the dialog still opens, but with nothing to choose, so
// AddChosenType stops at its message about the system.
std::u16string COutTypeDialog::LoadTargets(const WCHAR* dataFolder, const WCHAR* configuredRoot) {
    GoSdkInfo sdk;
    if (!sdk.Locate(dataFolder, configuredRoot, true)) {
        ErrorBoxFormat(this, GetServerMessageText(kPsMsgSetGoSdkRoot));
        return {};
    }
    CMTextArray listed;
    if (!sdk.ListDistTargets(listed)) {
        ErrorBoxFormat(this, GetServerMessageText(kPsMsgDistListFailed));
        return {};
    }
    for (std::int64_t i = 0; i < listed.GetCount(); ++i) {
        CMTextArray parts;
        // A line needs a system and an architecture, as both choices are filled from its parts;
        // the line itself is stored whole.
        if (SplitText(listed.GetAt(i), parts, u"/", true, false) >= 2) m_targets.Add(listed.GetAt(i));
    }
    GoOutputType host;
    // A failed host query gives no message; the hint then just names no type.
    return QueryHostOutputType(sdk, nullptr, host) ? host.system + u"/" + host.architecture : std::u16string();
}

void COutTypeDialog::CreateControls(const std::u16string& defaultType) {
    m_typeList = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(-1, 160)));
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, ToWxString(u" 加入新类型: "));
    // Controls laid out in a wxStaticBoxSizer are made children of its box; wxWidgets destroys
    // them with their parent, so the members are not deleted here.
    wxWindow* box = group->GetStaticBox();
    m_systemChoice = new wxChoice(box, wxID_ANY);
    m_architectureChoice = new wxChoice(box, wxID_ANY);
    m_featureChoice = new wxChoice(box, wxID_ANY);
    m_featureLabel = new wxStaticText(box, wxID_ANY, ToWxString(GetServerMessageText(kPsMsgCpuFeatures)));
    auto* choices = new wxFlexGridSizer(2, wxSize(FromDIP(8), FromDIP(6)));
    choices->AddGrowableCol(1);
    const auto addRow = [&](wxWindow* label, wxChoice* choice) {
        choices->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        choices->Add(choice, 1, wxEXPAND);
    };
    addRow(new wxStaticText(box, wxID_ANY, ToWxString(u"操作系统:")), m_systemChoice);
    addRow(new wxStaticText(box, wxID_ANY, ToWxString(u"CPU架构:")), m_architectureChoice);
    addRow(m_featureLabel, m_featureChoice);
    auto* groupRow = new wxBoxSizer(wxHORIZONTAL);
    groupRow->Add(choices, 1, wxEXPAND | wxALL, FromDIP(4));
    groupRow->Add(new wxButton(box, kIdAdd, ToWxString(u"加入(&A)")), 0, wxALIGN_BOTTOM | wxALL, FromDIP(4));
    group->Add(groupRow, 1, wxEXPAND);

    const std::u16string shownDefault = defaultType.empty() ? u"本机的类型" : u"本机的类型\"" + defaultType + u"\"";
    auto* hint = new wxStaticText(
        this, wxID_ANY,
        ToWxString((u"1. CPU架构为 AMD64 表示编译 64 位应用程序,为 386 表示编译 32 位应用程序;\n\n"
                    u"2. 如果列表为空,表示使用默认编译输出类型: " + shownDefault + u".")
                       .c_str()));
    // Wrapped before SetSizerAndFit, so that the fitted height counts the wrapped lines.
    hint->Wrap(FromDIP(420));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdRemove, ToWxString(u"删除(&R)")));
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, ToWxString(u"确定(&O)"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)")));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_typeList, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    top->Add(hint, 0, wxEXPAND | wxALL, FromDIP(8));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(top);

    m_systemChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSystemChanged(); });
    m_architectureChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnArchitectureChanged(); });
    // Button events travel up from the static box to the dialog, where the ids tell them apart.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddChosenType(); }, kIdAdd);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelectedType(); }, kIdRemove);
    // The handler does not skip the event, so Accept has to close the dialog itself. Cancel is not
    // bound here and leaves the option text as it was.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); }, wxID_OK);
}

void COutTypeDialog::FillSystems() {
    std::set<std::u16string> systems;
    // The set joins repeats and sorts: "linux/386" and "linux/amd64" give one "linux".
    for (std::int64_t i = 0; i < m_targets.GetCount(); ++i) systems.insert(TargetPart(m_targets.GetAt(i), 0));
    for (const std::u16string& system : systems) m_systemChoice->Append(ToWxString(system.c_str()));
    SelectOrFirst(m_systemChoice, u"windows");
}

void COutTypeDialog::FillTypeList() {
    CMTextArray items;
    SplitText(m_optionText.GetText(), items, u";", true, true);
    for (std::int64_t i = 0; i < items.GetCount(); ++i) {
        CWString description;
        bool valid = false;
        // An item that cannot be described is not listed, and since Accept writes listed types
        // only, it is not in the text after OK.
        if (!DescribeOutputType(items.GetAt(i), description, &valid, m_targets)) continue;
        // The mark goes into the shown text only; the type text is stored as read, so an
        // unsupported type is written back without the mark.
        std::u16string shown = valid ? u"" : GetServerMessageText(kPsMsgNotSupportedMark);
        AppendType(shown + description.GetText(), items.GetAt(i));
    }
}

// Extends all three together; m_listedTypes gets the index of the text just stored.
void COutTypeDialog::AppendType(const std::u16string& description, const std::u16string& typeText) {
    m_typeTexts.push_back(typeText);
    m_listedTypes.push_back(m_typeTexts.size() - 1);
    m_typeList->Append(ToWxString(description.c_str()));
}

void COutTypeDialog::OnSystemChanged() {
    m_architectureChoice->Clear();
    const std::u16string system = Chosen(m_systemChoice);
    if (!system.empty()) {
        for (std::int64_t i = 0; i < m_targets.GetCount(); ++i)
            if (TargetPart(m_targets.GetAt(i), 0) == system)
                m_architectureChoice->Append(ToWxString(TargetPart(m_targets.GetAt(i), 1).c_str()));
        SelectOrFirst(m_architectureChoice, u"amd64");
    }
    // Also runs when no system is chosen, to empty and disable the feature choice.
    OnArchitectureChanged();
}

void COutTypeDialog::OnArchitectureChanged() {
    m_featureChoice->Clear();
    const std::u16string architecture = Chosen(m_architectureChoice);
    const CpuFeatureRow* row = architecture.empty() ? nullptr : FindCpuFeatureRow(architecture.c_str());
    m_featureLabel->SetLabel(ToWxString(row ? row->caption : GetServerMessageText(kPsMsgCpuFeatures)));
    m_featureLabel->Enable(row != nullptr);
    m_featureChoice->Enable(row != nullptr);
    if (!row) return;
    // Entry 0 stands for no explicit feature; AddChosenType relies on it being first.
    m_featureChoice->Append(ToWxString(GetServerMessageText(kPsMsgDefaultMark)));
    // The table's value list ends with a null pointer.
    for (const WCHAR* const* value = row->values; *value; ++value) m_featureChoice->Append(ToWxString(*value));
    m_featureChoice->SetSelection(0);
}

// Looks through listed items only, so a type that was removed can be added again.
int COutTypeDialog::FindListedType(const std::u16string& typeText) const {
    for (std::size_t item = 0; item < m_listedTypes.size(); ++item)
        if (m_typeTexts[m_listedTypes[item]] == typeText) return static_cast<int>(item);
    return wxNOT_FOUND;
}

void COutTypeDialog::AddChosenType() {
    const std::u16string system = Chosen(m_systemChoice);
    const std::u16string architecture = Chosen(m_architectureChoice);
    if (system.empty() || architecture.empty()) {
        ErrorBoxFormat(this, GetServerMessageText(system.empty() ? kPsMsgNoOsChosen : kPsMsgNoArchChosen));
        (system.empty() ? m_systemChoice : m_architectureChoice)->SetFocus();
        return;
    }
    std::u16string typeText = system + u"/" + architecture;
    // Greater than 0 leaves out both the default entry and wxNOT_FOUND, which is -1. System
    // "linux" and architecture "amd64" with entry 0 give "linux/amd64"; a later entry adds a slash
    // and its own text.
    if (m_featureChoice->GetSelection() > 0) typeText += u"/" + Chosen(m_featureChoice);
    const int listed = FindListedType(typeText);
    if (listed != wxNOT_FOUND) {
        ErrorBoxFormat(this, GetServerMessageText(kPsMsgOutputTypeExists));
        m_typeList->SetSelection(listed);
        m_typeList->SetFocus();
        return;
    }
    CWString description;
    DescribeOutputType(typeText.c_str(), description, nullptr, m_targets);
    AppendType(description.GetText(), typeText);
    m_typeList->SetSelection(static_cast<int>(m_listedTypes.size()) - 1);
    m_typeList->SetFocus();
}

void COutTypeDialog::RemoveSelectedType() {
    const int selected = m_typeList->GetSelection();
    if (selected == wxNOT_FOUND) return;
    m_typeList->Delete(static_cast<unsigned>(selected));
    // The text stays in m_typeTexts so that the other indexes remain valid: with indexes 0, 1, 2,
    // removing item 1 leaves 0, 2, and 2 still finds its text.
    m_listedTypes.erase(m_listedTypes.begin() + selected);
    const int count = static_cast<int>(m_listedTypes.size());
    // Selects the item that moved up, or the new last one: after item 2 of three is deleted, count
    // is 2 and item 1 is selected.
    if (count > 0) m_typeList->SetSelection(selected < count ? selected : count - 1);
}

void COutTypeDialog::Accept() {
    std::u16string text;
    // Two types give "linux/amd64; windows/386". An empty list gives empty text, which the hint
    // explains as the default type.
    for (std::size_t index : m_listedTypes) text += (text.empty() ? u"" : u"; ") + m_typeTexts[index];
    m_optionText.Assign(text.c_str());
    EndModal(wxID_OK);
}
