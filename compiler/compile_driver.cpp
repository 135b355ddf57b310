// The front-end driver: the compile context's reset, the fixed order of the passes with the abort checks
// between them, the success rule and the entry point the back ends call.
#include <chrono>

#include "base/lang_table.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/compile_output.h"
#include "compiler/source_file_info.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

namespace {

// One step of the declaration sequence; every step is followed by an abort check.
using DeclarationStep = void (*)(CPrgCompileContext& context, CSourceFileCopies& copies);

void CopySourceDocumentsStep(CPrgCompileContext& context, CSourceFileCopies& copies) {
    if (context.environment->sourceInfoList) context.CopySourceDocuments(copies);
}

void DocCompilingDataStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.BuildDocCompilingData();
}

// Only an analysis-only compile copies the documents between preparing and declaring them; any other
// declares each document in step 2, right after preparing it.
void PrepareElementsStep(CPrgCompileContext& context, CSourceFileCopies&) {
    if (context.environment->sourceInfoList)
        context.PrepareElements();
    else
        context.PrepareAndDeclareElements();
}

void DeclareElementsStep(CPrgCompileContext& context, CSourceFileCopies&) {
    if (context.environment->sourceInfoList) context.DeclareElements();
}

// The excluded documents' classes are read even while the walker passes those documents over.
void DuplicateClassesStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.RemoveDuplicateClasses();
}

void ConstAndTemplateClassesStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.CheckConstAndTemplateClasses();
}

// Documents marked not to be compiled keep their classes as they are.
void TemplateClassesStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.InstantiateTemplateClasses();
}

void EmbeddedLinesStep(CPrgCompileContext& context, CSourceFileCopies&) { context.DefineEmbeddedLines(); }

void MacroReferencesStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.ExpandAllMacroReferences();
}

// Step 10, the tidying of method bodies, runs in this step's walk: each body right before its method's
// declarations are resolved, while the walk reads it anyway (step 11 reads classes only).
void MemberDeclarationsStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.TidyBodiesAndResolveMemberDeclarations();
}

void InitialConstantsStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.CheckInitialConstantsAndBaseCycles();
}

void AttributesStep(CPrgCompileContext& context, CSourceFileCopies&) { context.CheckAllElementAttributes(); }

void ClassNamesStep(CPrgCompileContext& context, CSourceFileCopies&) { context.CheckAllClassNames(); }

void ClassNativePartsStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.CheckAllClassNativeParts();
}

// A program without embedded methods has its bodies rewritten here too, a method at a time, and without
// lines of target code its body rules checked.
void StatementsStep(CPrgCompileContext& context, CSourceFileCopies&) {
    context.bodiesRewrittenInTurn = context.CompileAndRewriteStatements();
    if (context.bodiesRewrittenInTurn) return;
    context.CompileStatements();
    context.CheckAllEmbeddedPlacements();
}

void DefaultBaseClassStep(CPrgCompileContext& context, CSourceFileCopies&) { context.FindDefaultBaseClass(); }

void ClassUsageStep(CPrgCompileContext& context, CSourceFileCopies&) { context.CheckAllClassUsage(); }

void MethodBodyRulesStep(CPrgCompileContext& context, CSourceFileCopies&) {
    if (!context.bodyRulesCheckedInTurn) context.CheckAllMethodBodyRules();
}

void MethodBodiesStep(CPrgCompileContext& context, CSourceFileCopies&) {
    if (!context.bodiesRewrittenInTurn) context.RewriteMethodBodies();
}

// Lines of target code come from the embedded-line step and from the bodies of embedded methods (whose
// presence kept step 18 from rewriting the bodies): a program with neither has no line to check.
void EmbeddedCodeLinesStep(CPrgCompileContext& context, CSourceFileCopies&) {
    if (context.embeddedCodeLinesMade > 0 || !context.bodiesRewrittenInTurn) context.CheckEmbeddedCodeLines();
}

constexpr DeclarationStep kDeclarationSteps[] = {
    &DocCompilingDataStep,         // 1
    &PrepareElementsStep,          // 2
    &CopySourceDocumentsStep,      // 3
    &DeclareElementsStep,          // 4
    &DuplicateClassesStep,         // 5
    &ConstAndTemplateClassesStep,  // 6
    &TemplateClassesStep,          // 7
    &EmbeddedLinesStep,            // 8
    &MacroReferencesStep,          // 9
                                   // 10 runs in step 12's walk
    &DefaultBaseClassStep,         // 11
    &MemberDeclarationsStep,       // 12
    &InitialConstantsStep,         // 13
    &AttributesStep,               // 14
    &ClassNamesStep,               // 15
    &ClassUsageStep,               // 16
    &ClassNativePartsStep,         // 17
    &StatementsStep,               // 18
    &MethodBodiesStep,             // 19
    &EmbeddedCodeLinesStep,        // 20
    &MethodBodyRulesStep,          // 21
};

// One step of the main sequence, with or without the abort check after it.
struct MainStep {
    void (*run)(CPrgCompileContext& context, CCompileOutput& output);
    bool checkAfter;
};

void ReferencedMarksStep(CPrgCompileContext& context, CCompileOutput&) {
    context.MarkReferencedDeclarations();
}

void ServerPackageNamesStep(CPrgCompileContext& context, CCompileOutput&) {
    context.CheckServerPackageNames();
}

void OutNamesStep(CPrgCompileContext& context, CCompileOutput&) { context.AssignAllOutNames(); }

void StartupElementsStep(CPrgCompileContext& context, CCompileOutput& output) {
    context.FindAllStartupElements(output);
}

// Analysis-only compiles keep everything: nothing is marked reachable, pruned or dropped.
void ReachabilityStep(CPrgCompileContext& context, CCompileOutput& output) {
    if (!context.environment->sourceInfoList) context.MarkReachable(output);
    context.bodyReferences.Clear();
}

void RemoveUnusedStep(CPrgCompileContext& context, CCompileOutput&) { context.RemoveUnusedDeclarations(); }

void ComponentExportsStep(CPrgCompileContext& context, CCompileOutput&) {
    if (context.environment->componentBuild) context.MarkComponentExports();
}

void DropEmptyDocumentsStep(CPrgCompileContext& context, CCompileOutput&) {
    if (!context.environment->sourceInfoList) context.DropEmptyDocuments();
}

void KeywordSupportStep(CPrgCompileContext& context, CCompileOutput&) {
    if (context.environment->keywordSupport) context.CheckKeywordSupport();
}

void StartupPlacementStep(CPrgCompileContext& context, CCompileOutput& output) {
    context.CheckStartupMethodPlacement(output);
}

void NamePlaceholdersStep(CPrgCompileContext& context, CCompileOutput&) {
    context.ResolveAllNamePlaceholders();
}

void ClearConversionMethodsStep(CPrgCompileContext& context, CCompileOutput&) {
    for (int i = 0; i < kConversionTypeCount; ++i)
        context.toTextMethods[i] = context.fromTextMethods[i] = nullptr;
}

void MemberConflictsStep(CPrgCompileContext& context, CCompileOutput&) { context.CheckMemberConflicts(); }

void DebugInfoStep(CPrgCompileContext& context, CCompileOutput& output) { context.BuildDebugInfo(output); }

// One row per step, so that steps slot in as rows.
// clang-format off
constexpr MainStep kMainSteps[] = {
    {&ReferencedMarksStep, true},          // 5
    {&ServerPackageNamesStep, true},       // 6
    {&KeywordSupportStep, true},           // 7
    {&OutNamesStep, true},                 // 8
    {&StartupElementsStep, true},          // 9
    {&StartupPlacementStep, false},        // 10
    {&ReachabilityStep, true},             // 11
    {&NamePlaceholdersStep, true},         // 12
    {&ClearConversionMethodsStep, false},  // 13
    {&RemoveUnusedStep, true},             // 14
    {&ComponentExportsStep, false},        // 15
    {&MemberConflictsStep, true},          // 16
    {&DebugInfoStep, true},                // 17
    {&DropEmptyDocumentsStep, true},       // 18
};
// clang-format on

// Adds the seconds since the last lap to the step's entry of the list, when the list is asked for.
class CStepClock {
public:
    explicit CStepClock(std::vector<double>* seconds) : m_seconds(seconds) {
        if (m_seconds) m_seconds->clear();
    }
    void Lap(std::size_t step) {
        if (!m_seconds) return;
        const auto now = std::chrono::steady_clock::now();
        if (m_seconds->size() <= step) m_seconds->resize(step + 1);
        (*m_seconds)[step] += std::chrono::duration<double>(now - m_last).count();
        m_last = now;
    }

private:
    std::vector<double>* m_seconds;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

}  // namespace

CPrgCompileContext::CPrgCompileContext(const std::atomic<std::int64_t>* abortFlag,
                                       CPrgDocDataGroup* documents, const CCompileEnvironment* environment)
    : abortFlag(abortFlag), documents(documents), environment(environment), walker(documents, this) {}

void CPrgCompileContext::Reset() {
    tempNameCounter = generatedNameCounter = flowStamp = 1;
    nameListsMade = embeddedCodeLinesMade = linesLeftForEmbeddedStep = 0;
    bodiesRewrittenInTurn = bodyRulesCheckedInTurn = false;
    defaultBaseClass = nullptr;
    outNames.Reset();
    macros.Clear();
    memberIndex.Clear();
    localScopes.Clear();
    bodyReferences.Clear();
    for (int i = 0; i < kConversionTypeCount; ++i) toTextMethods[i] = fromTextMethods[i] = nullptr;
}

int CPrgCompileContext::ReadVariableInteger(int typeId) const {
    if (typeId != kLangIdVint) return typeId;
    return environment->wideIntegers ? kLangIdLong : kLangIdInt;
}

int CPrgCompileContext::GetTargetLanguage() const {
    return environment->targetLanguage ? environment->targetLanguage->languageCode : kTargetLanguageNone;
}

void CPrgCompileContext::RunDeclarationPasses(CSourceFileCopies& copies) {
    CStepClock clock(passTimings ? &passTimings->declarationSteps : nullptr);
    for (std::size_t i = 0; i < std::size(kDeclarationSteps); ++i) {
        memberIndex.Clear();  // a step may have renamed members
        kDeclarationSteps[i](*this, copies);
        clock.Lap(i);
        if (IsAborted()) return;
    }
}

bool CPrgCompileContext::RunFrontEndPasses(CSourceFileCopies& copies, bool includeExcluded,
                                           CCompileOutput& output) {
    Reset();
    walker.BeginCompile();
    walker.skipExcluded = includeExcluded ? 0 : 1;
    if (IsAborted()) return false;
    RunDeclarationPasses(copies);
    if (IsAborted()) return false;
    walker.skipExcluded = 0;
    output.defaultBaseClass = defaultBaseClass;
    CStepClock clock(passTimings ? &passTimings->mainSteps : nullptr);
    for (std::size_t i = 0; i < std::size(kMainSteps); ++i) {
        kMainSteps[i].run(*this, output);
        clock.Lap(i);
        if (kMainSteps[i].checkAfter && IsAborted()) return false;
    }
    return !IsAborted() && GetHelper()->GetErrorCount() < 1;
}

void CPrgCompileContext::CopySourceDocuments(CSourceFileCopies& copies) {
    for (std::int64_t i = 0; i < documents->GetCount(); ++i) {
        const CPrgDocDataGroupEntry& entry = documents->GetAt(i);
        CPrgDocData* document = entry.data;
        if (!document || (document->GetSecondFlags() & PRG_DOC_FLAG2_HIDDEN_DECLARATIONS)) continue;
        const CDocCompilingData* docData = document->GetCompilingData();
        if (docData && docData->IsLibrary()) continue;
        CPrgDocData* copy = nullptr;
        if (document->Clone(&copy))
            copies.Add(entry.path, copy, document);
        else
            ReportCompileMessage(*this, nullptr, kCompileMsgDocumentCopyFailed, entry.path);
    }
}

namespace {

// Hands a record of every copied document to the host's list, under the list's lock; a path the list
// already holds (in any letter case) keeps its record.
void RecordSourceFiles(const CSourceFileCopies& copies, CSourceFileInfoList& list) {
    CMSectionLock lock(list.GetLock());
    for (std::int64_t i = 0; i < copies.GetCount(); ++i) {
        const CSourceFileCopy& copy = copies.GetAt(i);
        if (!list.FindByPath(copy.path)) list.Append(BuildSourceFileInfo(copy));
    }
}

}  // namespace

bool CompilePrograms(CPrgCompileContext& context, bool includeExcluded, CCompileOutput& output) {
    // The debug-information pass needs the output's object; a compile never runs without it.
    if (!output.debugInfo) return false;
    CSourceFileCopies copies;
    const bool succeeded = context.RunFrontEndPasses(copies, includeExcluded, output);
    if (succeeded && context.environment->sourceInfoList)
        RecordSourceFiles(copies, *context.environment->sourceInfoList);
    return succeeded;
}
