// Identity records and flag words of the component objects.
#include "model/com_object.h"

// Answers identity questions by comparing type records, and merges, loads and saves the flag word.
// Each IsKindOf tests its own class's record, then passes the id to its component base, so a
// CComDocData also matches CComObjectFS, CComObjectF and CComObject. A null id gives false at
// every level.
const CComTypeId& CComObject::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComObject");
    return identity;
}

bool CComObject::IsKindOf(const CComTypeId* id) const { return id && IsSameComTypeId(*id, ClassIdentity()); }

const CComTypeId& CComObjectS::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComObjectS");
    return identity;
}

bool CComObjectS::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}

const CComTypeId& CComObjectF::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComObjectF");
    return identity;
}

bool CComObjectF::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}

void CComObjectF::AddFlags(std::uint32_t bits) {
    std::uint32_t flags = m_flags | bits;
    // The filter sees the merged word and its result is stored as it stands, so an override can
    // also drop bits set earlier. With 0x1 stored, adding 0x1 skips the filter, while adding 0x2
    // passes it 0x3.
    if (flags != m_flags) m_flags = FilterFlags(flags);
}

const CComTypeId& CComObjectFS::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComObjectFS");
    return identity;
}

bool CComObjectFS::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObjectF::IsKindOf(id));
}

bool CComObjectFS::LoadWithFlags(CBaseInputStream& stream, const WCHAR* context) {
    if (!ReadHeader(stream, context)) return false;
    std::uint32_t flags = 0;
    // Reading into a local keeps the old word when this read fails; the result then comes from the
    // stream's error code.
    if (stream.ReadUInt32(&flags)) m_flags = flags;
    return stream.GetErrorCode() == kStreamOk;
}

bool CComObjectFS::SaveWithFlags(CBaseOutputStream& stream) {
    // Same order as LoadWithFlags reads; after a failed header no flag word is written.
    return WriteHeader(stream) && stream.WriteUInt32(m_flags);
}

const CComTypeId& CComDocData::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComDocData");
    return identity;
}

bool CComDocData::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObjectFS::IsKindOf(id));
}
