// The event-receiver and override adder without its window: the tree of the overridable virtual
// methods of the base classes and of the events of the source class and its bases, each method item
// with a check, the description of the selected item, and the pairs (method, class) chosen at Add.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogs/editor_dialog_script.h"
#include "editor/dialogs/form_error.h"

class CNEHistorySetting;
class CPrgDocDataGroup;
class CPrgElement;

struct MethodAdderItem {
    enum Kind { kVirtualRoot, kEventRoot, kClass, kMethod };
    Kind kind;
    std::u16string text;
    CPrgElement* element;  // the class or method; null for a root
    int parent;            // index of the parent item, -1 for a root
    bool checked = false;  // method items only
};

class CMethodAdderForm : public CEditorDialogForm {
public:
    enum ControlId { kIdTree = 1006, kIdDescription = 1007, kIdAddRemark = 1009, kIdHint = 1043 };

    // targetClass receives the methods; source is the target class or a variable of a class type;
    // startClass the class the search starts from (null when the variable's class was not found).
    CMethodAdderForm(CPrgDocDataGroup& docs, CPrgElement& targetClass, CPrgElement& source, CPrgElement* startClass,
                     CNEHistorySetting& history);

    const std::u16string& Title() const { return m_title; }
    // The items in tree order (a parent before its children).
    const std::vector<MethodAdderItem>& Items() const { return m_items; }
    void SetChecked(int index, bool checked) { m_items[index].checked = checked; }
    int Selected() const { return m_selected; }
    void Select(int index) { m_selected = index; }

    // The description of the selected item and the Add button's text.
    std::u16string Describe() const;
    std::u16string AddButtonText() const;

    bool IsAddRemark() const;
    void OnAddRemarkClicked(bool checked);
    // The checked pairs in tree order, else the selected method item; false with the error for none.
    bool Add(bool addRemark, EditorFormError& error);
    const std::vector<std::pair<CPrgElement*, CPrgElement*>>& Results() const { return m_results; }
    int RemarkFlag() const { return m_remark; }

private:
    void FillTree();
    void AddVirtualMethods(const std::vector<CPrgElement*>& chain, std::vector<CPrgElement*>& offered);
    void AddEvents(const std::vector<CPrgElement*>& chain, std::vector<CPrgElement*>& offered);
    int Append(MethodAdderItem::Kind kind, std::u16string text, CPrgElement* element, int parent);
    bool TargetHasMethod(const std::u16string& name) const;
    bool AddChosenItem(int index);

    CPrgDocDataGroup& m_docs;
    CPrgElement& m_target;
    CPrgElement& m_source;
    CPrgElement* m_start;
    CNEHistorySetting& m_history;
    std::u16string m_title;
    std::vector<MethodAdderItem> m_items;
    int m_selected = -1;
    std::vector<std::pair<CPrgElement*, CPrgElement*>> m_results;
    int m_remark = 0;
};

// Whether the method can be offered: validly named, not static, with a valid data type and valid
// parameters, and as a virtual method (asVirtual, with its "@虚拟方法" index in *virtualIndex) or as
// an event definition.
bool IsAddableMethod(const CPrgElement& method, bool asVirtual, int* virtualIndex);
