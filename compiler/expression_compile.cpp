// The statement pass: every statement line of every method compiled in place, a failed line emptied;
// the node dispatcher that sends each node to the leaf, chain, operator, call or command compiler; and
// the compiling of leaf nodes (keywords, literals and names).
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/constant_folding.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kFirstCommand = 42, kLastCommand = 60;
constexpr int kLookUpValue = 0, kLookUpWritable = 2;

int CompileStatementCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData*,
                             std::int64_t, std::int64_t*, void*, void*) {
    return context.CompileStatement(element);
}

bool IsStaticMethod(const CPrgElement* method) { return method && method->IsStatic(); }

// The keyword-table id of the node's text, 变整数 read by the wide-integer flag; -1 when none.
int LookUpNodeId(const CPrgCompileContext& context, const CPrgElement* node) {
    const KEYWORD_INFO* entry =
        LookupLangTableEntryByKey(node->GetName(), node->GetNameHash(), 0, kLangIdLast);
    return entry ? context.ReadVariableInteger(entry->id) : -1;
}

// A statement whose text is a table entry may stand alone only as a command, an assignment or a chain
// ending in a call; a leaf never.
bool MayStandAlone(const CPrgElement* statement, int id) {
    if (statement->GetMethodType() == kPrgStatementLeaf) return false;
    if (id == -1 || (id >= kFirstCommand && id <= kLastCommand) || id == kNodeIdAssign) return true;
    if (id != kNodeIdDot) return false;
    const std::int64_t count = statement->GetGroup0Count();
    return count > 0 && statement->GetGroup0ElementAt(count - 1)->GetMethodType() != kPrgStatementLeaf;
}

// The left operand of an assignment, directly or as the last part of a chain that is the left operand.
bool IsAssignmentTarget(const CPrgElement* node) {
    const CPrgElement* parent = node->GetParentIfInGroup0();
    if (!parent) return false;
    if (GetNodeId(parent) == kNodeIdAssign) return node->GetIndexInGroup() == 0;
    if (GetNodeId(parent) != kNodeIdDot || node->GetIndexInGroup() != parent->GetGroup0Count() - 1)
        return false;
    const CPrgElement* grand = parent->GetParentIfInGroup0();
    return grand && GetNodeId(grand) == kNodeIdAssign && parent->GetIndexInGroup() == 0;
}

bool IsFirstChainPart(const CPrgElement* node) {
    const CPrgElement* parent = node->GetParentIfInGroup0();
    return parent && GetNodeId(parent) == kNodeIdDot && node->GetIndexInGroup() == 0;
}

// A constant of a basic type other than text with a literal value: the node becomes that literal.
bool FoldConstantReference(CPrgElement* node, CPrgElement* declaration) {
    CPrgElementCompilingData* data = declaration->GetCompilingData();
    if (declaration->GetKind() != kPrgKindConstant || !data || data->dataType.IsArray()) return false;
    const int type = data->dataType.basicTypeId;
    const WCHAR* value = declaration->GetValueText();
    if (type < 0 || type > kBasicBool || IsEmptyText(value) || (data->flags2 & PECD2_EMBEDDED_VALUE_TEXT))
        return false;
    if (ClassifyLiteralText(value, std::char_traits<char16_t>::length(value), 0, nullptr, nullptr, nullptr) ==
        kLiteralNone)
        return false;
    // The literal keeps no link to the constant (it is a value now, not an access to a member that
    // could be qualified); the constant counts as referenced, so its declaration stays as before.
    MakeLiteralNode(node, type, value);
    data->flags2 |= PECD2_REFERENCED;
    return true;
}

}  // namespace

void CPrgCompileContext::CompileStatements() {
    walker.ForEachElement(kPrgKindStatement, 0, &CompileStatementCallback, nullptr, nullptr);
}

void CPrgCompileContext::CompileMethodStatements(CPrgElement* method) {
    std::int64_t scratch = 0;
    walker.VisitElement(method, kPrgKindStatement, 0, &CompileStatementCallback, 0, &scratch, nullptr, nullptr);
}

// Classes lie at the top level: none lies between an element and its method, nor between a node and its
// statement line.
void CPrgCompileContext::FindPlaceOf(const CPrgElement* element, CPrgElement*& method,
                                     CPrgElement*& cls) const {
    for (const CPrgElement* e = element; e; e = e->GetParent()) {
        if (e == statementPlace.line) {
            method = statementPlace.method;
            cls = statementPlace.cls;
            return;
        }
        if (e->GetKind() == kPrgKindMethod) {
            method = const_cast<CPrgElement*>(e);
            cls = e->GetOwnerClass();
            return;
        }
    }
    method = nullptr;
    cls = element->GetOwnerClass();
}

int CPrgCompileContext::CompileStatement(CPrgElement* statement) {
    CPrgElement* enclosingMethod = statement->FindEnclosingMethod();
    if (IsEmptyOrCommentStatement(statement) || !enclosingMethod) return kWalkContinue;
    statementPlace = {statement, enclosingMethod, enclosingMethod->GetOwnerClass()};
    const int result = CompileStatementLine(statement);
    statementPlace = {};
    return result;
}

int CPrgCompileContext::CompileStatementLine(CPrgElement* statement) {
    const int subType = statement->GetMethodType();
    if (subType != kPrgStatementLeaf && subType != kPrgMethodTypeNone) return kWalkContinue;
    CPrgElementCompilingData* data = EnsureNodeData(statement);
    if (data->flags & PECD_EMBEDDED_CODE) {
        // A line of target code is expanded at its definition; the body of an embedded method is only
        // checked, since every call expands it anew.
        if (!data->Extension().macroName.IsEmpty()) return kWalkContinue;
        CPrgElement* method = statement->FindEnclosingMethod();
        const CPrgElementCompilingData* methodData = method->GetCompilingData();
        if (!ExpandEmbeddedLine(statement, data,
                                methodData && methodData->IsEmbeddedMethod() ? method : nullptr))
            EmptyStatement(statement);
        return kWalkContinue;
    }
    const int id = LookUpNodeId(*this, statement);
    bool compiled = false;
    if (!MayStandAlone(statement, id)) {
        ReportCompileMessage(*this, statement, kCompileMsgOnlyAsArgument, statement->GetName());
    } else {
        CPrgElement* slot = statement;
        compiled = CompileExprNodeWithId(&slot, id, nullptr, false, nullptr, false) != 0;
        statement = slot;
    }
    // A statement folded away takes its block with it: nothing of it is compiled.
    if (statement->GetIndexInGroup() < 0) return kWalkSkipChildren;
    if (!compiled) EmptyStatement(statement);
    return kWalkContinue;
}

int CPrgCompileContext::CompileExprNode(CPrgElement** slot, CPrgElement* objectClass, bool staticAccess,
                                        std::int64_t* operandIndex, bool methodReference) {
    return CompileExprNodeWithId(slot, LookUpNodeId(*this, *slot), objectClass, staticAccess, operandIndex,
                                 methodReference);
}

int CPrgCompileContext::CompileExprNodeWithId(CPrgElement** slot, int id, CPrgElement* objectClass,
                                              bool staticAccess, std::int64_t* operandIndex,
                                              bool methodReference) {
    CPrgElement* node = *slot;
    if (IsEmptyText(node->GetName())) {
        ReportCompileMessage(*this, node, kCompileMsgRequiredArgumentOmitted);
        return 0;
    }
    EnsureNodeData(node)->nodeId = id;
    if (objectClass) {
        if (id != -1) {
            ReportCompileMessage(*this, node, kCompileMsgBadStatementText, node->GetName());
            return 0;
        }
        if (!objectClass->IsPublic() && !objectClass->IsInSamePackage(node)) {
            ReportCompileMessage(*this, node, kCompileMsgClassNotAccessible, objectClass->GetName());
            ReportCompileMessage(*this, objectClass, kCompileMsgClassLocation, objectClass->GetName());
            return 0;
        }
    }
    if (node->GetMethodType() == kPrgStatementLeaf)
        return CompileLeafNode(node, objectClass, staticAccess, operandIndex, methodReference);
    if (node->GetMethodType() != kPrgMethodTypeNone) return 1;
    if (id == -1) return CompileMethodCall(slot, objectClass, staticAccess);
    if (id == kNodeIdDot) return CompileDotChain(slot, methodReference);
    if (id > kNodeIdDot && id <= kNodeIdAssign) return CompileOperator(slot, id);
    if (id >= kFirstCommand && id <= kLastCommand) return CompileCommand(slot, id);
    ReportCompileMessage(*this, node, kCompileMsgBadStatementText, node->GetName());
    return 0;
}

int CPrgCompileContext::CompileLeafNode(CPrgElement* node, CPrgElement* objectClass, bool staticAccess,
                                        std::int64_t* operandIndex, bool methodReference) {
    const int id = GetNodeId(node);
    // The method and class are wanted by the object keywords and by names, not by literals.
    CPrgElement* method = nullptr;
    CPrgElement* cls = nullptr;
    if (id == kNodeIdSelf || id == kNodeIdBase) FindPlaceOf(node, method, cls);
    CPrgElementCompilingData* data = EnsureNodeData(node);
    switch (id) {
        case kNodeIdSelf:
            if (IsStaticMethod(method)) {
                ReportCompileMessage(*this, node, kCompileMsgNotInStaticMethod, node->GetName());
                return 0;
            }
            data->dataType.classElement = cls;
            return 1;
        case kNodeIdBase: {
            if (IsStaticMethod(method) || !IsFirstChainPart(node)) {
                ReportCompileMessage(*this, node, kCompileMsgKeywordOnlyBeforeDot, u"父对象");
                return 0;
            }
            const CPrgElementCompilingData* classData = cls ? cls->GetCompilingData() : nullptr;
            if (!classData || !classData->Declaration().baseClass) {
                ReportCompileMessage(*this, node, kCompileMsgKeywordClassWithoutBase, u"父对象",
                                     cls ? cls->GetName() : u"");
                return 0;
            }
            data->dataType.classElement = classData->Declaration().baseClass;
            return 1;
        }
        case kNodeIdTrue:
        case kNodeIdFalse:
            MakeLiteralNode(node, kBasicBool, nullptr);
            return 1;
        case kNodeIdNullObject:
            node->SetName(u"空对象");
            data->dataType = CDataTypeRef();
            return 1;
        default:
            break;
    }
    const WCHAR* text = node->GetName();
    const int literal = id == -1 ? ClassifyLiteralText(text, std::char_traits<char16_t>::length(text), 0,
                                                       nullptr, nullptr, nullptr)
                                 : kLiteralNone;
    if (id != -1 || (literal != kLiteralNone && objectClass) ||
        (literal == kLiteralNone && !IsValidName(text))) {
        ReportCompileMessage(*this, node, kCompileMsgBadStatementText, text);
        return 0;
    }
    if (literal != kLiteralNone) {
        MakeLiteralNode(node, BasicTypeOfLiteralKind(literal), nullptr);
        return 1;
    }
    FindPlaceOf(node, method, cls);
    if (methodReference) {
        CPrgElement* found = FindMethodByName(node, objectClass, staticAccess);
        if (!found) return 0;
        data->resolvedElement = found;
        data->flags |= PECD_METHOD_REFERENCE;
        return 1;
    }
    const int mode = IsAssignmentTarget(node) ? kLookUpWritable : kLookUpValue;
    CPrgElement* found = objectClass
                             ? FindMemberInClassChain(cls, objectClass, text, node->GetNameHash(), false,
                                                      staticAccess, mode, false)
                             : FindNameInScope(cls, node, text, node->GetNameHash(), false, mode, false);
    if (!found) {
        ReportCompileMessage(*this, node, kCompileMsgValueNameNotFound, text);
        return 0;
    }
    if (const WCHAR* attribute = GetEmbeddedOnlyAttribute(found))
        ReportCompileMessage(*this, node, kCompileMsgEmbeddedOnlyParameter, attribute);
    const CPrgElementCompilingData* foundData = found->GetCompilingData();
    if (foundData && (foundData->flags2 & PECD_INTERFACE_DECLARATION)) {
        if (objectClass) {
            if (operandIndex) *operandIndex = -1;
        } else if (IsStaticMethod(method)) {
            ReportCompileMessage(*this, node, kCompileMsgNotInStaticMethod, text);
            return 0;
        } else {
            node->SetName(u"本对象");
            data->nodeId = kNodeIdSelf;
        }
        data->dataType = foundData->dataType;
        return 1;
    }
    if (mode == kLookUpValue && FoldConstantReference(node, found)) return 1;
    if (foundData) data->dataType = foundData->dataType;
    data->resolvedElement = found;
    if (found->GetKind() == kPrgKindMethod) node->SetMethodType(kPrgMethodTypeNone);
    return 1;
}
