// The debug-information object of a compile: identity, records and their release.
#include "compiler/debug_info_object.h"

namespace {

void DestroyRecords(CMPtrArray& records) {
    for (std::int64_t i = 0; i < records.GetCount(); ++i)
        static_cast<CCommonBaseWithDestroyer*>(records.GetAt(i))->Destroy();
    records.Free();
}

}  // namespace

const CComTypeId& GetComDebugBaseInfoObjectTypeId() {
    static constexpr CComTypeId identity = MakeComTypeId("CComDebugBaseInfoObject");
    return identity;
}

const CComTypeId& CPrgGroupDebugInfoObject::GetClassIdRecord() {
    static constexpr CComTypeId identity = MakeComTypeId("CPrgGroupDebugInfoObject");
    return identity;
}

bool CPrgGroupDebugInfoObject::IsKindOf(const CComTypeId* id) const {
    if (!id) return false;
    return IsSameComTypeId(*id, GetClassIdRecord()) ||
           IsSameComTypeId(*id, GetComDebugBaseInfoObjectTypeId()) || CComObjectS::IsKindOf(id);
}

CPrgGroupDebugInfoObject::~CPrgGroupDebugInfoObject() { Clear(); }

void CPrgGroupDebugInfoObject::Clear() {
    DestroyRecords(m_documentRecords);
    DestroyRecords(m_generatedFileRecords);
}
