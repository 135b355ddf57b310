// The application's operations on the solution tree.
#include "ide/shell/tree_operations.h"

#include <algorithm>

#include "base/qcom_info.h"
#include "base/string_sort_array.h"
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
#include "port/wide_crt.h"

// Changes the solution tree only after the open documents concerned have been closed, and writes
// statistics to the build output. Closing stops at the first document that stays open, and the
// calling operation then gives up; documents closed before that stay closed. A removal next makes
// the solution drop the projects and then detaches the node. A reload reads the module file before
// closing anything, then applies required modules, settings, name and files in that order.
bool CTreeOperations::CloseDocumentsOf(const CQFilter& filter, const std::vector<CQFilter*>& projects) {
    if (!m_documents) return true;
    std::vector<CQDocFile*> entries;
    filter.CollectDocFileEntries(entries);
    for (CQDocFile* entry : entries) {
        CQuarrDevDoc* document = entry->GetBoundDoc() ? m_documents->FindDocumentOfComDoc(entry->GetBoundDoc())
                                                      : nullptr;
        // An entry without a bound document, or whose bound document is not found, is looked up by
        // its path.
        if (!document) document = m_documents->FindOpenDocument(entry->GetPath());
        if (document && !document->CloseDocument(false)) return false;
    }
    // Documents opened in one of the projects without an entry of their own.
    std::vector<CQuarrDevDoc*> inProjects;
    // Gathered first and closed afterwards, so that closing cannot disturb the walk over the
    // template's list.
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
    // The filter itself counts when it is a project; the call below adds the projects found under
    // it.
    if (filter.GetKind() == CQFilter::kKindProject) projects.push_back(&filter);
    filter.CollectChildren(projects, CQFilter::kKindProject, true);
    if (!CloseDocumentsOf(filter, projects)) return false;
    CQSolution& solution = m_host.Solution();
    // The projects leave the solution while their nodes are still in the tree; the cast relies on
    // the list holding only nodes of the project kind.
    for (CQFilter* project : projects) solution.RemoveProject(static_cast<CQProject*>(project));
    // A node without a parent stays where it is, and the result is still true.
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
        // Fresh zeros for each entry: one without a bound document still gets a line, with zero
        // counts.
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
    // The first number counts all entries, bound or not. Entries with 3 classes in 120 lines, 2 in
    // 80 and one unbound give 3 documents, 5 classes and 200 lines.
    m_messages.OutputMessage(kMsgStatisticsSummary, static_cast<int>(documents.size()),
                             static_cast<int>(total.classes), static_cast<int>(total.publicClasses),
                             static_cast<int>(total.lines));
}

bool CTreeOperations::ClosePaths(const CMTextArray& paths) {
    if (!m_documents) return true;
    for (std::int64_t i = 0; i < paths.GetCount(); ++i) {
        // Paths with no open document are passed over.
        CQuarrDevDoc* document = m_documents->FindOpenDocument(paths.GetAt(i));
        if (document && !document->CloseDocument(false)) return false;
    }
    return true;
}

// The folder is emptied in place (its parent points at it again) and filled from the module file.
void CTreeOperations::RefillModuleFolder(CQFilter& node, const WCHAR* moduleFile, CWString& error) {
    // Fetched before Clear, so that the step after it does not depend on what Clear leaves in the
    // node.
    CQFilter* parent = node.GetParent();
    node.Clear();
    if (parent) parent->AdoptChildren();
    CQFilter::AddModule(&node, moduleFile, &node, nullptr, &error);
}

bool CTreeOperations::ReloadModuleNode(CQFilter& node, CWString& error) {
    error.Free();
    std::vector<CQFilter*> projects;
    node.CollectChildren(projects, CQFilter::kKindProject, false);
    // A project, or a folder that holds one, is refused before anything is read or closed.
    if (node.GetKind() == CQFilter::kKindProject || !projects.empty()) {
        AppendIdeMessageLine(&error, kMsgReloadModuleHoldsProject, node.GetName());
        return false;
    }
    CQComInfo record;
    // A string of its own, because the path is still needed after the node has been cleared.
    const CWString moduleFile(node.GetGroupFile());
    // Read before any document is closed, so a failed read costs the user no open document.
    if (!CQFilter::LoadModuleForProject(&node, moduleFile.GetText(), record, false, nullptr, &error)) return false;
    CIStringSortArray held;
    node.CollectDocFiles([&held](const WCHAR* path) { held.Texts().Add(path); }, nullptr);
    if (!ClosePaths(held.Texts())) return false;
    bool changed = false;
    // Required modules go beside the folder, or into it when it has no parent.
    CQFilter* holder = node.GetParent() ? node.GetParent() : &node;
    for (std::int64_t i = 0; i < record.dependences.GetCount(); ++i) {
        bool present = false;
        // Modules added before the failure still count: if the first was new and the second fails,
        // the result is true and error is filled.
        if (!CQFilter::AddModule(holder, record.dependences.GetAt(i), nullptr, &present, &error)) return changed;
        changed = changed || !present;
    }
    // The call stands left of the || on purpose: the other way round, a change already noted would
    // skip it and leave the settings old.
    changed = node.SetModuleInfo(moduleFile.GetText(), record.IsBasic(), record.uniqueMark.GetText(),
                                 record.dependences) ||
              changed;
    // An exact comparison, so a name that differs only in case is taken over too.
    if (wcscmp(node.GetName(), record.name.GetText()) != 0) {
        node.SetName(record.name.GetText());
        changed = true;
    }
    // Sorted before the comparison, as the paths were collected in the order of the tree.
    held.Sort();
    if (!held.IsEqual(record.files)) {
        RefillModuleFolder(node, moduleFile.GetText(), error);
        changed = true;
    }
    return changed;
}
