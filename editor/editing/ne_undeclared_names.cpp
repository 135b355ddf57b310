// The names a compiled statement uses that may lack a declaration: plain name operands that are no word
// of the language, each once in order of discovery with the type its place expects; and the offer that
// drops the names declared in scope and declares the rest (silently, or after the variable dialog).
#include "editor/dialogs/insert_var_dialog.h"
#include "editor/dialogs/insert_var_form.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_draft_statement.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr WCHAR kDefaultVariableType[] = u"整数";

bool IsMemberSelection(const CPrgElement& statement) {
    return statement.GetMethodType() == kPrgMethodTypeNone && std::u16string_view(statement.GetName()) == u".";
}

// A plain name that may need a declaration: one name of at most 64 characters, no word of the language.
bool IsNameCandidate(const CPrgElement& operand) { return operand.IsShortNameLeaf() && !operand.NameIsKeyword(); }

// The type text a candidate gets: the expected type when it parses, else the default.
std::u16string CandidateType(const std::u16string& expected) {
    CPrgDataType type;
    if (expected.empty() || type.ParseText(expected.c_str()) != 0) return kDefaultVariableType;
    return expected;
}

void AddName(UndeclaredVarList& list, const WCHAR* name, const std::u16string& type) {
    for (const std::u16string& known : list.names)
        if (known == name) return;
    list.names.emplace_back(name);
    list.typeTexts.emplace_back(type);
    list.positions.push_back(0);
}

// A member of a class that declares a name: a constant, a variable, or a property method.
bool DeclaresMemberName(const CPrgElement* e) {
    if (e->GetKind() == kPrgKindConstant || e->GetKind() == kPrgKindVariable) return true;
    return e->GetKind() == kPrgKindMethod &&
           (e->GetMethodType() == kPrgMethodPropertySetter || e->GetMethodType() == kPrgMethodPropertyGetter);
}

void RemoveAt(UndeclaredVarList& list, std::size_t i) {
    list.names.erase(list.names.begin() + std::ptrdiff_t(i));
    list.typeTexts.erase(list.typeTexts.begin() + std::ptrdiff_t(i));
    list.positions.erase(list.positions.begin() + std::ptrdiff_t(i));
}

}  // namespace

void CNEPrgViewerWnd::CollectUndeclaredNames(CPrgElement& statement, UndeclaredVarList* list, bool complete) {
    CPrgElementGroup* operands = statement.GetChildGroupIfAny(0);
    if (!operands) return;
    const bool memberNames = IsMemberSelection(statement);
    for (std::int64_t i = 0; i < operands->GetCount(); ++i) {
        CPrgElement& operand = *operands->GetAt(i);
        CollectUndeclaredNames(operand, list, complete);
        // The callee's parameter types come with the exact callee resolution; until then every
        // candidate takes the default type.
        if (list && !memberNames && IsNameCandidate(operand)) AddName(*list, operand.GetName(), CandidateType(u""));
    }
}

void CNEPrgViewerWnd::RemoveNamesInScope(CPrgElement& line, UndeclaredVarList& list) {
    CPrgElement* cls = line.GetOwnerClass();
    std::unique_ptr<CPrgDocDataGroup> program = cls ? MakeProgramDataGroup() : nullptr;
    for (std::size_t i = list.names.size(); i-- > 0;) {
        const WCHAR* name = list.names[i].c_str();
        const std::uint32_t hash = HashWideText(name);
        bool declared = m_localScope.Find(&line, name, hash) != nullptr;
        // The class and its base classes, each once.
        CMPtrArray chain;
        for (CPrgElement* c = cls; c && !declared; c = program ? program->ResolveBaseClass(c, chain) : nullptr)
            declared = m_memberNames.Find(c, name, hash, DeclaresMemberName) != nullptr;
        if (declared) RemoveAt(list, i);
    }
}

void CNEPrgViewerWnd::OfferUndeclaredVariables(UndeclaredVarList& list) {
    CNEGlobalSetting& global = GetNEGlobalSetting();
    if (m_data.IsEditRefused(GetNEPluginOwner()) || global.auto_insert_var_ask_mode == CNEGlobalSetting::kAskNoCheck ||
        !list.statement || list.names.empty())
        return;
    CPrgElement& line = *GetStatementLine(list.statement);
    RemoveNamesInScope(line, list);
    if (list.names.empty()) return;
    for (std::size_t i = 0; i < list.names.size(); ++i) list.positions[i] = DefaultInsertPosition(list.names[i], global);
    if (global.auto_insert_var_ask_mode == CNEGlobalSetting::kAskBeforeInsert &&
        RunInsertVarDialog(m_host ? m_host->GetToolkitWindow() : nullptr, list, global) != 1)
        return;
    if (list.names.empty()) return;
    if (m_data.GetUndoLog().IsGroupOpen()) InsertUndeclaredVariables(list);
    else DoEditAction(kEditActionDeclareVariables, reinterpret_cast<std::intptr_t>(&list));
}
