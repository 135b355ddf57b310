// The first declaration steps: every compiled document gets its compiling data and must carry a valid
// package; misplaced elements and statements that do not parse are cleared or removed. With them the
// context's small services: class look-up by name, compile conditions and temporary names.
#include <string_view>

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

bool IsLibraryPath(const WCHAR* path, const WCHAR* libraryFolder) {
    if (IsEmptyText(libraryFolder) || !path) return false;
    return _wcsnicmp(path, libraryFolder, std::char_traits<char16_t>::length(libraryFolder)) == 0;
}

// A statement with something in its block, which a failing check clears rather than removes.
bool IsStatementWithBlock(const CPrgElement* element) {
    return element->GetKind() == kPrgKindStatement && !IsStatementWithEmptyBlock(element);
}

// The first point-separated part of the name that is a word of the language; null when none is.
const KEYWORD_INFO* FindKeywordPart(std::u16string_view name, std::u16string_view& part) {
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find(u'.', start);
        if (end == std::u16string_view::npos) end = name.size();
        part = name.substr(start, end - start);
        if (const KEYWORD_INFO* entry =
                LookupLangTableEntry(part.data(), static_cast<std::int64_t>(part.size()), 0, kLangIdLast))
            return entry;
        start = end + 1;
    }
    return nullptr;
}

// The nearest class that holds the element, or the element itself when it is a class.
CPrgElement* EnclosingClass(CPrgElement* element) {
    while (element && element->GetKind() != kPrgKindClass) element = element->GetParent();
    return element;
}

constexpr std::uint32_t kPrepareWalkFlags = WALK_ALLOW_REMOVAL | WALK_STATEMENT_OPERANDS;

int PrepareElementCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData*,
                           std::int64_t, std::int64_t*, void*, void*) {
    if (!context.CheckCompileCondition(element)) return kWalkRemove;
    return context.PrepareElement(element);
}

CPrgElement* TheOnlyCandidate(const CMPtrArray& candidates) {
    return candidates.GetCount() == 1 ? static_cast<CPrgElement*>(candidates.GetAt(0)) : nullptr;
}

// That no class, or more than one, has the type's name, with the place of each candidate.
void ReportNoOnlyClass(CPrgCompileContext& context, const CMPtrArray& candidates, const WCHAR* typeName,
                       CPrgElement* reportElement) {
    if (candidates.GetCount() == 0) {
        ReportCompileMessage(context, reportElement, kCompileMsgClassNotFound, typeName);
        return;
    }
    ReportCompileMessage(context, reportElement, kCompileMsgAmbiguousClass, typeName);
    for (std::int64_t i = 0; i < candidates.GetCount(); ++i) {
        auto* candidate = static_cast<CPrgElement*>(candidates.GetAt(i));
        ReportCompileMessage(context, candidate, kCompileMsgCandidateClassLocation, static_cast<int>(i + 1),
                             candidate->GetName());
    }
}

}  // namespace

int IsTemplateBaseCallback(const CPrgElement* classElement, void*) {
    const CPrgElementCompilingData* data = classElement->GetCompilingData();
    return data && data->IsTemplateBase() ? 1 : 0;
}

bool IsReservedPrefixName(const WCHAR* text) {
    return text && (text[0] == u'R' || text[0] == u'r') && text[1] && text[2] == u'_';
}

// Steps 3 to 9 for one document: false when the document must leave the compile.
static bool CheckDocumentPackage(CPrgCompileContext& context, CPrgDocData* document) {
    CPrgElementGroup& top = document->GetTopGroup();
    CPrgElement* package = top.GetCount() > 0 ? top.GetAt(0) : nullptr;
    if (!package || package->GetKind() != kPrgKindPackage) {
        ReportCompileMessage(context, package, kCompileMsgNoPackageElement);
        return false;
    }
    package->TrimTexts();
    const WCHAR* name = package->GetName();
    if (name[0] == u'/' && name[1] == u'/') return false;
    if (!name[0]) {
        if (!context.environment->debugBuild)
            ReportCompileMessage(context, package, kCompileMsgEmptyPackageNameInRelease);
        package->SetName(kDefaultPackageName);
        name = package->GetName();
    }
    if (!IsDottedNameWithPoint(name)) {
        ReportCompileMessage(context, package, kCompileMsgBadPackageFullName, name);
        return false;
    }
    std::u16string_view part;
    if (FindKeywordPart(name, part)) {
        ReportCompileMessage(context, package, kCompileMsgPackageNamePartIsKeyword, name,
                             std::u16string(part).c_str());
        return false;
    }
    if (!package->CheckPlacement(false)) {
        ReportCompileMessage(context, package, kCompileMsgInvalidElementData);
        return false;
    }
    return context.CheckCompileCondition(package);
}

void CPrgCompileContext::BuildDocCompilingData() {
    const WCHAR* libraryFolder = environment->folders[kCompileFolderClassLibrary];
    for (std::int64_t i = documents->GetCount() - 1; i >= 0; --i) {
        const CPrgDocDataGroupEntry& entry = documents->GetAt(i);
        CPrgDocData* document = entry.data;
        const bool library = IsLibraryPath(entry.path, libraryFolder);
        if (document->GetFlags() & PRG_DOC_FLAG_NOT_COMPILED) {
            if (CDocCompilingData* kept = document->GetCompilingData(); kept && library)
                kept->flags |= DOC_COMPILING_LIBRARY;
            continue;
        }
        auto* data = new CDocCompilingData;
        if (library) data->flags |= DOC_COMPILING_LIBRARY;
        document->SetCompilingData(data);
        if (!CheckDocumentPackage(*this, document)) documents->RemoveAt(i);
    }
}

int CPrgCompileContext::PrepareElement(CPrgElement* element) {
    if (!element->CheckPlacement(false)) {
        ReportCompileMessage(*this, element, kCompileMsgInvalidElementData);
        if (!IsStatementWithBlock(element)) return kWalkRemove;
        element->ResetStatement();
        return kWalkContinue;
    }
    // An operand's tree was searched with its statement line's, which a flagged node below it made parse
    // again (a fresh parse holds none): asking again at every operand would search each tree once per level.
    if (!element->IsInParentGroup0() && element->ContainsFlaggedStatement()) {
        if (const int id = element->ReparseStatement()) {
            ReportCompileMessage(*this, element, id, element->GetName());
            if (!IsStatementWithBlock(element)) return kWalkRemove;
            element->ResetStatement();
        }
        return kWalkContinue;
    }
    element->TrimTexts();
    return IsPrgDeclarationKind(element->GetKind()) && element->IsCommentOrNoName() ? kWalkSkipChildren
                                                                                    : kWalkContinue;
}

void CPrgCompileContext::PrepareElements() {
    walker.ForEachElement(kPrgKindAny, kPrepareWalkFlags, &PrepareElementCallback, nullptr, nullptr);
}

void CPrgCompileContext::PrepareDocument(std::int64_t index) {
    walker.ForEachElementOf(index, kPrgKindAny, kPrepareWalkFlags, &PrepareElementCallback, nullptr, nullptr);
}

// Neither step reads what the other does to another document: each document is declared while its
// preparation has left it in the cache.
void CPrgCompileContext::PrepareAndDeclareElements() {
    RunStepsInTurn(*this, &CPrgCompileContext::PrepareDocument, &CPrgCompileContext::DeclareDocument);
}

CPrgElement* CPrgCompileContext::ResolveClass(const CPrgElement* contextPackage, const CPrgDataType& type,
                                              CPrgElement* reportElement, bool excludeTemplateBases) {
    CMPtrArray candidates;
    documents->FindClassByType(contextPackage, type, &candidates, false,
                               excludeTemplateBases ? &IsTemplateBaseCallback : nullptr, nullptr);
    if (candidates.GetCount() == 1 || !reportElement) return TheOnlyCandidate(candidates);
    CWString buffer;
    ReportNoOnlyClass(*this, candidates, type.GetQualifiedName(buffer), reportElement);
    return nullptr;
}

CPrgElement* CPrgCompileContext::ResolveClassByName(const CPrgElement* contextPackage, const WCHAR* text,
                                                    CPrgElement* reportElement) {
    // A plain class name, the first part of most "." chains, is looked up without parsing it as a type.
    CMPtrArray candidates;
    if (documents->FindClassesByPlainName(contextPackage, text, candidates, false, &IsTemplateBaseCallback)) {
        if (candidates.GetCount() == 1 || !reportElement) return TheOnlyCandidate(candidates);
        ReportNoOnlyClass(*this, candidates, text, reportElement);
        return nullptr;
    }
    CPrgDataType type;
    if (const int id = type.ParseText(text)) {
        if (reportElement) ReportCompileMessage(*this, reportElement, id, text);
        return nullptr;
    }
    type.typeIndex = ReadVariableInteger(type.typeIndex);
    return ResolveClass(contextPackage, type, reportElement, true);
}

CPrgElement* CPrgCompileContext::ResolveClassForElement(const WCHAR* text, CPrgElement* element,
                                                        bool report) {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    if (!IsEmptyText(text) && data && data->sourceElement) {
        const CPrgElement* sourceClass = EnclosingClass(data->sourceElement);
        if (sourceClass && sourceClass->HasName(text)) return EnclosingClass(element);
    }
    CPrgElement* first = element->GetDocument()->GetTopGroup().GetAt(0);
    const CPrgElement* package = first->GetKind() == kPrgKindPackage ? first : nullptr;
    return ResolveClassByName(package, text, report ? element : nullptr);
}

bool CPrgCompileContext::CheckCompileCondition(CPrgElement* element) {
    // Only declarations carry conditions; the two walks that ask pass every operand through here.
    if (!IsPrgDeclarationKind(element->GetKind())) return true;
    CWString badMacro;
    const int met = element->IsCompileConditionMet(environment->conditionMacros,
                                                   environment->conditionMacroCount, &badMacro);
    if (met < 0) ReportCompileMessage(*this, element, kCompileMsgBadConditionMacro, badMacro.GetText());
    return met > 0;
}

const WCHAR* CPrgCompileContext::NewTempName(CWString& buffer) {
    buffer.Assign(u"rr_");
    buffer.AppendUInt64(tempNameCounter++);
    return buffer.GetText();
}
