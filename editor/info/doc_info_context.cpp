#include "editor/info/doc_info_context.h"

#include "editor/document/project_doc_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/platform_interfaces.h"
#include "plugin_api/project_doc_list.h"

namespace {

// The slot of the project type record's static data that holds the platform's attribute table.
constexpr int kProjectAttributeSlot = 3;

}  // namespace

bool DocInfoContext::FindDocumentKey(const CPrgElement& element, std::int64_t* key) const {
    const CPrgDocData* owner = element.GetDocument();
    if (owner == &data) {
        *key = documentKey;
        return true;
    }
    const CPrgDocDataGroupEntry* entry = group.FindEntryByDocData(owner);
    if (!entry) return false;
    *key = std::int64_t(entry->docWord);
    return true;
}

bool DocInfoContext::IsLibraryElement(const CPrgElement& element) const {
    const CPrgDocData* owner = element.GetDocument();
    if (owner == &data) return library;
    const CComQDocument* document = project ? FindDocumentOfElement(group, *project, element) : nullptr;
    return document && (document->isSystem & 1) != 0;
}

const CPrgAttrDef* GetProjectAttributeTable(const CProjectInstanceInfoSimpleImpl* project) {
    const CProjectTypeRecord* type = project ? project->GetProjectType() : nullptr;
    return type ? static_cast<const CPrgAttrDef*>(type->data[kProjectAttributeSlot]) : nullptr;
}

const WCHAR* ToMarkupFormat(const WCHAR* format, CWString& out) {
    out.Assign(format);
    for (WCHAR* p = out.GetBuffer(); p && *p; ++p) {
        if (*p == u'<') *p = kMarkupOpen;
        else if (*p == u'>') *p = kMarkupClose;
    }
    return out.GetText();
}

const WCHAR* CleanMarkupText(const WCHAR* text, CWString& out) {
    out.Free();
    for (const WCHAR* p = text ? text : u""; *p; ++p)
        if (*p != kMarkupOpen && *p != kMarkupClose) out.AddChar(*p);
    return out.GetText();
}
