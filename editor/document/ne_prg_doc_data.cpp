// The editor's program document data: undo state, read-only flag, changed mark and structure revision.
#include "editor/document/ne_prg_doc_data.h"

namespace {
constexpr std::uint32_t kReadOnlyFlag = 1;
}

CNEPrgDocData::CNEPrgDocData(int kind, const CQDocTypeRow* typeRow, const CQDocTypeRow* const* saveAsTypes,
                             CComQDocument* owner, std::int64_t undoLimit)
    : CPrgDocData(kind),
      m_undoLog(*this, m_savedState),
      m_typeRow(typeRow),
      m_saveAsTypes(saveAsTypes),
      m_owner(owner) {
    m_undoLog.SetMemoryLimit(undoLimit < 0 ? 0 : undoLimit);
}

const CComTypeId& CNEPrgDocData::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CNEPrgDocData");
    return identity;
}

bool CNEPrgDocData::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CPrgDocData::IsKindOf(id));
}

void CNEPrgDocData::Clear() {
    m_undoLog.Clear();
    CPrgDocData::Clear();
}

bool CNEPrgDocData::LoadFrom(CBaseInputStream& stream, const WCHAR* context) {
    if (!CPrgDocData::LoadFrom(stream, context)) return false;
    if (TakeChangedFlag()) RenumberLines();
    return true;
}

void CNEPrgDocData::SetModifiedState(bool modified) {
    m_savedState.SetModifiedState(m_undoLog, modified);
    if (!modified) m_changedMark = 0;
}

void CNEPrgDocData::SetReadOnly(bool readOnly) {
    const std::uint32_t flags = readOnly ? (m_flags | kReadOnlyFlag) : (m_flags & ~kReadOnlyFlag);
    if (flags != m_flags) m_flags = FilterFlags(flags);
}

std::int64_t CNEPrgDocData::GetStructureRevision() {
    if (m_structureRevision <= 0) m_structureRevision = 1;
    return m_structureRevision;
}
