// "." chains: the leading parts that spell a (package-qualified) class name, every reading of them
// checked against the parts that follow, and the parts compiled in order, each in the class of the one
// before it; a chain that ends in a folded constant becomes that literal, a chain of one part that part.
#include <array>
#include <string>

#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/constant_folding.h"
#include "compiler/statement_nodes.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr std::int64_t kMaxPrefixPartLength = 64;

// What the parts of a chain look like to the class-prefix search, read from the chain itself.
struct CHAIN_PARTS {
    const CPrgElement* dot;
    std::size_t count;
    bool methodReference;

    CPrgElement* Node(std::size_t i) const { return dot->GetGroup0ElementAt(static_cast<std::int64_t>(i)); }
    // A call, or the last part of a method reference: no class name.
    bool Marked(std::size_t i) const {
        return Node(i)->GetMethodType() != kPrgStatementLeaf || (methodReference && i + 1 == count);
    }
};

bool IsPrefixCandidate(const CPrgElement* part) {
    const WCHAR* text = part->GetName();
    const std::int64_t length = std::char_traits<char16_t>::length(text);
    return length <= kMaxPrefixPartLength && IsValidName(text) &&
           !LookupLangTableEntryByKey(text, part->GetNameHash(), 0, kLangIdLast);
}

CPrgElement* ClassOfType(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data ? data->dataType.GetPlainClass() : nullptr;
}

// A method whose return type one of its parameters defines.
bool HasParameterDefinedReturnType(const CPrgElement* method) {
    for (std::int64_t i = 0; i < method->GetGroup0Count(); ++i) {
        const CPrgElementCompilingData* data = method->GetGroup0ElementAt(i)->GetCompilingData();
        if (data && data->Declaration().returnTypePosition != -1) return true;
    }
    return false;
}

// Follows the parts after first in the classes they lead to; true when every one resolves.
bool ChainResolvesFrom(CPrgCompileContext& context, const CHAIN_PARTS& parts, std::size_t first,
                       CPrgElement* cls, bool staticFirst, int lastMode) {
    const CPrgElement* accessing = parts.Node(0)->GetOwnerClass();
    const CPrgElement* package = parts.Node(0)->GetDocPackageElement();
    for (std::size_t i = first; i < parts.count; ++i) {
        if (!cls) return false;
        const CPrgElement* part = parts.Node(i);
        const bool last = i + 1 == parts.count;
        const bool isStatic = staticFirst && i == first;
        const bool marked = parts.Marked(i);
        CPrgElement* found = nullptr;
        if (!marked)
            found = context.FindMemberInClassChain(accessing, cls, part->GetName(), part->GetNameHash(),
                                                   false, isStatic, last ? lastMode : 0, false);
        if (!found && (marked || last))
            found = context.FindMethod(package, accessing, cls, part->GetName(), part->GetNameHash(), false,
                                       false, false, nullptr);
        if (!found) return false;
        if (found->GetKind() == kPrgKindMethod && HasParameterDefinedReturnType(found)) return true;
        cls = ClassOfType(found);
    }
    return true;
}

// The class of a compiled document whose package spells the leading parts (at least two parts follow);
// of several, the one of the first document in the group. package is the caller's text, kept across
// chains so that spelling the packages allocates nothing.
CPrgElement* FindPackageQualifiedClass(const CPrgDocDataGroup& documents, const CHAIN_PARTS& parts,
                                       std::u16string& package, std::int64_t* partIndex) {
    CPrgElement* best = nullptr;
    std::int64_t bestDocument = documents.GetCount();
    package.clear();
    for (std::size_t k = 1; k + 2 <= parts.count; ++k) {
        if (k > 1) package += u'.';
        package += parts.Node(k - 1)->GetName();
        std::int64_t document = 0;
        CPrgElement* cls = documents.FindClassInPackageNamed(parts.Node(k)->GetName(), package.c_str(), &document);
        if (!cls || document >= bestDocument) continue;
        best = cls;
        bestDocument = document;
        *partIndex = static_cast<std::int64_t>(k);
    }
    return best;
}

// 2 (write methods found) for the last part of a chain that is the target of an assignment, else 0.
int ChainLookUpMode(const CPrgElement* dot) {
    const CPrgElement* parent = dot->GetParentIfInGroup0();
    return parent && GetNodeId(parent) == kNodeIdAssign && dot->GetIndexInGroup() == 0 ? 2 : 0;
}

}  // namespace

int CPrgCompileContext::FindClassPrefix(CPrgElement* dot, std::int64_t* classIndex, CPrgElement** cls,
                                        bool methodReference) {
    const CHAIN_PARTS parts{dot, static_cast<std::size_t>(dot->GetGroup0Count()), methodReference};
    if (parts.count < 2 || parts.Marked(0)) return 0;
    for (std::size_t i = 0; i < parts.count; ++i)
        if (!IsPrefixCandidate(parts.Node(i))) return 0;
    const int lastMode = ChainLookUpMode(dot);
    struct Reading {
        CPrgElement* element;
        std::int64_t index;
    };
    // The class named directly, the package-qualified class and the name in scope: three at most.
    std::array<Reading, 3> readings;
    std::size_t readingCount = 0;
    const CPrgElement* first = parts.Node(0);
    if (CPrgElement* direct = ResolveClassByName(first->GetDocPackageElement(), first->GetName(), nullptr))
        if (ChainResolvesFrom(*this, parts, 1, direct, true, lastMode)) readings[readingCount++] = {direct, 0};
    std::int64_t qualifiedIndex = 0;
    if (CPrgElement* qualified = FindPackageQualifiedClass(*documents, parts, chainPackageText, &qualifiedIndex))
        if (ChainResolvesFrom(*this, parts, qualifiedIndex + 1, qualified, true, lastMode))
            readings[readingCount++] = {qualified, qualifiedIndex};
    if (readingCount == 0) return 0;
    if (CPrgElement* named = FindNameInScope(first->GetOwnerClass(), first, first->GetName(),
                                             first->GetNameHash(), false, 0, false))
        if (ChainResolvesFrom(*this, parts, 1, ClassOfType(named), false, lastMode))
            readings[readingCount++] = {named, -1};
    if (readingCount == 1) {
        *classIndex = readings[0].index;
        *cls = readings[0].element;
        return 1;
    }
    CWString text;
    for (std::size_t i = 0; i < parts.count; ++i) {
        if (!text.IsEmpty()) text.AddChar(u'.');
        text.Append(parts.Node(i)->GetName());
    }
    ReportCompileMessage(*this, dot, kCompileMsgAmbiguousName, text.GetText());
    for (std::size_t i = 0; i < readingCount; ++i)
        ReportCompileMessage(*this, readings[i].element, kCompileMsgCandidateMemberLocation,
                             static_cast<int>(i + 1), readings[i].element->GetName());
    return -1;
}

int CPrgCompileContext::CompileDotChain(CPrgElement** slot, bool methodReference) {
    CPrgElement* dot = *slot;
    std::int64_t classIndex = 0;
    CPrgElement* objectClass = nullptr;
    const int prefix = FindClassPrefix(dot, &classIndex, &objectClass, methodReference);
    if (prefix < 0) return 0;
    CPrgElementGroup* parts = dot->GetChildGroup(0);
    bool staticAccess = false;
    std::int64_t start = 0;
    if (prefix > 0) {
        if (classIndex > 0) parts->RemoveElements(0, classIndex);
        CPrgElement* reference = parts->GetAt(0);
        CPrgElementCompilingData* data = ResetNodeData(reference, true);
        data->flags |= PECD_CLASS_REFERENCE;
        data->dataType.classElement = objectClass;
        staticAccess = true;
        start = 1;
    }
    for (std::int64_t i = start; i < parts->GetCount(); ++i) {
        CPrgElement* part = parts->GetAt(i);
        const bool last = i + 1 == parts->GetCount();
        std::int64_t index = i;
        if (!CompileExprNode(&part, objectClass, staticAccess, &index, methodReference && last)) return 0;
        if (index != -1) index = part->GetIndexInGroup();  // a call may have moved the parts before it
        i = part->GetIndexInGroup();
        if (index == -1 && i > 0) {
            EnsureNodeData(parts->GetAt(i - 1))->dataType = GetNodeType(part);
            parts->RemoveElements(i, 1);
            --i;
            part = parts->GetAt(i);
        }
        if (i + 1 >= parts->GetCount()) break;
        objectClass = GetNodeType(part).GetPlainClass();
        staticAccess = IsTypeReferenceNode(part);
        if (!objectClass) {
            ReportCompileMessage(*this, part, kCompileMsgValueTypeNotClass, part->GetName());
            return 0;
        }
    }
    if (parts->GetCount() == 0) {
        ReportCompileMessage(*this, dot, kCompileMsgBadSyntax);
        return 0;
    }
    CPrgElement* last = parts->GetAt(parts->GetCount() - 1);
    if (IsImmediateNode(last)) {
        MakeLiteralNode(dot, GetNodeType(last).basicTypeId, last->GetName());
        return 1;
    }
    CPrgElementCompilingData* data = EnsureNodeData(dot);
    data->dataType = GetNodeType(last);
    if (parts->GetCount() > 1) return 1;
    // One part left: it takes the chain's place.
    EnsureNodeData(last)->boundParameter = data->boundParameter;
    last->CopySourcePosition(dot);
    MoveNode(last, dot->GetGroup(), dot->GetIndexInGroup());
    dot->RemoveFromGroup();
    *slot = last;
    return 1;
}
