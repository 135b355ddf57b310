// CPrgGroupDebugInfoObject: the debug information of one compile, a reference-counted component object
// known by its class-identity record. It owns one record per compiled program document and one per
// generated source file; the front end fills the first kind, the back end adds the second.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/ptr_array.h"
#include "model/com_object.h"

// The identity record of the debug-information classes' common base.
const CComTypeId& GetComDebugBaseInfoObjectTypeId();

class CPrgGroupDebugInfoObject : public CComObjectS {
public:
    CPrgGroupDebugInfoObject() = default;
    ~CPrgGroupDebugInfoObject() override;

    static const CComTypeId& GetClassIdRecord();
    const CComTypeId* GetClassId() const override { return &GetClassIdRecord(); }
    // Its own record, that of the debug-information base, or a component base's.
    bool IsKindOf(const CComTypeId* id) const override;

    // Records are owned from the moment they are added.
    void AddDocumentRecord(CCommonBaseWithDestroyer* record) { m_documentRecords.Append(record); }
    void AddGeneratedFileRecord(CCommonBaseWithDestroyer* record) { m_generatedFileRecords.Append(record); }
    std::int64_t GetDocumentRecordCount() const { return m_documentRecords.GetCount(); }
    std::int64_t GetGeneratedFileRecordCount() const { return m_generatedFileRecords.GetCount(); }
    CCommonBaseWithDestroyer* GetDocumentRecord(std::int64_t index) const {
        return static_cast<CCommonBaseWithDestroyer*>(m_documentRecords.GetAt(index));
    }
    CCommonBaseWithDestroyer* GetGeneratedFileRecord(std::int64_t index) const {
        return static_cast<CCommonBaseWithDestroyer*>(m_generatedFileRecords.GetAt(index));
    }

    // Destroys every record of both kinds and empties the lists.
    void Clear();

private:
    CMPtrArray m_documentRecords;
    CMPtrArray m_generatedFileRecords;
};
