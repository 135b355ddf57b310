// Inserting specific content (command 31): the class's initialisation, clean-up or debug-entry method, a
// class derived from a chosen one, a code fragment, or a constant or variable of a chosen class type;
// and the quoted paths of chosen files at the caret (command 32).
#include <string>

#include "editor/dialogs/file_names_dialog.h"
#include "editor/dialogs/file_names_form.h"
#include "editor/dialogs/spec_content_dialog.h"
#include "editor/dialogs/viewer_dialog_host.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_new_elements.h"
#include "editor/ne_history_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Indexed directly by the dialog's result kind 0 to 2, so the order here must match the choices;
// kDebugEntryChoice doubles as the last valid index.
constexpr const WCHAR* kSpecialMethodNames[] = {u"类_初始化", u"类_清理", u"_调试入口方法"};
// The value after kConstantChoice, 6, has no name of its own and stands for the variable choice.
constexpr int kDebugEntryChoice = 2, kDerivedClassChoice = 3, kFragmentChoice = 4, kConstantChoice = 5;

// Searches only the direct elements of the class's child group 1. A class without that group gives
// null, since the loop condition tests the pointer first. The hash is worked out once and handed
// to each HasName call.
CPrgElement* FindMemberMethod(CPrgElement& cls, const WCHAR* name) {
    const CPrgElementGroup* members = cls.GetChildGroupIfAny(1);
    const std::uint32_t hash = HashWideText(name);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
        CPrgElement* member = members->GetAt(i);
        if (member->GetKind() == kPrgKindMethod && member->HasName(name, hash)) return member;
    }
    return nullptr;
}

}  // namespace

// Inserts an element at the caret and lets fill set its content. Returns null, without calling
// fill, when the caret is on no element or the insertion yields none.
CPrgElement* CNEPrgViewerWnd::InsertFilledElement(int insertionKind, const std::function<void(CPrgElement&)>& fill) {
    CPrgElement* at = nullptr;
    const int rowKind = GetCaretRowKind(&at);
    CPrgElement* made = at ? InsertNewElementOfKind(*at, rowKind == kRowReturnValue, insertionKind) : nullptr;
    if (!made) return nullptr;
    CMMem snapshot;
    // The snapshot must come after the insertion and before fill: the change record then covers
    // just what fill sets on the new element.
    m_data.SnapshotElement(*made, snapshot);
    fill(*made);
    m_data.LogElementChange(*made, snapshot, false);
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    return made;
}

void CNEPrgViewerWnd::InsertSpecialMethod(const WCHAR* name, bool isPublic) {
    InsertFilledElement(kInsertMethod, [&](CPrgElement& method) {
        method.SetName(name);
        // The flag is or-ed in so that modifiers the new method already has are kept.
        if (isPublic) method.SetModifiers(method.GetModifiers() | PRG_MOD_PUBLIC);
    });
}

void CNEPrgViewerWnd::InsertDerivedClass(const WCHAR* baseName, const WCHAR* className) {
    InsertFilledElement(kInsertClass, [&](CPrgElement& cls) {
        cls.SetName(className);
        // A class element keeps the name of its base class in its value text.
        cls.SetValueText(baseName);
        cls.SetModifiers(cls.GetModifiers() | PRG_MOD_PUBLIC);
    });
}

void CNEPrgViewerWnd::InsertTypedConstOrVar(bool constant, const WCHAR* name, const WCHAR* typeText,
                                            const WCHAR* valueText) {
    InsertFilledElement(constant ? kInsertConstant : kInsertVariable, [&](CPrgElement& e) {
        e.SetName(name);
        e.SetDataTypeText(typeText);
        e.SetValueText(valueText);
    });
}

// The class and method around the caret are found before the dialog opens: the caret's element
// itself if it is of that kind, else its owner. Either may be null.
void CNEPrgViewerWnd::InsertSpecificContent() {
    CPrgElement* element = nullptr;
    GetCaretRowKind(&element);
    CPrgElement* cls = element ? (element->GetKind() == kPrgKindClass ? element : element->GetOwnerClass()) : nullptr;
    CPrgElement* method = element ? (element->GetKind() == kPrgKindMethod ? element : element->GetOwnerMethod(true)) : nullptr;
    CNEViewerDialogHost host(*this);
    SpecContentResult result;
    if (RunSpecContentDialog(host.GetDialogOwner(), host, cls, method, result) != 1) return;
    if (result.kind >= 0 && result.kind <= kDebugEntryChoice) {
        if (!cls) return;
        const WCHAR* name = kSpecialMethodNames[result.kind];
        // A class gets each of these methods once: if the name is already there, the caret is
        // taken to it and no edit frame is started.
        if (CPrgElement* existing = FindMemberMethod(*cls, name)) {
            RevealElement(existing, 0, 0, 0, 2, true, true, 0);
            return;
        }
        // Kind 2, for example, inserts the third name and is the one choice that makes the method
        // public.
        RunEditFrame([&] { InsertSpecialMethod(name, result.kind == kDebugEntryChoice); });
        return;
    }
    // The remaining choices need a chosen class, whose name serves as base class or data type.
    if (!result.declaringClass) return;
    const WCHAR* chosen = result.declaringClass->GetName();
    if (result.kind == kDerivedClassChoice)
        RunEditFrame([&] { InsertDerivedClass(chosen, result.newName.c_str()); });
    else if (result.kind == kFragmentChoice && element)
        InsertCodeFragment(*element, *result.declaringClass);
    else if (result.kind == kConstantChoice || result.kind == kConstantChoice + 1)
        RunEditFrame([&] {
            // Kind 5 passes true and inserts a constant, kind 6 passes false and inserts a
            // variable; the chosen class's name becomes the data type text.
            InsertTypedConstOrVar(result.kind == kConstantChoice, result.newName.c_str(), chosen, result.value.c_str());
        });
}

void CNEPrgViewerWnd::InsertFilePaths() {
    CNEViewerDialogHost host(*this);
    std::vector<std::u16string> files;
    if (RunInsertFileNameDialog(host.GetDialogOwner(), files) != 1) return;
    const std::u16string text =
        BuildFileNamesText(files, GetNEHistorySetting().ins_file_rel_path != 0, host.GetDocumentFolder());
    // With nothing to insert, it returns before an edit frame is started.
    if (text.empty()) return;
    RunEditFrame([&] { InsertTextAt(Caret(), text.c_str(), -1); });
}
