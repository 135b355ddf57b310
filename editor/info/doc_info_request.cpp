/*
 * Settles which group of documents a description request works with and fills the context from it.
 * The choice runs inside the constructor's initializer list, because the context holds the group
 * by reference and has to be bound when it is made.
 */
#include "editor/info/doc_info_request.h"

#include "editor/document/project_doc_data.h"
#include "plugin_api/project_doc_list.h"

namespace {

// The group passed, else the one attached to the project list, else own filled from the list.
const CPrgDocDataGroup& ChooseGroup(const CPrgDocDataGroup* group,
                                    const CProjectInstanceInfoSimpleImpl* project, CPrgDocDataGroup& own) {
    if (group) return *group;
    // Without a project list the empty own group is returned, so the reference is bound in every
    // case.
    if (!project) return own;
    if (const CPrgDocDataGroup* attached = project->GetDocDataGroup()) return *attached;
    CollectProjectDocData(*project, nullptr, own);
    return own;
}

}  // namespace

// m_ownGroup is declared before m_context, so it is already constructed when ChooseGroup fills it.
DocInfoRequest::DocInfoRequest(const CPrgDocData& data, std::int64_t documentKey, bool library,
                               const CPrgDocDataGroup* group, const CProjectInstanceInfoSimpleImpl* project,
                               IGetDocItemHtmlHelper* helper)
    : m_context{data,    documentKey,
                library, ChooseGroup(group, project, m_ownGroup),
                project, GetProjectAttributeTable(project),
                helper} {}
