// Calls of embedded methods replaced by the method's code: the body line expanded for the call, the call's
// object made its first operand, the operands put in the order the code uses them, and the node turned
// into a line of embedded code that carries the elements of its name placeholders.
#include <vector>

#include "base/prg_element_kind.h"
#include "compiler/body_rewriting.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_expansion.h"
#include "compiler/statement_nodes.h"
#include "compiler/value_conversion.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kRewriteFailed = 0, kRewriteNothing = 1, kRewriteAgain = 2;

// Codes of message 81 for calls the earlier passes should have refused.
constexpr int kInternalErrorArgumentCount = 1;
constexpr int kInternalErrorEmbeddedBody = 2;

// The embedded method the node calls; null for any other node and for a method named as a value.
CPrgElement* CalledEmbeddedMethod(const CPrgElement* node) {
    const CPrgElementCompilingData* data = node->GetCompilingData();
    if (!data || !data->resolvedElement || (data->flags & PECD_METHOD_REFERENCE)) return nullptr;
    CPrgElement* method = data->resolvedElement;
    const CPrgElementCompilingData* methodData = method->GetCompilingData();
    return method->GetKind() == kPrgKindMethod && methodData && methodData->IsEmbeddedMethod() ? method
                                                                                               : nullptr;
}

// The one embedded code line of the method's body; null when the body is anything else.
CPrgElement* SingleEmbeddedLine(const CPrgElement* method) {
    const CPrgElementGroup* body = method->GetChildGroupIfAny(1);
    CPrgElement* line = body && body->GetCount() == 1 ? body->GetAt(0) : nullptr;
    return line && IsEmbeddedCodeElement(line) ? line : nullptr;
}

// The statement line that holds the node.
CPrgElement* StatementOf(CPrgElement* node) {
    CPrgElement* root = node->GetGroup0ChainRoot();
    return root ? root : node;
}

// Operand i becomes the operand the code uses i-th; operands it never uses go.
void ReorderOperands(CPrgElement* node, const std::vector<std::int64_t>& order) {
    CPrgElementGroup* operands = node->GetChildGroup(0);
    std::vector<CPrgElement*> before;
    for (std::int64_t i = 0; i < operands->GetCount(); ++i) before.push_back(operands->GetAt(i));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int64_t at = before[order[i]]->GetIndexInGroup();
        if (at != static_cast<std::int64_t>(i))
            operands->MoveElements(at, 1, operands, static_cast<std::int64_t>(i));
    }
    const std::int64_t used = static_cast<std::int64_t>(order.size());
    if (operands->GetCount() > used) operands->RemoveElements(used, operands->GetCount() - used);
    node->ReleaseEmptyChildGroup(0);
}

// The first-flag bits of an expanded call from the called method's mark options.
std::uint32_t ExpandedCallFlags(const CPrgElement* method) {
    const std::uint32_t flags = GetCompilingFlags(method);
    std::uint32_t out = PECD_EMBEDDED_CODE | PECD_EMBEDDED_CALL;
    if (flags & (PECD_EMBED_HAS_BODY | PECD_EMBED_HAS_LOOP_BODY)) out |= PECD_EMBEDDED_CALL_HAS_BODY;
    if (flags & PECD_EMBED_NO_END_SEM) out |= PECD_EMBEDDED_CALL_NO_END_SEM;
    return out;
}

}  // namespace

int CPrgCompileContext::ExpandEmbeddedMethodCall(CPrgElement* node, std::int64_t index) {
    CPrgElement* method = CalledEmbeddedMethod(node);
    if (!method) return kRewriteNothing;
    const bool extensible = HasExtensibleLastParameter(method);
    const std::int64_t operands = node->GetGroup0Count(), parameters = method->GetGroup0Count();
    CPrgElement* line = SingleEmbeddedLine(method);
    if (extensible ? operands < parameters : operands != parameters) {
        ReportCompileMessage(*this, StatementOf(node), kCompileMsgPreprocessorInternalError,
                             kInternalErrorArgumentCount);
        return kRewriteFailed;
    }
    if (!line) {
        ReportCompileMessage(*this, StatementOf(node), kCompileMsgPreprocessorInternalError,
                             kInternalErrorEmbeddedBody);
        return kRewriteFailed;
    }
    CWString text;
    CMPtrArray names;
    std::vector<std::int64_t> order;
    if (!ExpandEmbeddedCode(line, node, method, false, extensible ? kDefaultArgumentSeparator : nullptr, text,
                            names, &order))
        return kRewriteFailed;
    if (GetChainBefore(node)) {
        MoveLeadingPartsIntoOperand(node);
        CollapseLoneChain(node);
    } else if (method->IsStatic()) {
        InsertClassReference(node->GetChildGroup(0), 0, node->GetOwnerClass(), node);
    } else {
        InsertThisArgument(node);
    }
    ReorderOperands(node, order);
    node->SetName(text.GetText());
    const CPrgElementCompilingData* old = EnsureNodeData(node);
    const CDataTypeRef type = old->dataType;
    CPrgElement* backEndElement = old->Declaration().backEndElement;
    CPrgElementCompilingData* data = ResetNodeData(node, true);
    data->flags = ExpandedCallFlags(method);
    data->dataType = type;
    data->MakeDeclaration().backEndElement = backEndElement;
    data->MakeDeclaration().relatedElement2 = method;
    for (std::int64_t i = 0; i < names.GetCount(); ++i) data->MakeExtension().nameList.Append(names.GetAt(i));
    if (names.GetCount() > 0) ++nameListsMade;
    return kRewriteAgain;
}
