// Document entries: their absolute paths, options and bound cached documents.
#include "ide/solution/q_doc_file.h"

#include "ide/solution/com_doc_list.h"
#include "ide/solution/full_path.h"
#include "ide/solution/q_filter.h"
#include "port/wide_crt.h"

CQDocFile::CQDocFile(const WCHAR* path, CQFilter* owner) : m_owner(owner) {
    if (!IsEmptyText(path)) SetPath(path);
}

// Gives back the reference held on the bound document.
CQDocFile::~CQDocFile() { SetBoundDoc(nullptr); }

void CQDocFile::SetPath(const WCHAR* path) {
    CWString full;
    MakeFullPath(path, full);
    // Compared after the path is made absolute and with case, so a change of case alone also
    // releases the document.
    if (wcscmp(full.GetText(), m_path.GetText()) == 0) return;
    m_path.Assign(full.GetText());
    SetBoundDoc(nullptr);
}

CQProject* CQDocFile::GetOwningProject() const { return m_owner ? m_owner->GetOwningProject() : nullptr; }

// The entry owns one reference, so passing the document already bound needs a further reference
// from the caller.
void CQDocFile::SetBoundDoc(CQuarrComDoc* doc) {
    if (m_boundDoc) m_boundDoc->Release();
    m_boundDoc = doc;
}

CQDocFile* CQDocFile::CloneInto(CQFilter* newOwner) const {
    // The copy starts unbound, as the reference belongs to this entry.
    auto* copy = new CQDocFile(GetPath(), newOwner);
    copy->m_settings.CopyFrom(m_settings);
    return copy;
}
