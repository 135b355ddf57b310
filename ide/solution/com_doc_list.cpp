// Cached plug-in documents.
#include "ide/solution/com_doc_list.h"

#include "base/hashed_text.h"

CQuarrComDoc::CQuarrComDoc(std::int64_t id, const WCHAR* path)
    : m_id(id), m_path(path), m_pathHash(HashWideTextNoCase(path)) {}
