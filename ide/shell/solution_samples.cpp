// Sample navigation: the element a sample reference names, shown in the open sample solution, and the
// "@sample:" command line that opens that solution first.
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/documents/sample_reference.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_session.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "port/wide_crt.h"

namespace {

// The refresh level the solution view needs after the active project changed.
constexpr int kActiveProjectRefresh = 2;

}  // namespace

// Joins folder and file name as they stand; no separator is put between them.
bool CSolutionSession::GetSampleSolutionPath(const std::u16string& typeId, CWString& path) const {
    const CProjectTypeEntry* type = m_host.FindProjectType(typeId.c_str());
    if (!type || type->samplesFolder.IsEmpty()) return false;
    path.Assign(type->samplesFolder.GetText());
    path.Append(kSampleSolutionFileName);
    return true;
}

// Works only on the solution that is already open: the reference's project type leads to a sample
// solution path, which must equal the open one without regard to case. The project is then found
// by name, the document opened in it and the element shown.
bool CSolutionSession::GotoSampleElement(const WCHAR* reference) {
    CQSolution& solution = m_host.Solution();
    CSampleReference sample;
    CWString samplePath;
    // The order matters: the type identifier must be parsed before the sample path can be looked
    // up, and the path must match before the whole reference is parsed.
    if (!m_documents || IsEmptyText(solution.GetPath()) || IsEmptyText(solution.GetName()) ||
        !ParseSampleTypeId(reference, sample.typeId) || !GetSampleSolutionPath(sample.typeId, samplePath) ||
        _wcsicmp(samplePath.GetText(), solution.GetPath()) != 0 || !ParseSampleReference(reference, sample))
        return false;
    // The search is limited to the project kind, which the static_cast relies on.
    auto* project = static_cast<CQProject*>(
        solution.Root().FindChildByName(sample.project.c_str(), CQFilter::kKindProject, nullptr));
    if (!project) return false;
    CQuarrDevDoc* document = m_documents->OpenDocumentPath(project, sample.path.c_str(), false, nullptr, true);
    if (!document || !document->GotoElement(sample.elementId)) return false;
    // The element is already shown here, so a project that cannot become active does not change
    // the result; the tree is refreshed only when SetActiveProject returns true.
    if (!m_messages.IsEditingForbiddenNow(false) && !m_messages.IsBusyBuildingOrDebugging(false) &&
        solution.SetActiveProject(project))
        RequestSolutionTreeRebuild(kActiveProjectRefresh);
    return true;
}

// OpenSolution also returns true when the user cancels or goes to another instance.
// GotoSampleElement compares the open solution's path again, so such a case still ends in false.
bool CSolutionSession::OpenSample(const WCHAR* reference) {
    std::u16string typeId;
    CWString path;
    return ParseSampleTypeId(reference, typeId) && GetSampleSolutionPath(typeId, path) &&
           OpenSolution(path.GetText()) && GotoSampleElement(reference);
}
