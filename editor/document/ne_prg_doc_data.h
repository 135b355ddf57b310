// CNEPrgDocData: the editor's data of one program document: the program model's document extended with
// its undo log, the change records written into it and their undo and redo, the modified state, its type
// row and save-as list, the document that embeds it, its viewers, the changed mark the host reads and
// writes, the class-structure revision, and the conversion between display rows and element positions.
#pragma once

#include <deque>
#include <vector>

#include "base/span_input_stream.h"
#include "editor/document/ne_row_model.h"
#include "model/doc_undo_log.h"
#include "model/prg_doc_data.h"
#include "plugin_api/service_interfaces.h"

class CComNEDocViewer;
class CComQDocument;
class IComPluginOwner;
class IComViewerOwner;
class wxDataFormat;
class wxWindow;
struct UndoPlacePayload;

// A caret or selection end that survives renumbering.
struct ElementPos {
    std::int64_t elementId = 0;  // -1: after the last row
    std::int64_t rowKind = 0;    // -1: the element's first data row
    std::int64_t subRow = 0;
    std::int64_t cell = 0;
    std::int64_t character = 0;
};

// A position in display rows.
struct RowPos {
    std::int64_t row = 0;
    std::int64_t cell = 0;
    std::int64_t character = 0;
};

class CNEPrgDocData : public CPrgDocData, public IDocSupportUndo {
public:
    // undoLimit: bytes the undo log may hold; 0 or less for no limit.
    CNEPrgDocData(int kind, const CQDocTypeRow* typeRow, const CQDocTypeRow* const* saveAsTypes,
                  CComQDocument* owner, std::int64_t undoLimit);
    ~CNEPrgDocData() override;

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    // Empties the undo log with the program.
    void Clear() override;
    // Reads the program; renumbers when changes were recorded meanwhile, then refreshes every viewer.
    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override;
    // The number the private clipboard format of program elements was registered under; the first
    // document of the process registers it.
    static const wxDataFormat& GetClipboardFormat();

    // IDocSupportUndo
    void SetModifiedState(bool modified) override;
    bool IsModified() override { return m_savedState.IsModified(m_undoLog); }
    void SetChangedFlag() override { m_savedState.SetChangedFlag(); }
    bool TakeChangedFlag() override { return m_savedState.TakeChangedFlag(); }
    void ApplyUndoRecord(int direction, std::int32_t kind, const BYTE* data, std::int32_t length,
                         void* context) override;
    std::int32_t MergeUndoRecords(const UndoRecordHeader* first, const UndoRecordHeader* second,
                                  CMMem& outData) override;
    // Puts back or takes out the run of elements the group's records gathered.
    void FinishUndoGroup(int direction, void* context) override;

    // Change records, appended to the open group of the undo log. Snapshot before a content edit, log
    // after it (the snapshot is freed; false when nothing changed); removals before, insertions after.
    bool SnapshotElement(CPrgElement& element, CMMem& buffer);
    bool LogElementChange(CPrgElement& element, CMMem& snapshot, bool markOwningStatements);
    bool LogElementRemoved(CPrgElement& element, std::int64_t index);
    bool LogElementInserted(CPrgElement& element, std::int64_t index);
    // Insertion records of the count elements from first, each where it stands.
    void LogRunInserted(CPrgElementGroup& group, std::int64_t first, std::int64_t count);
    // Removal records of the count elements from first, as if each were removed in turn at first.
    bool LogRunRemoved(CPrgElementGroup& group, std::int64_t first, std::int64_t count);
    // Before the elements are given the name; false when each has it already.
    bool LogNamesRenamed(const std::vector<CPrgElement*>& elements, const WCHAR* name);
    // After the modifier word changed; false when it did not.
    bool LogFlagsChange(CPrgElement& element, std::uint32_t oldWord);
    // After a user column width changed (field kUndoWidthInitialValue or another for the attribute value).
    bool LogColumnWidthChange(CPrgElement& element, std::int32_t field, std::int32_t oldValue);
    // Before every element of the source's body moves into the target's body at the index.
    bool LogGroupMove(CPrgElement& source, CPrgElement& target, std::int64_t targetIndex);
    // Moves one element between bodies (null parent: the top group) and logs it; the target index counts
    // before the element leaves. False when nothing moves.
    bool MoveElementWithUndo(CPrgElement* sourceParent, std::int64_t sourceIndex, CPrgElement* targetParent,
                             std::int64_t targetIndex);
    // Flags every statement up a parameter line's chain for reparsing, logging each change.
    void MarkOwningStatementsChanged(CPrgElement& element);
    // The user-set widths of a declaration's initial-value and attribute-value columns (0: none).
    static std::int32_t GetUserColumnWidth(const CPrgElement& element, std::int32_t field);
    static void SetUserColumnWidth(CPrgElement& element, std::int32_t field, std::int32_t width);

    bool IsReadOnly() const { return (GetFlags() & 1) != 0; }
    void SetReadOnly(bool readOnly);
    const CQDocTypeRow* GetTypeRow() const { return m_typeRow; }
    const CQDocTypeRow* const* GetSaveAsTypes() const { return m_saveAsTypes; }
    CComQDocument* GetOwnerDocument() const { return m_owner; }
    std::int64_t GetChangedMark() const { return m_changedMark; }
    void SetChangedMark(std::int64_t mark) { m_changedMark = mark; }
    // At least 1; a value of 0 or less is first set to 1.
    std::int64_t GetStructureRevision();
    // Raises the structure revision and tells every viewer to update what depends on the structure.
    void MarkClassStructureChanged();
    CDocUndoLog& GetUndoLog() { return m_undoLog; }
    void SetInternalEdit(bool on) { m_internalEdit = on; }
    // The folder of the document's file, against which relative links are taken; empty while unsaved.
    const WCHAR* GetFileFolder() const { return m_fileFolder.GetText(); }
    void SetFileFolder(const WCHAR* folder) { m_fileFolder.Assign(folder ? folder : u""); }

    // Viewers: the list holds one reference to each.
    CComNEDocViewer* CreateViewer(wxWindow* parent, IComViewerOwner* owner);
    void AddViewer(CComNEDocViewer* viewer);
    void RemoveViewer(CComNEDocViewer* viewer);
    const std::vector<CComNEDocViewer*>& GetViewers() const { return m_viewers; }
    // The calling viewer gets the options, the others 0.
    void RefreshViews(const CComNEDocViewer* caller, int options, bool keepCaret);
    void InvalidateMarkMargins();

    // Positions.
    // The character index, with the element position of a row that exists; else 0 and all zero.
    std::int64_t RowPosToElementPos(const RowPos& rowPos, ElementPos& out) const;
    // False when the element and every shown stand-in for it are gone.
    bool ElementPosToRowPos(const ElementPos& position, RowPos& out) const;
    bool FindRow(std::int64_t row, ElementRowPos& pos) const;
    // The cell at the caret: its element, row kind, column kind and sub-row; false for a row that does
    // not exist or a cell index outside its columns.
    struct CaretCellInfo {
        CPrgElement* element;
        std::int64_t rowKind;
        int columnKind;
        std::int64_t subRow;
    };
    bool GetCaretCellInfo(std::int64_t row, std::int64_t cellIndex, CaretCellInfo& out) const;

    // Edits and messages.
    // True while the document is read-only or the host forbids editing, unless an internal edit runs.
    bool IsEditRefused(IComPluginOwner* host) const;
    // Sends a message about the element (may be null) to the host's output with the element's method
    // and class as its context path.
    void ReportElementMessage(IComPluginOwner* host, int channel, int kind, const WCHAR* text,
                              CPrgElement* element);
    // "method/class", "class", or empty, for the element's nearest enclosing class and method.
    static void GetContextPath(const CPrgElement& element, CWString& path);

private:
    CPrgElementGroup* BodyGroupOf(CPrgElement* parent, bool create);
    static void ReleaseEmptyBody(CPrgElement* parent);
    void AddUndoRecord(std::int32_t kind, const void* data, std::int64_t length);
    void ApplyMoveStructureRule(const CPrgElement* source, const CPrgElement* target);
    bool LogSnapshotDifference(CPrgElement& element, CMMem& snapshot, bool markOwningStatements);
    // The record names index; the element is read where it stands (at).
    bool LogElementRemovedAt(CPrgElement& element, std::int64_t index, std::int64_t at);
    CPrgElement* FindUndoElement(std::int64_t id) const;
    // Id 0 is the top level (null); false when a non-zero id is gone.
    bool FindUndoParent(std::int64_t id, CPrgElement*& parent) const;
    void ApplyColumnWidth(bool undo, const BYTE* data, std::int64_t length);
    void ApplyContent(bool undo, const BYTE* data, std::int64_t length);
    void ApplyPlace(bool insertion, bool undo, const BYTE* data, std::int64_t length);
    void InsertListApart(const UndoPlacePayload& place, const BYTE* list);
    void KeepForRedo(std::int64_t index);
    void ApplyModifiers(bool undo, const BYTE* data, std::int64_t length);
    void ApplyRename(bool undo, const BYTE* data, std::int64_t length);
    void ApplyMove(bool undo, const BYTE* data, std::int64_t length);
    void ApplyBodyMove(bool undo, const BYTE* data, std::int64_t length);
    // Adjacent removals or insertions in one group, gathered while a group is undone or redone so that
    // the group's pointers move once per run; FinishPlaceRun applies what was gathered.
    // Both give the index of the element a removal takes out (Start: -1 when no run started).
    bool JoinPlaceRun(bool remove, const UndoPlacePayload& place, const BYTE* list, std::int64_t& taken);
    std::int64_t StartPlaceRun(bool remove, const UndoPlacePayload& place, const BYTE* list);
    void FinishPlaceRun();
    std::int32_t MergeContentRecords(const UndoRecordHeader* first, const UndoRecordHeader* second,
                                     CMMem& outData);

    struct PlaceRun {
        CPrgElementGroup* group = nullptr;  // none: no run gathered
        CPrgElement* parent = nullptr;      // null: the top group
        std::int64_t parentId = 0, childGroup = 0;
        bool remove = false;
        std::int64_t index = 0, count = 0;
        std::int32_t listKey = 0;                // the element lists' count word XOR 1
        // Insertions: each element's bytes, in group order, where they lie in the undo log's records or redo
        // entries (which stay in place while a group is undone or redone).
        std::deque<CSpanInputStream::Span> elements;
    };
    PlaceRun m_placeRun;
    CUndoSavedState m_savedState;
    CDocUndoLog m_undoLog;
    const CQDocTypeRow* m_typeRow;
    const CQDocTypeRow* const* m_saveAsTypes;
    CComQDocument* m_owner;
    std::int64_t m_changedMark = 0;
    std::int64_t m_structureRevision = 1;
    std::vector<CComNEDocViewer*> m_viewers;
    bool m_internalEdit = false;
    CWString m_fileFolder;
};
