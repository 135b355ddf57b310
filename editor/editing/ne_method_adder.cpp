// Adding event receivers and overrides to a class: command 35 with the method adder dialog, the chosen
// methods in turn, and the look-up of a receiver or override the class already has. What is missing
// goes to the method generator, inside the open edit or as edit action 24.
#include <memory>
#include <string>

#include "base/name_rules.h"
#include "editor/dialogs/method_adder_dialog.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/editing/ne_generated_methods.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "ui/message_beep.h"

namespace {

// The class's method of the name.
CPrgElement* FindMethod(const CPrgElement& cls, const WCHAR* name) {
    // A class without a member group has no methods: the count is then taken as 0 and the loop
    // never starts.
    const CPrgElementGroup* members = cls.GetChildGroupIfAny(1);
    // The hash is worked out once and handed to every comparison, so one look-up over a long
    // member list hashes the name a single time.
    const std::uint32_t hash = HashWideText(name);
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
        CPrgElement* member = members->GetAt(i);
        // The kind test comes first, so a member constant or variable of the same name doesn't
        // count as the method. The first match in member order wins.
        if (member->GetKind() == kPrgKindMethod && member->HasName(name, hash)) return member;
    }
    return nullptr;
}

// The name stands in the text, with no name unit and no "." right before or after it.
bool MentionsName(const std::u16string& text, const std::u16string& name) {
    // A rejected hit doesn't end the search, which goes on one unit further. For the name "ab" in
    // "xab ab" the hit at 1 fails on the "x" before it, and the one at 4 is accepted.
    for (std::size_t at = text.find(name); at != std::u16string::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        // A "." on either side rejects the hit as well: neither "a.btn" nor "btn.b" mentions
        // "btn", while "f(btn)" does.
        const bool before = at > 0 && (text[at - 1] == u'.' || IsIdentifierChar(text[at - 1]));
        const bool after = end < text.size() && (text[end] == u'.' || IsIdentifierChar(text[end]));
        if (!before && !after) return true;
    }
    return false;
}

// Depth first in document order: a statement's own text is tried before the statements nested in
// its second child group, so an outer statement is returned ahead of its inner ones. A null group
// gives null, which ends the recursion.
CPrgElement* FindInStatements(const CPrgElementGroup* group, const std::u16string& name) {
    for (std::int64_t i = 0, n = group ? group->GetCount() : 0; i < n; ++i) {
        CPrgElement* statement = group->GetAt(i);
        if (statement->GetKind() != kPrgKindStatement) continue;
        CMMem text;
        statement->RenderStatementText(text, 0);
        const auto* units = reinterpret_cast<const WCHAR*>(text.GetBlock());
        // GetSize counts bytes, hence the division by 2 for UTF-16 units. A buffer without a block
        // is skipped as text, but the nested statements are still searched.
        if (units && MentionsName(std::u16string(units, std::size_t(text.GetSize() / 2)), name)) return statement;
        if (CPrgElement* inner = FindInStatements(statement->GetChildGroupIfAny(1), name)) return inner;
    }
    return nullptr;
}

// The class around the caret and what command 35 adds methods for: a variable of a class type on the
// caret's row, else the class itself.
struct MethodAdderTarget {
    // Null when the row lies in no class with a valid name; target is then null too and enabled
    // stays false.
    CPrgElement* cls = nullptr;
    CPrgElement* target = nullptr;
    bool enabled = false;
};

// The climb starts at the row's element itself, so a class row finds its own class. For a variable
// row the target is the variable even when its type doesn't qualify, so that the command's text
// can still name it while the command is disabled.
MethodAdderTarget FindMethodAdderTarget(CPrgElement* rowElement) {
    MethodAdderTarget found;
    CPrgElement* cls = rowElement;
    while (cls && cls->GetKind() != kPrgKindClass) cls = cls->GetParent();
    if (!cls || !cls->HasValidName()) return found;
    found.cls = cls;
    found.target = cls;
    found.enabled = true;
    if (rowElement->GetKind() == kPrgKindVariable) {
        CPrgDataType type;
        found.target = rowElement;
        // The variable qualifies only if its name is valid, its type text parses without error and
        // the parsed type index is negative.
        found.enabled = rowElement->HasValidName() && type.ParseText(rowElement->GetDataTypeText()) == 0 && type.typeIndex < 0;
    }
    return found;
}

}  // namespace

// The name is given by pointer and length and needn't end in a zero. Null or an empty length is
// turned away here because the text search would find an empty name even in an empty line.
CPrgElement* FindStatementMentioning(const CPrgElement& method, const WCHAR* name, std::int64_t length) {
    if (!name || length <= 0) return nullptr;
    return FindInStatements(method.GetChildGroupIfAny(1), std::u16string(name, std::size_t(length)));
}

// With a state this only answers the query, filling in the text and the enabled flag; without one
// it runs the command. Every path returns true, also after a beep or a cancelled dialog.
bool CNEPrgViewerWnd::RunMethodAdderCommand(CQDocCommandState* state) {
    CPrgElement* element = nullptr;
    GetCaretRowKind(&element);
    const MethodAdderTarget found = element ? FindMethodAdderTarget(element) : MethodAdderTarget{};
    const bool enabled = found.enabled && !m_data.IsEditRefused(GetNEPluginOwner());
    if (state) {
        if (found.target) state->text.Format(u"添加\"%s\"的事件接收及虚拟方法(&E)", found.target->GetName());
        state->flags = enabled ? 1 : 0;
        return true;
    }
    if (!enabled) {
        MessageBeep(kBeepInformation);
        return true;
    }
    std::unique_ptr<CPrgDocDataGroup> docs = MakeProgramDataGroup();
    const bool onClass = found.target == found.cls;
    // The dialog starts from the class itself, or for a variable from the class its type text
    // names, looked up from the package of the class around the caret.
    CPrgElement* startClass = onClass ? found.cls
                                      : docs->FindClassByTypeText(found.cls->GetDocPackageElement(),
                                                                  found.target->GetDataTypeText(), false, nullptr, true);
    CMethodAdderForm form(*docs, *found.cls, *found.target, startClass, GetNEHistorySetting());
    if (RunMethodAdderDialog(dynamic_cast<wxWindow*>(m_host), form) != 1) return true;
    // The empty name for the class itself matters later: AddEventHandlerElement then skips the
    // test for a statement that mentions the member.
    const std::u16string memberName = onClass ? u"" : found.target->GetName();
    RunEditFrame([&] { AddChosenMethods(*found.cls, form.RemarkFlag(), form.Results(), memberName.c_str()); }, 2);
    return true;
}

// Event definitions become receivers and need the source of their pair; for other methods the
// source is not used. Only the first entry is revealed, so the view doesn't jump on with each
// further method.
void CNEPrgViewerWnd::AddChosenMethods(CPrgElement& cls, int option,
                                       const std::vector<std::pair<CPrgElement*, CPrgElement*>>& chosen,
                                       const WCHAR* memberName) {
    bool first = true;
    for (const auto& [method, source] : chosen) {
        if (method->GetMethodType() == kPrgMethodEventDefinition)
            AddEventHandlerElement(memberName, source, method, &cls, option, false, first);
        else
            AddMemberElement(method, &cls, option, false, first);
        first = false;
    }
}

// The receiver is named after source and event, so source "A" and event "B" look for "A_B". True
// means the receiver was already there or the request went through.
bool CNEPrgViewerWnd::AddEventHandlerElement(const WCHAR* memberName, CPrgElement* source, CPrgElement* event,
                                             CPrgElement* cls, int option, bool noOwnGroup, bool reveal) {
    if (!source || !event || !cls) return false;
    CWString name;
    name.Format(u"%s_%s", source->GetName(), event->GetName());
    CPrgElement* existing = FindMethod(*cls, name.GetText());
    const bool member = memberName && *memberName;
    // With the setting on and a member name given, an existing receiver is enough only if one of
    // its statements mentions that member. A receiver that mentions "btn1" but not "btn2" isn't
    // enough for "btn2", and the request below goes out with the receiver in it.
    const bool checked = member && GetNEGlobalSetting().auto_add_event_check_code;
    const bool found = existing && (!checked || FindStatementMentioning(*existing, memberName, std::char_traits<WCHAR>::length(memberName)));
    if (found) {
        if (reveal) RevealElement(existing, 0, 0, 0, 2, true, false, -1);
        return true;
    }
    return RunGeneratedMethodRequest({cls, option, event, source, memberName, existing, reveal}, noOwnGroup);
}

// An override keeps the method's own name, and any method of that name in the class counts as the
// override: parameters aren't compared.
bool CNEPrgViewerWnd::AddMemberElement(CPrgElement* method, CPrgElement* cls, int option, bool noOwnGroup, bool reveal) {
    if (!method || !cls) return false;
    if (CPrgElement* existing = FindMethod(*cls, method->GetName())) {
        if (reveal) RevealElement(existing, 0, 0, 0, 2, true, false, -1);
        return true;
    }
    return RunGeneratedMethodRequest({cls, option, method, nullptr, nullptr, nullptr, reveal}, noOwnGroup);
}

// While an undo group is open the request joins it and true is returned at once. Otherwise it
// needs an edit action of its own, and a caller that passes noOwnGroup gets false with nothing
// added.
bool CNEPrgViewerWnd::RunGeneratedMethodRequest(const NEOverrideRequest& request, bool noOwnGroup) {
    if (m_data.GetUndoLog().IsGroupOpen()) {
        AddOverrideOrEventMethod(request);
        return true;
    }
    // The action takes an integer, so the request travels as its address. It lives in the caller's
    // expression and is valid only until this call returns.
    return !noOwnGroup && DoEditAction(kEditActionGeneratedMethod, reinterpret_cast<std::intptr_t>(&request));
}
