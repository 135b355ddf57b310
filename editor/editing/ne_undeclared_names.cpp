// The names a compiled statement uses that may lack a declaration: plain name operands that are no word
// of the language, each once in order of discovery with the type its place expects; and the offer that
// drops the names declared in scope and declares the rest (silently, or after the variable dialog).
#include "base/lang_table.h"
#include "editor/assist/called_method_params.h"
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
#include "model/literal_classify.h"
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

constexpr int kAssignmentRow = 41;
constexpr std::uint64_t kDroppingOperandFlags = KWOF_IMMEDIATE | 0x10 | KWOF_CLASS_NAME;

// The number of arguments the callee takes: its operand records (none for a command whose operands may
// all be omitted) or its parameters.
std::int64_t ParameterCount(const CalledMethodParams& callee) {
    if (!callee.keyword) return std::int64_t(callee.parameters.size());
    return (callee.keyword->flags & KWF_OPTIONAL_OPERANDS) ? 0 : callee.keyword->operandCount;
}

// The basic type a literal denotes; empty for none.
std::u16string LiteralType(const WCHAR* text) {
    switch (ClassifyValueText(text)) {
        case kLiteralInt: return u"整数";
        case kLiteralInt64: return u"长整数";
        case kLiteralDouble: return u"小数";
        case kLiteralBool: return u"逻辑型";
        case kLiteralText: return u"文本型";
        default: return u"";
    }
}

// The type the argument at the position expects; false when its name is not offered there.
bool ExpectedType(const CalledMethodParams& callee, bool known, const CPrgElementGroup& operands, std::int64_t position,
                  std::u16string& type) {
    type.clear();
    if (!known) return true;
    const std::int64_t count = callee.keyword ? callee.keyword->operandCount : std::int64_t(callee.parameters.size());
    if (count == 0 || (position >= count && !callee.extensible)) return true;
    const std::int64_t at = std::min(position, count - 1);
    if (callee.keyword) {
        const KEYWORD_OPERAND_INFO& operand = callee.keyword->operands[at];
        if (operand.flags & kDroppingOperandFlags) return false;
        type = operand.typeName ? operand.typeName : u"";
        // An assignment types its target by the assigned literal.
        if (callee.keyword->id == kAssignmentRow && type.empty() && position == 0 && operands.GetCount() >= 2)
            type = LiteralType(operands.GetAt(1)->GetName());
        return true;
    }
    const CPrgElement& parameter = *callee.parameters[std::size_t(at)];
    int demand = 0;
    if (parameter.HasAttribute(u"@匹配方法", 0) ||
        (parameter.GetNumberAttribute(u"@需求类型", HashWideText(u"@需求类型"), nullptr, &demand) &&
         (demand == 1 || demand == 2)))
        return false;
    type = parameter.GetDataTypeText();
    return true;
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
    const std::unique_ptr<CPrgDocDataGroup> program = MakeProgramDataGroup();
    CollectNamesIn(statement, list, complete, program.get());
}

void CNEPrgViewerWnd::CollectNamesIn(CPrgElement& statement, UndeclaredVarList* list, bool complete,
                                     const CPrgDocDataGroup* program) {
    CalledMethodParams callee;
    const bool known = GetCalledMethodParams(statement, program, callee);
    CPrgElementGroup* operands = statement.GetChildGroupIfAny(0);
    const bool memberNames = IsMemberSelection(statement);
    for (std::int64_t i = 0; operands && i < operands->GetCount(); ++i) {
        CPrgElement& operand = *operands->GetAt(i);
        CollectNamesIn(operand, list, complete, program);
        std::u16string expected;
        if (list && !memberNames && IsNameCandidate(operand) && ExpectedType(callee, known, *operands, i, expected))
            AddName(*list, operand.GetName(), CandidateType(expected));
    }
    // Missing arguments become empty argument statements.
    const std::int64_t wanted = known ? ParameterCount(callee) : 0;
    if (!complete || statement.GetGroup0Count() >= wanted) return;
    CPrgElementGroup& group = *statement.GetChildGroup(0);
    while (group.GetCount() < wanted) group.InsertNewElement(kPrgKindStatement, group.GetCount())->SetMethodType(kPrgMethodTypeNone);
    if (group.IsEmpty()) statement.ReleaseEmptyChildGroup(0);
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
