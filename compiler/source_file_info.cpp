// Document copies and source-information records of analysis-only compiles.
#include "compiler/source_file_info.h"

#include "model/prg_doc_data.h"

void CSourceFileCopies::Add(const WCHAR* path, CPrgDocData* copy, CPrgDocData* document) {
    document->AddRef();
    const CSourceFileCopy entry{path, copy, document};
    m_entries.Append(&entry, sizeof entry);
}

void CSourceFileCopies::Clear() {
    for (std::int64_t i = 0; i < GetCount(); ++i) {
        const CSourceFileCopy& entry = GetAt(i);
        entry.copy->Release();
        entry.document->Release();
    }
    m_entries.Free();
}

CQuarrSourceFileAIInfo* BuildSourceFileInfo(const CSourceFileCopy& copy) {
    auto* record = new CQuarrSourceFileAIInfo;
    record->path.Assign(copy.path);
    copy.copy->SetOptions(copy.copy->GetOptions() | PRG_DOC_OPTION_NO_COLLAPSE_STATE);
    copy.copy->WriteSourceText(record->programText);
    return record;
}

CSourceFileInfoList::~CSourceFileInfoList() {
    for (std::int64_t i = 0; i < GetCount(); ++i) GetAt(i)->Destroy();
    m_records.Free();
}

CQuarrSourceFileAIInfo* CSourceFileInfoList::FindByPath(const WCHAR* path) const {
    for (std::int64_t i = 0; i < GetCount(); ++i)
        if (CompareTextNoCase(GetAt(i)->path.GetText(), path) == 0) return GetAt(i);
    return nullptr;
}
