/*
 * Answers which document an element belongs to and whether that is a library document, and writes
 * names and links into description markup. The context's own document is answered from its own
 * fields, other documents through the group and the project's list. Text from the model passes
 * through PutCleanText, which drops the markup units so that it cannot break the surrounding
 * markup.
 */
#include "editor/info/doc_info_context.h"

#include "editor/document/project_doc_data.h"
#include "editor/info/text_run.h"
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
    // The key is left untouched on failure, so callers must check the result before using it.
    if (!entry) return false;
    *key = std::int64_t(entry->docWord);
    return true;
}

bool DocInfoContext::IsLibraryElement(const CPrgElement& element) const {
    const CPrgDocData* owner = element.GetDocument();
    if (owner == &data) return library;
    // Without a project, or when the document is not found, an element of another document counts
    // as not being from a library.
    const CComQDocument* document = project ? FindDocumentOfElement(group, *project, element) : nullptr;
    return document && (document->isSystem & 1) != 0;
}

const CPrgAttrDef* GetProjectAttributeTable(const CProjectInstanceInfoSimpleImpl* project) {
    const CProjectTypeRecord* type = project ? project->GetProjectType() : nullptr;
    return type ? static_cast<const CPrgAttrDef*>(type->data[kProjectAttributeSlot]) : nullptr;
}

const WCHAR* CleanMarkupText(const WCHAR* text, CWString& out) {
    // The output is emptied first, so the text must not point into it.
    out.Free();
    TextRun run(out);
    PutCleanText(run, text);
    run.Flush();
    return out.GetText();
}

void PutCleanText(TextRun& run, const WCHAR* text) {
    if (!text) return;
    // Runs between markup units go in whole: one copy for the common text that holds none.
    const WCHAR* start = text;
    const WCHAR* p = text;
    for (; *p; ++p) {
        if (*p != kMarkupOpen && *p != kMarkupClose) continue;
        run.Put(start, p - start);
        start = p + 1;
    }
    // The last run has no markup unit after it to trigger its copy; for text without such units
    // this is the whole text.
    run.Put(start, p - start);
}

// The tail has to close the href value and the opening tag, since neither is written here; it can
// also extend the address after the id.
void PutDocLink(TextRun& run, std::uint32_t key, std::uint64_t id, MarkupText tail, const WCHAR* name) {
    run.Put(u"<a href=\"doc://"_markup);
    run.PutUpperHex(key);
    run.PutChar(u'.');
    run.PutUpperHex(id);
    run.Put(tail);
    PutCleanText(run, name);
    run.Put(u"</a>"_markup);
}
