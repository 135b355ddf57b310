// CNEPrgDocData: the editor's data of one program document: the program model's document extended with
// its undo log and modified state, its type row and save-as list, the document that embeds it, the
// changed mark the host reads and writes, and the class-structure revision.
#pragma once

#include "model/doc_undo_log.h"
#include "model/prg_doc_data.h"
#include "plugin_api/service_interfaces.h"

class CComQDocument;

class CNEPrgDocData : public CPrgDocData, public IDocSupportUndo {
public:
    // undoLimit: bytes the undo log may hold; 0 or less for no limit.
    CNEPrgDocData(int kind, const CQDocTypeRow* typeRow, const CQDocTypeRow* const* saveAsTypes,
                  CComQDocument* owner, std::int64_t undoLimit);

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    // Empties the undo log with the program.
    void Clear() override;
    // Reads the program; renumbers when changes were recorded meanwhile.
    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override;

    // IDocSupportUndo
    void SetModifiedState(bool modified) override;
    bool IsModified() override { return m_savedState.IsModified(m_undoLog); }
    void SetChangedFlag() override { m_savedState.SetChangedFlag(); }
    bool TakeChangedFlag() override { return m_savedState.TakeChangedFlag(); }
    // No change records are written yet, so there is nothing to apply or merge.
    void ApplyUndoRecord(int, std::int32_t, const BYTE*, std::int32_t, void*) override {}
    std::int32_t MergeUndoRecords(const UndoRecordHeader*, const UndoRecordHeader*, CMMem&) override {
        return 0;
    }

    bool IsReadOnly() const { return (GetFlags() & 1) != 0; }
    void SetReadOnly(bool readOnly);
    const CQDocTypeRow* GetTypeRow() const { return m_typeRow; }
    const CQDocTypeRow* const* GetSaveAsTypes() const { return m_saveAsTypes; }
    CComQDocument* GetOwnerDocument() const { return m_owner; }
    std::int64_t GetChangedMark() const { return m_changedMark; }
    void SetChangedMark(std::int64_t mark) { m_changedMark = mark; }
    // At least 1; a value of 0 or less is first set to 1.
    std::int64_t GetStructureRevision();
    // Raised by one whenever a declaration outside method bodies changes.
    void MarkClassStructureChanged() { ++m_structureRevision; }
    CDocUndoLog& GetUndoLog() { return m_undoLog; }

private:
    CUndoSavedState m_savedState;
    CDocUndoLog m_undoLog;
    const CQDocTypeRow* m_typeRow;
    const CQDocTypeRow* const* m_saveAsTypes;
    CComQDocument* m_owner;
    std::int64_t m_changedMark = 0;
    std::int64_t m_structureRevision = 1;
};
