/*
 * Builds the document list for a plug-in from a project's program documents, or from one single
 * document when there is no project.
 */
#include "ide/documents/project_doc_list.h"

#include <vector>

#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_project.h"
#include "plugin_api/project_doc_list.h"

CProjectInstanceInfoSimpleImpl* MakeProjectDocList(CQProject* project, CComQDocument* single) {
    if (!project) {
        if (!single) return nullptr;
        auto* list = new CProjectInstanceInfoSimpleImpl(nullptr);
        list->AddDocument(single);
        return list;
    }
    // From here on single is not used. A project without a type entry still gets a list, with a
    // null type record.
    const CProjectTypeEntry* type = project->GetTypeEntry();
    auto* list = new CProjectInstanceInfoSimpleImpl(type ? type->typeRecord : nullptr);
    std::vector<CComQDocument*> documents;
    project->CollectProgramDocuments(documents, false, nullptr);
    for (CComQDocument* document : documents) list->AddDocument(document);
    return list;
}
