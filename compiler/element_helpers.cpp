// Element and statement-node helpers of the front end.
#include "compiler/element_helpers.h"

#include <string_view>

#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "base/wstring.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Accepts a null element, and the small readers built on it do too. Their callers can chain
// lookups without testing each step.
const CPrgElementCompilingData* DataOf(const CPrgElement* element) {
    return element ? element->GetCompilingData() : nullptr;
}

int NodeIdOf(const CPrgElement* node) {
    const CPrgElementCompilingData* data = DataOf(node);
    // -1 stands for a null node or one without data, so neither matches the node ids compared
    // here.
    return data ? data->nodeId : -1;
}

CPrgElement* ResolvedOf(const CPrgElement* node) {
    const CPrgElementCompilingData* data = DataOf(node);
    return data ? data->resolvedElement : nullptr;
}

// A "." or index node with at least two operands and no resolved element of its own.
bool IsUnresolvedAccessNode(const CPrgElement* node) {
    // A null node fails the id test, so the operand count is read only from a real node. The
    // minimum of two operands also keeps the index in AccessedOperand within range.
    const int id = NodeIdOf(node);
    return (id == kNodeIdDot || id == kNodeIdArrayIndex) && node->GetGroup0Count() >= 2 && !ResolvedOf(node);
}

// The operand an access node leads to: the member of a "." node, the array of an index node.
CPrgElement* AccessedOperand(const CPrgElement* node) {
    const std::int64_t count = node->GetGroup0Count();
    // For a.b.c with three operands this is operand 2, c; for a[i] it is operand 0, a. The caller
    // must have checked the node with IsUnresolvedAccessNode.
    return node->GetGroup0ElementAt(NodeIdOf(node) == kNodeIdDot ? count - 1 : 0);
}

}  // namespace

std::uint32_t GetCompilingFlags(const CPrgElement* element) {
    const CPrgElementCompilingData* data = DataOf(element);
    return data ? data->flags : 0;
}

std::uint32_t GetCompilingFlags2(const CPrgElement* element) {
    const CPrgElementCompilingData* data = DataOf(element);
    return data ? data->flags2 : 0;
}

bool IsEmbeddedCodeData(const CPrgElementCompilingData* data) {
    // Embedded code that carries a macro name does not count.
    return data && (data->flags & PECD_EMBEDDED_CODE) && data->Extension().macroName.IsEmpty();
}

bool IsEmbeddedCodeElement(const CPrgElement* element) { return IsEmbeddedCodeData(DataOf(element)); }

bool IsDocumentNotCompiled(const CPrgDocData* document) {
    return (document->GetFlags() & PRG_DOC_FLAG_NOT_COMPILED) != 0;
}

bool HasDocumentNotCompiled(const CPrgDocDataGroup& documents) {
    for (std::int64_t i = 0; i < documents.GetCount(); ++i)
        if (const CPrgDocData* document = documents.GetAt(i).data;
            document && IsDocumentNotCompiled(document))
            return true;
    return false;
}

namespace {

// With placementRules set, an embedded method counts only if at least one of its placement lists
// has an entry. The element must not be null, as its kind is read directly.
bool IsEmbeddedMethodWith(const CPrgElement* element, bool placementRules) {
    const CPrgElementCompilingData* data = DataOf(element);
    if (element->GetKind() != kPrgKindMethod || !data || !data->IsEmbeddedMethod()) return false;
    if (!placementRules) return true;
    for (const CMPtrArray& list : data->Extension().placementLists)
        if (list.GetCount() > 0) return true;
    return false;
}

}  // namespace

// Stops at the first element that passes and skips entries without a document. Only top-level
// elements reach the test; one that needs class members has to go down itself, as
// HasEmbeddedMethod does.
bool AnyTopLevelElement(const CPrgDocDataGroup& documents, const std::function<bool(const CPrgElement*)>& test) {
    for (std::int64_t d = 0; d < documents.GetCount(); ++d) {
        const CPrgDocData* document = documents.GetAt(d).data;
        if (!document) continue;
        const CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i)
            if (test(top.GetAt(i))) return true;
    }
    return false;
}

// Methods lie at the top of a document or among the members of its classes, which lie at the top.
bool HasEmbeddedMethod(const CPrgDocDataGroup& documents, bool placementRules) {
    return AnyTopLevelElement(documents, [placementRules](const CPrgElement* element) {
        if (IsEmbeddedMethodWith(element, placementRules)) return true;
        const CPrgElementGroup* members =
            element->GetKind() == kPrgKindClass ? element->GetChildGroupIfAny(1) : nullptr;
        for (std::int64_t m = 0; members && m < members->GetCount(); ++m)
            if (IsEmbeddedMethodWith(members->GetAt(m), placementRules)) return true;
        return false;
    });
}

// Cuts every unit up to U+0020 from both ends, so tabs, line breaks and other control characters
// go as well, while a no-break space stays. The result points into the caller's text and lasts no
// longer than it; text of blanks alone gives an empty view.
std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return text;
}

bool IsDottedNameWithPoint(const WCHAR* name) {
    const WCHAR* end = name + std::char_traits<char16_t>::length(name);
    // The dotted name must reach the very end of the text: a name followed by anything else fails,
    // and so does a single name without a point.
    return std::u16string_view(name).find(u'.') != std::u16string_view::npos &&
           SkipDottedNameInRange(name, end) == end;
}

bool IsEmptyOrCommentStatement(const CPrgElement* element) {
    if (element->GetKind() != kPrgKindStatement) return false;
    const WCHAR* text =
        element->GetMethodType() == kPrgStatementRawText ? element->GetValueText() : element->GetName();
    // Blanks are not skipped, so the two slashes must be the first units. Reading the second unit
    // stays within the text because the first one was not the terminator.
    return IsEmptyText(text) || (text[0] == u'/' && text[1] == u'/');
}

CPrgElement* GetCalledNode(const CPrgElement* statement) {
    const std::int64_t count = statement->GetGroup0Count();
    // In a.b.Run() the call is the last operand of the "." node; a statement of another kind is
    // its own called node.
    if (NodeIdOf(statement) == kNodeIdDot && count > 0) return statement->GetGroup0ElementAt(count - 1);
    return const_cast<CPrgElement*>(statement);
}

CPrgElement* GetCalledMethod(const CPrgElement* statement) {
    CPrgElement* called = ResolvedOf(GetCalledNode(statement));
    // Null when the node resolves to nothing or to something other than a method, such as a
    // variable.
    return called && called->GetKind() == kPrgKindMethod ? called : nullptr;
}

bool IsLoopStatement(const CPrgElement* statement) {
    constexpr int kWhile = 42, kFor = 43;
    const int id = statement->GetKeywordId();
    // A call counts as a loop if the called method has the loop-body flag. Without a called method
    // GetCompilingFlags receives null and returns 0, so the statement is no loop.
    return id == kWhile || id == kFor ||
           (GetCompilingFlags(GetCalledMethod(statement)) & PECD_EMBED_HAS_LOOP_BODY);
}

bool IsBlankStatementLine(const CPrgElement* element) {
    // A statement with empty or comment text can still hold nodes in group 0, and then it is not
    // blank.
    return IsEmptyOrCommentStatement(element) && !element->HasGroup0Children();
}

bool IsStatementWithEmptyBlock(const CPrgElement* element) {
    return element->GetKind() == kPrgKindStatement && !element->IsInParentGroup0() &&
           !element->BodyHasDeclarations();
}

CPrgElement* AppendStatement(CPrgElementGroup* group) {
    CPrgElement* statement = group->InsertNewElement(kPrgKindStatement, group->GetCount());
    statement->SetMethodType(kPrgMethodTypeNone);
    return statement;
}

bool IsNullLiteral(const CPrgElement* node) {
    const CPrgElementCompilingData* data = DataOf(node);
    // A null node that has been given a data type no longer counts as the plain literal.
    return node->GetKind() == kPrgKindStatement && data && data->nodeId == kNodeIdNullObject &&
           data->dataType.IsNone();
}

bool HasSameOutputName(const CPrgElement* a, const CPrgElement* b) {
    const CPrgElementCompilingData* first = DataOf(a);
    const CPrgElementCompilingData* second = DataOf(b);
    // Two elements that both lack data are not taken to have the same output name.
    if (!first || !second) return false;
    // Comparing hashes first avoids most text comparisons; the texts decide when the hashes agree.
    return first->Declaration().outNameHash == second->Declaration().outNameHash &&
           TextsEqual(first->Declaration().outName.GetText(), second->Declaration().outName.GetText());
}

// An element resolved on the node itself wins. Otherwise the search goes just one operand down, so
// for (a.b)[i] with an unresolved inner "." node the result is null, where GetWritableTarget goes
// on to b.
CPrgElement* GetNodeTarget(const CPrgElement* node) {
    if (CPrgElement* resolved = ResolvedOf(node)) return resolved;
    return IsUnresolvedAccessNode(node) ? ResolvedOf(AccessedOperand(node)) : nullptr;
}

// Returns the element an assignment to node would write, or null if it may not be written. Two
// walks start from the node: one to the element written, the other to the object it is reached
// through. For (a.b)[i] with neither access node resolved, they end at b and a.
CPrgElement* GetWritableTarget(const CPrgElement* node, bool allowProperty) {
    // The target: the node's element, else that of the operand it leads to, two levels deep.
    const CPrgElement* targetNode = node;
    for (int level = 0; level < 2 && IsUnresolvedAccessNode(targetNode); ++level)
        targetNode = AccessedOperand(targetNode);
    CPrgElement* target = ResolvedOf(targetNode);
    if (!target) return nullptr;
    // The base: the node itself when it resolves, else its first operand, one level deeper when needed.
    const CPrgElement* base = node;
    // This walk takes the first operand even of a "." node, where the one above takes the last.
    // They part only there: for a[i] both end at a.
    for (int level = 0; level < 2 && IsUnresolvedAccessNode(base); ++level)
        base = base->GetGroup0ElementAt(0);
    const CPrgElementCompilingData* targetData = DataOf(target);
    if (targetData && (targetData->flags2 & PECD_INTERFACE_DECLARATION)) return nullptr;
    // A property setter is a target only when the caller allows it and the node is not an index
    // node. Assigning to p[i] would write an element of what p yields, so there p has to be a
    // variable.
    const bool propertySetter = allowProperty && NodeIdOf(node) != kNodeIdArrayIndex && targetData &&
                                (targetData->flags & PECD_PROPERTY_SETTER);
    if (!propertySetter && target->GetKind() != kPrgKindVariable) return nullptr;
    const CPrgElement* baseElement = ResolvedOf(base);
    // The object is checked as well as the target: if a is a constant parameter, a.b is refused
    // even though b is an ordinary variable. When the node resolves by itself, target and base are
    // the same element.
    const CPrgElementCompilingData* baseData = DataOf(baseElement);
    if (baseElement && baseElement->GetMemberCategory() == kPrgCatParameter && baseData &&
        (baseData->flags2 & PECD2_CONSTANT_PARAMETER))
        return nullptr;
    return target;
}
