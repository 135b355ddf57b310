// The application's operations on the solution tree.
#include "ide/shell/tree_operations.h"

#include <algorithm>

#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_q_document.h"

bool CTreeOperations::CloseDocumentsOf(const CQFilter& filter, const std::vector<CQFilter*>& projects) {
    if (!m_documents) return true;
    std::vector<CQDocFile*> entries;
    filter.CollectDocFileEntries(entries);
    for (CQDocFile* entry : entries) {
        CQuarrDevDoc* document = entry->GetBoundDoc() ? m_documents->FindDocumentOfComDoc(entry->GetBoundDoc())
                                                      : nullptr;
        if (!document) document = m_documents->FindOpenDocument(entry->GetPath());
        if (document && !document->CloseDocument(false)) return false;
    }
    // Documents opened in one of the projects without an entry of their own.
    std::vector<CQuarrDevDoc*> inProjects;
    for (const auto& held : m_documents->Template().Documents()) {
        auto* document = dynamic_cast<CQuarrDevDoc*>(held.get());
        if (document && std::find(projects.begin(), projects.end(), document->GetDocProject()) != projects.end())
            inProjects.push_back(document);
    }
    for (CQuarrDevDoc* document : inProjects)
        if (!document->CloseDocument(false)) return false;
    return true;
}

bool CTreeOperations::RemoveTreeItem(CQFilter& filter) {
    std::vector<CQFilter*> projects;
    if (filter.GetKind() == CQFilter::kKindProject) projects.push_back(&filter);
    filter.CollectChildren(projects, CQFilter::kKindProject, true);
    if (!CloseDocumentsOf(filter, projects)) return false;
    CQSolution& solution = m_host.Solution();
    for (CQFilter* project : projects) solution.RemoveProject(static_cast<CQProject*>(project));
    if (CQFilter* parent = filter.GetParent()) parent->DeleteChild(&filter);
    return true;
}

void CTreeOperations::ShowProjectStatistics(const std::vector<CQDocFile*>& documents) {
    m_host.ActivateOutputTab(kChannelBuild, TRUE);
    m_host.ResetMessageCounts();
    m_messages.OutputMessage(kMsgStatisticsHeading);
    m_host.AddOutputMessage(nullptr, nullptr, kChannelBuild, kOutputPlain, u"", 0, 0, 0, nullptr);
    CQDocClassCounts total{};
    for (CQDocFile* entry : documents) {
        CQDocClassCounts counts{};
        if (entry->GetBoundDoc() && entry->GetBoundDoc()->GetDocument())
            entry->GetBoundDoc()->GetDocument()->GetClassCounts(&counts);
        CWString line;
        FormatIdeMessage(line, kMsgStatisticsLine, static_cast<int>(counts.classes),
                         static_cast<int>(counts.publicClasses), static_cast<int>(counts.lines),
                         entry->GetPath());
        m_host.AddOutputMessage(nullptr, entry->GetPath(), kChannelBuild, kOutputPlain, line.GetText(), 0,
                                0, 0, nullptr);
        total.classes += counts.classes;
        total.publicClasses += counts.publicClasses;
        total.lines += counts.lines;
    }
    m_messages.OutputMessage(kMsgStatisticsSummary, static_cast<int>(documents.size()),
                             static_cast<int>(total.classes), static_cast<int>(total.publicClasses),
                             static_cast<int>(total.lines));
}
