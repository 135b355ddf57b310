// The document walker of the front-end passes.
#include "compiler/compile_doc_walker.h"

#include <algorithm>
#include <atomic>

#include "base/prg_element_kind.h"
#include "compiler/element_prefetch.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

// How many siblings ahead a walk asks for the elements it will read.
constexpr std::int64_t kPrefetchAhead = 3;

// A walk reads an element's first and last cache lines, and the reference count's locked update keeps the
// next miss from starting early: the siblings ahead are asked for in advance (element_prefetch.h).

// Documents are walked one after another and each starts with a chain of misses (the document, its top
// group, the group's first elements): while one is walked, the document after next is asked for and the
// next one's first elements, which by then can be read from the document without waiting.
void PrefetchDocumentsAhead(const CPrgDocDataGroup& documents, std::int64_t index) {
    if (index + 2 < documents.GetCount())
        if (const CPrgDocData* later = documents.GetAt(index + 2).data) {
            __builtin_prefetch(later, 1);
            PrefetchEnds(&later->GetTopGroup());
        }
    if (index + 1 < documents.GetCount())
        if (const CPrgDocData* next = documents.GetAt(index + 1).data)
            for (std::int64_t i = 0; i < kPrefetchAhead; ++i) PrefetchElementAt(next->GetTopGroup(), i);
}

// Whether the callback is called for an element of the kind.
bool IsCalledBack(int elementKind, int kind, std::uint32_t flags) {
    return (kind == kPrgKindAny || kind == elementKind) &&
           (!(flags & WALK_DECLARATIONS_ONLY) || IsPrgDeclarationKind(elementKind));
}

// Whether the walk enters the element's child group "which" (when the callback lets it).
bool IsGroupEntered(int elementKind, int which, int kind, std::uint32_t flags) {
    if (kind == kPrgKindPackage || kind == kPrgKindClass) return false;
    if ((flags & WALK_NOT_INTO_METHODS) && elementKind == kPrgKindMethod) return false;
    return which == 1 || elementKind != kPrgKindStatement || (flags & WALK_STATEMENT_OPERANDS);
}

// An element the walk neither calls back for nor enters, as most statements are in a walk of
// declarations: passing over it reads its first cache line only, and nothing can take it away meanwhile.
bool IsPassedOver(const CPrgElement* element, int kind, std::uint32_t flags, bool inFlatBody) {
    const int elementKind = element->GetKind();
    if (elementKind == kPrgKindClass || IsCalledBack(elementKind, kind, flags)) return false;
    if (inFlatBody && elementKind == kPrgKindStatement) return true;
    for (int which = 0; which < 2; ++which)
        if (element->GetChildGroupIfAny(which) && IsGroupEntered(elementKind, which, kind, flags))
            return false;
    return true;
}

// A walk that calls back for declarations only and looks at no operands: the blocks of its statements
// matter to it only for the declarations they may hold.
bool IsDeclarationWalk(std::uint32_t flags) {
    return (flags & WALK_DECLARATIONS_ONLY) && !(flags & WALK_STATEMENT_OPERANDS);
}

std::atomic<std::uint32_t> gLastCompileSerial{0};

// Where the run of statements that ends the group begins.
std::int64_t StatementTailStart(const CPrgElementGroup& group) {
    std::int64_t start = group.GetCount();
    while (start > 0 && group.GetAt(start - 1)->GetKind() == kPrgKindStatement) --start;
    return start;
}

// Notes where the flat body's closing run of statements begins, unless it is known for the body as it is.
// The walk just read those statements, so finding the run again costs no miss.
void NoteStatementTail(const CPrgElementGroup& body, CPrgElementCompilingData& data) {
    if (data.Declaration().bodyTailStamp == body.GetChangeStamp()) return;
    CPrgDeclarationCompilingData& declaration = data.MakeDeclaration();
    declaration.bodyTailStart = StatementTailStart(body);
    declaration.bodyTailStamp = body.GetChangeStamp();
}

}  // namespace

void ForgetFlatBody(const CPrgElement* element) {
    const CPrgElement* method = element ? element->FindEnclosingMethod() : nullptr;
    CPrgElementCompilingData* data = method ? method->GetCompilingData() : nullptr;
    if (data && data->FindDeclaration()) data->MakeDeclaration().flatBodyCompile = 0;
}

void CCompileDocWalker::BeginCompile() { m_compileSerial = ++gLastCompileSerial; }

bool CCompileDocWalker::IsFlatBody(const CPrgElement* method) const {
    const CPrgElementCompilingData* data = method->GetCompilingData();
    return data && m_compileSerial && data->Declaration().flatBodyCompile == m_compileSerial;
}

std::int64_t CCompileDocWalker::FlatBodyDeclarationsEnd(const CPrgElement* method) const {
    const CPrgElementGroup* body = method->GetChildGroupIfAny(1);
    if (!body) return 0;
    if (!IsFlatBody(method)) return body->GetCount();
    const CPrgDeclarationCompilingData& declaration = method->GetCompilingData()->Declaration();
    const Cut cut{declaration.bodyTailStamp, declaration.bodyTailStart};
    return cut.Reached(*body, cut.start) ? cut.start : body->GetCount();
}

int CCompileDocWalker::ForEachElement(int kind, std::uint32_t flags, CompileWalkCallback callback,
                                      void* user1, void* user2) {
    Walk walk{kind, flags, callback, user1, user2};
    for (std::int64_t i = 0; i < documents->GetCount(); ++i)
        if (WalkDocument(i, walk) == kWalkStop) return kWalkStop;
    return kWalkContinue;
}

int CCompileDocWalker::ForEachElementOf(std::int64_t index, int kind, std::uint32_t flags,
                                        CompileWalkCallback callback, void* user1, void* user2) {
    Walk walk{kind, flags, callback, user1, user2};
    return WalkDocument(index, walk);
}

int CCompileDocWalker::WalkDocument(std::int64_t index, Walk& walk) {
    PrefetchDocumentsAhead(*documents, index);
    CPrgDocData* document = documents->GetAt(index).data;
    if (!document) return kWalkContinue;
    if (skipExcluded && (document->GetFlags() & PRG_DOC_FLAG_NOT_COMPILED)) return kWalkContinue;
    document->AddRef();  // a pass may take the document out of the compile
    const int result = WalkElements(&document->GetTopGroup(), walk);
    document->Release();
    return result;
}

int CCompileDocWalker::WalkGroup(CPrgElementGroup* group, int kind, std::uint32_t flags,
                                 CompileWalkCallback callback, void* user1, void* user2) {
    Walk walk{kind, flags, callback, user1, user2};
    return WalkElements(group, walk);
}

int CCompileDocWalker::VisitElement(CPrgElement* element, int kind, std::uint32_t flags,
                                    CompileWalkCallback callback, std::int64_t index, std::int64_t* scratch,
                                    void* user1, void* user2) {
    Walk walk{kind, flags, callback, user1, user2};
    return Visit(element, walk, index, scratch);
}

bool CCompileDocWalker::Cut::Reached(const CPrgElementGroup& group, std::int64_t index) const {
    return index >= start && stamp == group.GetChangeStamp();
}

int CCompileDocWalker::WalkElements(CPrgElementGroup* group, Walk& walk, Cut cut) {
    std::int64_t scratch = 0;
    for (std::int64_t i = 0; i < kPrefetchAhead && !cut.Reached(*group, i); ++i) PrefetchElementAt(*group, i);
    for (std::int64_t i = 0; i < group->GetCount() && !cut.Reached(*group, i);) {
        if (!cut.Reached(*group, i + kPrefetchAhead)) PrefetchElementAt(*group, i + kPrefetchAhead);
        CPrgElement* element = group->GetAt(i);
        if (IsPassedOver(element, walk.kind, walk.flags, walk.inFlatBody)) {
            ++i;
            continue;
        }
        PrefetchChildGroups(element);
        const std::int64_t countBefore = group->GetCount();
        element->AddRef();  // the callback may take the element out of its group
        const int result = Visit(element, walk, i, &scratch);
        // Mostly the element is still where it was: the search of the group is the rare case.
        const std::int64_t position =
            i < group->GetCount() && group->GetAt(i) == element ? i : group->IndexOf(element);
        element->Release();
        if (result == kWalkStop) return kWalkStop;
        if (position < 0) continue;  // the visit took the element out: the next one took its place
        if (result == kWalkRemove && (walk.flags & WALK_ALLOW_REMOVAL)) {
            group->RemoveElements(position, 1);
            i = position;  // the element that took its place comes next
            continue;
        }
        // Elements the visit added are not visited in this walk.
        i += 1 + std::max<std::int64_t>(0, group->GetCount() - countBefore);
    }
    return kWalkContinue;
}

int CCompileDocWalker::Visit(CPrgElement* element, Walk& walk, std::int64_t index, std::int64_t* scratch) {
    CPrgElementCompilingData* data = element->GetCompilingData();
    const int elementKind = element->GetKind();
    if (elementKind == kPrgKindClass && data && data->IsTemplateBase() && !(walk.flags & WALK_TEMPLATE_BASES))
        return kWalkContinue;
    if (walk.blockDepth > 0 && IsPrgDeclarationKind(elementKind)) ++walk.blockDeclarations;
    if (IsCalledBack(elementKind, walk.kind, walk.flags)) {
        const int result = walk.callback(*context, element, data, index, scratch, walk.user1, walk.user2);
        if (result == kWalkSkipChildren) return kWalkContinue;
        if (result == kWalkStop || result == kWalkRemove) return result;
    }
    for (int which = 0; which < 2; ++which) {
        if (!element->GetChildGroupIfAny(which) || !IsGroupEntered(elementKind, which, walk.kind, walk.flags))
            continue;
        if (WalkChildGroup(element, which, walk) == kWalkStop) return kWalkStop;
    }
    return kWalkContinue;
}

int CCompileDocWalker::WalkChildGroup(CPrgElement* element, int which, Walk& walk) {
    CPrgElementGroup* group = element->GetChildGroupIfAny(which);
    if (group->GetCount() == 0) return kWalkContinue;
    if (which == 1 && element->GetKind() == kPrgKindMethod && IsDeclarationWalk(walk.flags))
        return WalkMethodBody(element, walk);
    const bool block = which == 1 && element->GetKind() == kPrgKindStatement;
    walk.blockDepth += block;
    group->AddRef();  // a callback may release the group while it is being walked
    const int result = WalkElements(group, walk);
    group->Release();
    walk.blockDepth -= block;
    element->ReleaseEmptyChildGroup(which);
    return result;
}

// The body of a method known to be flat in this compile is walked at its top level only, and only up to
// the statements that close it, which such a walk passes over; any other body is walked whole, and marked
// flat when no declaration turned up inside a block.
int CCompileDocWalker::WalkMethodBody(CPrgElement* method, Walk& walk) {
    CPrgElementGroup* body = method->GetChildGroupIfAny(1);
    CPrgElementCompilingData* data = method->GetCompilingData();
    const bool flat = IsFlatBody(method);
    const Walk outer = walk;
    walk.inFlatBody = flat;
    walk.blockDepth = 0;
    walk.blockDeclarations = 0;
    Cut cut{};
    if (flat) cut = {data->Declaration().bodyTailStamp, data->Declaration().bodyTailStart};
    body->AddRef();  // a callback may release the body while it is being walked
    const int result = WalkElements(body, walk, cut);
    if (result != kWalkStop && data && m_compileSerial) {
        if (!flat && walk.blockDeclarations == 0) data->MakeDeclaration().flatBodyCompile = m_compileSerial;
        if (data->Declaration().flatBodyCompile == m_compileSerial && method->GetChildGroupIfAny(1) == body)
            NoteStatementTail(*body, *data);
    }
    body->Release();
    walk.inFlatBody = outer.inFlatBody;
    walk.blockDepth = outer.blockDepth;
    walk.blockDeclarations = outer.blockDeclarations;
    method->ReleaseEmptyChildGroup(1);
    return result;
}
