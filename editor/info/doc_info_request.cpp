#include "editor/info/doc_info_request.h"

#include "editor/document/project_doc_data.h"

DocInfoRequest::DocInfoRequest(const CPrgDocData& data, std::int64_t documentKey, bool library,
                               const CPrgDocDataGroup* group, const CProjectInstanceInfoSimpleImpl* project,
                               IGetDocItemHtmlHelper* helper)
    : m_context{data, documentKey, library, group ? *group : m_ownGroup, project, GetProjectAttributeTable(project),
                helper} {
    if (!group && project) CollectProjectDocData(*project, nullptr, m_ownGroup);
}
