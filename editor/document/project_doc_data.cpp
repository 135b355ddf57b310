/*
 * Links the host's list of project documents to the program model. Collecting walks the list and
 * records the position of each document that holds program data; the lookup goes the other way,
 * from an element through its program data to that position and so to the document. It therefore
 * relies on the list keeping the order it had when the group was filled.
 */
#include "editor/document/project_doc_data.h"

#include "base/name_rules.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"

void CollectProjectDocData(const CProjectInstanceInfoSimpleImpl& list, void** projectData, CPrgDocDataGroup& group) {
    if (projectData) {
        const CProjectInstanceInfoSimpleImpl::ProjectData& attached = list.GetProjectData();
        // A null type id ends the test before any name comparison, so a caller such as
        // ProjectDocuments need only check the pointer it gets back.
        const bool ours = attached.typeId && IsNewerOrSameVersionName(attached.typeId, kNEProjectDataTypeId);
        *projectData = ours ? attached.data : nullptr;
    }
    for (std::int64_t i = 0; i < list.GetDocumentCount(); ++i) {
        CComQDocument* document = list.GetDocumentAt(i);
        CComDocData* data = document ? document->GetDocDataOfType(kPrgDocDataTypeId) : nullptr;
        if (!data || !data->IsKindOf(&CPrgDocData::ClassIdentity())) continue;
        auto* program = static_cast<CPrgDocData*>(data);
        CPrgDocDataGroupEntry entry;
        entry.data = program;
        entry.elementCount = std::uint32_t(program->GetIdMap().GetCount());
        entry.idCounter = program->GetIdCounter();
        // The position counts skipped documents too: if only documents 0 and 2 hold programs, the
        // entries carry 0 and 2.
        entry.index = i;
        entry.path = document->path.GetText();
        entry.docWord = std::uint64_t(document->hostValue);
        group.AddEntry(entry, true);
    }
}

CComQDocument* FindDocumentOfElement(const CPrgDocDataGroup& group, const CProjectInstanceInfoSimpleImpl& list,
                                     const CPrgElement& element) {
    const CPrgDocData* data = element.GetDocument();
    const CPrgDocDataGroupEntry* entry = data ? group.FindEntryByDocData(data) : nullptr;
    if (!entry || entry->index < 0 || entry->index >= list.GetDocumentCount()) return nullptr;
    return list.GetDocumentAt(entry->index);
}
