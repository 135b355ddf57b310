// The undeclared-variable dialog without its window: the names of a compiled statement that nothing
// declares, each with a check, a data-type text and a position, the follow-up mode, and the
// confirmation that normalises the types and keeps only the checked names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/form_error.h"

class CNEGlobalSetting;
class CPrgElement;

// The record the editor hands the dialog and then declares (edit action 13): per name its type text
// (none: no type) and its position (an index of CAskInsertVarForm::PositionNames).
struct UndeclaredVarList {
    CPrgElement* statement = nullptr;
    std::vector<std::u16string> names;
    std::vector<std::optional<std::u16string>> typeTexts;
    std::vector<std::int64_t> positions;
};

// Where a name's declaration goes unless the user says otherwise: "尾部成员变量" for a name with one of
// the member-variable prefixes, "最近局部变量" for one with a local-variable prefix, else the option's.
std::int64_t DefaultInsertPosition(const std::u16string& name, const CNEGlobalSetting& global);

class CAskInsertVarForm : public CEditorDialogForm {
public:
    enum ControlId { kIdNames = 1002, kIdType = 1013, kIdPosition = 1014, kIdMode = 1018 };
    static const std::vector<std::u16string>& PositionNames();
    static const std::vector<std::u16string>& ModeNames();
    // The ten basic type names, then "字节集类".
    static const std::vector<std::u16string>& TypeNames();

    // Every name checked, the first selected, the mode "询问是否插入".
    CAskInsertVarForm(UndeclaredVarList& list, CNEGlobalSetting& global);

    UndeclaredVarList& List() { return m_list; }
    std::size_t Count() const { return m_checked.size(); }
    bool IsChecked(std::size_t index) const { return m_checked[index]; }
    void SetChecked(std::size_t index, bool checked) { m_checked[index] = checked; }
    int Selected() const { return m_selected; }
    void Select(int index) { m_selected = index; }
    // What the type box and the position combo show for the selected name (-1: cleared).
    std::u16string TypeBoxText() const;
    int PositionSelection() const;
    // Edits of the type box and choices of a position go to the selected name at once.
    void StoreTypeText(const std::u16string& text);
    void ChoosePosition(int index);

    // Checks and normalises the checked names' types, drops the unchecked names and stores the mode;
    // false with the error (the failing name selected, the type box focused) when a type is invalid.
    bool Confirm(EditorFormError& error);

    int modeIndex = 1;  // -1 none

private:
    UndeclaredVarList& m_list;
    CNEGlobalSetting& m_global;
    std::vector<bool> m_checked;
    int m_selected;
};
