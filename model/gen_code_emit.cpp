// Source marks of elements and the line-mapped emitters of the code generators.
#include "model/gen_code_emit.h"

#include "model/prg_element.h"

namespace {

// A result of 0 means no mark, whether the compiling data is absent or holds 0; the searches below
// rely on this.
std::uint64_t OwnMark(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    return data ? data->lineElementId : 0;
}

// Depth first through the group's elements and their operands.
const CPrgElement* FirstMarkedOperand(const CPrgElementGroup* group) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i) {
        const CPrgElement* operand = group->GetAt(i);
        // An operand is tested before its own operands, so the outermost mark on a branch wins.
        if (OwnMark(operand)) return operand;
        // A null group ends the recursion through the loop condition.
        if (const CPrgElement* inner = FirstMarkedOperand(operand->GetChildGroupIfAny(0))) return inner;
    }
    return nullptr;
}

// Unlike the operand search, this one does not descend into the elements.
const CPrgElement* FirstMarkedChild(const CPrgElementGroup* group) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i)
        if (OwnMark(group->GetAt(i))) return group->GetAt(i);
    return nullptr;
}

}  // namespace

GenCodeLineEntry GetElementSourceMark(const CPrgElement* element, SourceMarkRule rule) {
    GenCodeLineEntry entry{0, -1, 0};
    if (!element) return entry;
    const bool ownKind = rule == SourceMarkRule::kPackageOrStatement;
    // Set before the search, so an element for which no mark is found still reports its kind, with
    // sourceMark 0.
    if (ownKind) entry.kind = element->GetKind();
    const CPrgElement* marked = element;
    if (!OwnMark(element)) {
        if (element->GetKind() == kPrgKindStatement) {
            marked = FirstMarkedOperand(element->GetChildGroupIfAny(0));
        } else if (element->GetKind() == kPrgKindPackage && ownKind) {
            // A document-level package: the first top-level element after it that has a mark.
            marked = FirstMarkedChild(element->GetGroup());
        } else {
            marked = nullptr;
        }
    }
    if (marked) {
        entry.sourceMark = static_cast<std::int64_t>(OwnMark(marked));
        // For an unmarked statement whose first marked operand is a variable (kind 5) with mark
        // 57, kStatementOnly gives {57, 5, 0}; the other rule keeps the statement's kind.
        if (!ownKind) entry.kind = marked->GetKind();
    }
    return entry;
}

void EmitCodeLines(CGenCodeWriter& writer, const CPrgElement* element, std::int64_t indent,
                   const WCHAR* text, SourceMarkRule rule) {
    // Looked up once per call: three lines of text get three equal entries. A null element gives
    // kind -1, not the zero-filled entry the writer stores for a null pointer.
    const GenCodeLineEntry entry = GetElementSourceMark(element, rule);
    writer.AppendIndentedLines(&entry, indent, text);
}
