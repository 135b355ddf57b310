// One request of the host for an element's description: the context, with the project's documents
// taken from the group the host passed, else from the group attached to the project list, else collected
// from the project list for this request alone and released with it.
#pragma once

#include "editor/info/doc_info_context.h"
#include "model/prg_doc_data_group.h"

class DocInfoRequest {
public:
    DocInfoRequest(const CPrgDocData& data, std::int64_t documentKey, bool library, const CPrgDocDataGroup* group,
                   const CProjectInstanceInfoSimpleImpl* project, IGetDocItemHtmlHelper* helper);
    DocInfoRequest(const DocInfoRequest&) = delete;
    DocInfoRequest& operator=(const DocInfoRequest&) = delete;

    const DocInfoContext& Context() const { return m_context; }

private:
    CPrgDocDataGroup m_ownGroup;
    DocInfoContext m_context;
};
