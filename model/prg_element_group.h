// CPrgElementGroup: the ordered elements at one place of a program tree (a document's top level, or
// child group 0 or 1 of an element). The group holds one reference to each element and is the only
// maker of elements: it gives each the document's next id and enters it in the document's id map.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ptr_array.h"
#include "model/com_object.h"
#include "model/prg_element_list.h"
#include "port/wide_format.h"

class CPrgDocData;
class CPrgElement;
class CWString;

// Flag bit of a document's top-level group: the document was read from the packed form.
inline constexpr std::uint32_t PRG_GROUP_FLAG_PACKED = 0x1;

// Chooses the ids of elements read from a stored element list. Called before an element is made with
// a null element and *newId preset to the stored id (which the callback may replace), and after the
// element was read with a null newId; false from the second call fails the read.
using ElementIdCallback = bool (*)(CPrgElement* element, std::uint64_t storedId, std::uint64_t* newId,
                                   void* user);

class CPrgElementGroup final : public CComObjectFS {
public:
    // A group of the document (null: of none) whose elements are children of parent (null: top level).
    CPrgElementGroup(CPrgDocData* document, CPrgElement* parent);
    // Inline: a document's release empties each group below the top before it destroys it, and an empty
    // group goes without a call.
    ~CPrgElementGroup() override {
        if (!IsEmpty()) LetGoOfAll();
    }
    // Groups come from one block pool shared by every document, as elements do: a load makes one for
    // about every other element, and the general allocator's call and release of each cost it a few
    // percent.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    CPrgDocData* GetDocument() const { return m_document; }
    CPrgElement* GetParent() const { return m_parent; }
    std::int64_t GetCount() const { return m_elements.GetCount(); }
    bool IsEmpty() const { return m_elements.GetCount() == 0; }
    CPrgElement* GetAt(std::int64_t index) const { return m_elements.GetAt(index); }
    // The GetCount element pointers in order, read-only: for walks that ask for them ahead.
    CPrgElement* const* GetElements() const { return m_elements.GetData(); }
    // Its index, -1 when absent. The place the element was last given or found at is tried first, then
    // the places around it outward, so walks and look-ups stay constant per element even after a few
    // insertions or removals before it.
    std::int64_t IndexOf(const CPrgElement* element) const;
    // Changes whenever an element enters, leaves or moves within the group, or one of its elements is
    // renamed; no two groups share a stamp, so an index built over the group can tell it is stale.
    std::uint64_t GetChangeStamp() const { return m_changeStamp; }
    void NoteChange();
    // Moves the content revision of the document whose tree holds the group (no-op outside one).
    void NoteContentChange() const;
    // Both, for one of the group's elements renamed (nothing while its document is read).
    void NoteRename();
    // Whether the element at index lies after an "@begin" line of this group that no "@end" line closed.
    // Answered from a table of the group's block marks, rebuilt when the change stamp has moved, so
    // asking for every line of a long run costs one pass over the group.
    bool IsInsideEmbeddedBlock(std::int64_t index) const;

    // A new element with the document's next id (0 without a document), inserted at the index (an index
    // at or past the end appends) and entered in the document's id map. The group keeps the reference.
    CPrgElement* InsertNewElement(int kind, std::int64_t index);
    // The same with the given id instead of a newly issued one.
    CPrgElement* InsertNewElementWithId(int kind, std::int64_t index, std::uint64_t id);
    // The same, refused (null) when the document already holds the id.
    CPrgElement* InsertElementWithId(int kind, std::int64_t index, std::uint64_t id);
    // New elements of the kind, one per id given, appended in one insertion and entered in the id map.
    void AppendNewElementsWithIds(int kind, const std::uint64_t* ids, std::int64_t count);
    // Moves the element at index into target (a group of a document) at position (past the end: appended);
    // it and every element below it get new ids from target's document, leaving this document's id map.
    // Null, nothing moved, for a bad index, a target without document or one inside the element.
    CPrgElement* MoveElementToGroup(std::int64_t index, CPrgElementGroup* target, std::int64_t position);
    // The same for the count elements from index, moved at once; the first moved element.
    CPrgElement* MoveElementsToGroup(std::int64_t index, std::int64_t count, CPrgElementGroup* target,
                                     std::int64_t position);
    // Which child group of the parent this is: 0 or 1; -1 at the top level or when neither.
    int GetIndexInParent() const;
    // Expanding clears the fold bits of every element below; collapsing folds classes and methods with
    // children and multi-line declarations. Statements and text lines keep their own bits on collapse.
    void ExpandOrCollapseAll(bool expand);
    // A new text line at the end with the text and its block mark.
    CPrgElement* AppendTextLine(const WCHAR* text);
    // A new raw-text statement at the end whose text is the formatted text (empty when formatting fails).
    template <typename... A>
    CPrgElement* AddStatementFormat(const WCHAR* format, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        return AddStatementFormatV(format, FormatArgs(list, sizeof...(A)));
    }
    CPrgElement* AddStatementFormatV(const WCHAR* format, FormatArgs args);
    // Takes the elements out of the id map (unless the document is being cleared) and releases them.
    void RemoveElements(std::int64_t first, std::int64_t count);
    // Moves elements to an index of this or another group, keeping references, ids and id maps.
    void MoveElements(std::int64_t first, std::int64_t count, CPrgElementGroup* destination,
                      std::int64_t destinationIndex);
    // The first element of the kind (-1: any) with that name, and public when publicOnly is set.
    CPrgElement* FindByName(const WCHAR* name, std::uint32_t hash, int kind, bool publicOnly) const;
    // The first event definition with that name.
    CPrgElement* FindEventByName(const WCHAR* name, std::uint32_t hash) const;
    // CPrgElement::CheckTree on every element; see there for the report.
    bool CheckElements(bool topLevel, CMPtrArray* report) const { return CheckElements(topLevel, report, false); }
    // The same walk doing FixDeclarationRunFlagsDeep's work on the way, for a reader that needs both: the
    // tree is walked once. A failed check leaves the flags of the elements it did not reach unfixed.
    bool CheckElementsAndFixRunFlags(bool topLevel, CMPtrArray* report) {
        return CheckElements(topLevel, report, true);
    }
    // Keeps the collapsed-run flag only on the first element of a run of two or more constants or
    // variables; the deep form also works through child group 1 of every element.
    void FixDeclarationRunFlags();
    void FixDeclarationRunFlagsDeep();

    // The binary forms (k = 1 in a component program's document, else 0).
    // The group record: its header words, its framed own data with the flag word, its element list.
    bool SaveToStream(CBaseOutputStream& stream) { return SaveToStream(stream, GetCount()); }
    // The same with only the first count elements.
    bool SaveToStream(CBaseOutputStream& stream, std::int64_t count);
    // SaveToStream of the first count elements into out (emptied first); false on a stream error.
    bool SaveLeadingToMemory(CMMem& out, std::int64_t count);
    // A new free-standing group (no document, no parent) holding a copy of the first count elements.
    bool Duplicate(std::int64_t count, CPrgElementGroup** out);
    // Removes every element, then reads a group record.
    bool LoadFromStream(CBaseInputStream& stream, const WCHAR* context);
    bool SaveTo(CBaseOutputStream& stream) override { return SaveToStream(stream); }
    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override {
        return LoadFromStream(stream, context);
    }
    // An element list: the count XOR k, then kind + k, id and record of each element.
    bool SaveElements(CBaseOutputStream& stream, std::int64_t first, std::int64_t count);
    // Reads an element list and inserts its elements at the index; a failure inserts nothing.
    bool LoadElements(CBaseInputStream& stream, std::int64_t insertAt, ElementIdCallback idCallback,
                      void* user);
    // Deep copy of the first count elements of the source to the index, through their stored form; the
    // callback chooses the copies' ids. True at once for an empty source.
    bool CopyElementsFrom(CPrgElementGroup* source, std::int64_t count, std::int64_t destinationIndex,
                          ElementIdCallback idCallback, void* user);
    // Appends the interface part of the source group: what a component program shows of it. Below the
    // top level an element's "@输出到部件" decides when present; outputTestAtTop lets it decide there too.
    void CopyInterfaceFrom(const CPrgElementGroup& source, bool publicOnly, bool topLevel,
                           bool outputTestAtTop = false);

    // Text form.
    // Writes the elements in order with the indentation (null: none); with braces, inside "{" and "}"
    // lines and indented 4 blanks more.
    void WriteSourceText(CWString& out, std::int64_t& lineCounter, const WCHAR* indentation, bool braces,
                         std::uint64_t options);

private:
    friend class CPrgElement;
    friend class CPrgDocData;
    friend class PrgRecordCodec;
    friend class PrgPackedCodec;

    // The index hint of an element no group holds: made and not inserted yet, or removed.
    static constexpr std::uint32_t kLeftGroupHint = 0xFFFFFFFFu;
    static void RememberIndex(const CPrgElement* element, std::int64_t index);
    // The hint that remembers the index.
    static std::uint32_t IndexHint(std::int64_t index);
    static bool HasLeftGroup(const CPrgElement* element);
    // The document whose tree holds this group, or null.
    CPrgDocData* GetTreeDocument() const;
    // The same when it wants to hear of numbering changes.
    CPrgDocData* GetNumberingDocument() const;
    // Tells the document that the numbering is stale from the place before the element at index on, the
    // inserted elements just placed there (none for a removal) changed (no-op for a group outside a
    // document).
    void NoteNumberingChange(std::int64_t index, std::int64_t inserted = 0);
    // The same for a change of the element itself, when it is still in this group.
    void NoteElementNumberingChange(const CPrgElement* element);
    // Drops a reference to a child group (LetGo does the same for elements). One whose count is one is
    // held by the caller alone, so no other holder can release it meanwhile: it goes without the atomic
    // step of Release.
    static void ReleaseHeld(CPrgElementGroup* object) {
        if (object->GetRefCount() != 1) {
            object->Release();
            return;
        }
        std::atomic_thread_fence(std::memory_order_acquire);  // what earlier holders wrote is seen
        delete object;
    }
    // Counts a change of the top group or of a top-level class's members for the class indexes.
    void CountWatchedChange() const;
    // The same for a group below the top.
    void CountClassMemberChange() const;
    // Releases the group's references to elements that have left it, taking them out of the id map
    // (unless the document is being cleared); groupGoing: this group goes with them.
    void LetGo(CPrgElement* const* elements, std::int64_t count, bool groupGoing);
    // The destructor's work for a group that still holds elements: LetGo of all of them.
    void LetGoOfAll();
    // Gives back the blocks a release kept for its runs once the outermost release under way ends.
    static void EndRelease();
    // Removes every element of the top group of a document being cleared, and everything below them,
    // in one walk (see the source file).
    void TearDownTree();
    // The walk's steps: an element of a group of the document, and one of their child groups.
    static void TearDownElement(const CPrgDocData* document, CPrgElement* element);
    static void TearDownGroup(const CPrgDocData* document, CPrgElementGroup* group);
    void InsertElements(std::int64_t index, CPrgElement* const* elements, std::int64_t count);
    // What the group notes of the count elements just placed at index, their index hints aside; fresh:
    // made just now with their index hints, the numbers of a new element and no child group.
    void NotePlaced(std::int64_t index, std::int64_t count, bool fresh);
    // NotePlaced of elements just made, which in a group of a document being read where the numbering
    // walks is nothing: a read makes nearly all of its elements there.
    void NoteMade(std::int64_t index, std::int64_t count);
    // Something below changed the numbers the hidden numbering writes: this group and those above it no
    // longer know that it would write nothing new (see m_hiddenNumbered).
    void ForgetHiddenNumbering() const;
    // A whole numbering has walked this group and everything below it.
    void LearnHiddenNumbering() const;
    // Sets the document of this group and of every group below it.
    void SetDocumentDeep(CPrgDocData* document);
    // The check of every element; fixRunFlags: FixDeclarationRunFlags on this group and, through child
    // groups 1, on the groups below (the flags are the elements', which a const group may change).
    bool CheckElements(bool topLevel, CMPtrArray* report, bool fixRunFlags) const;
    // FixDeclarationRunFlags for the element at index.
    void FixRunFlagAt(std::int64_t index) const;

    CPrgDocData* m_document;  // not a counted reference
    CPrgElement* m_parent;    // not a counted reference
    CPrgElementList m_elements;  // one reference per element
    std::uint64_t m_changeStamp : 63 = 0;  // stamps stay far below 2^63
    // Every element the hidden numbering reaches from this group (CPrgDocData::NumberHiddenLines) holds
    // ordinal 0, row -1 and walk 0, as a new element does: a whole numbering, which writes just these,
    // need not visit them. Most of a loaded program's elements are statement operands that no numbering
    // shows; this keeps its first numbering from visiting each of them. True for an empty group.
    mutable std::uint64_t m_hiddenNumbered : 1 = 1;
    // The table of IsInsideEmbeddedBlock, made at its first use: most groups are never asked.
    struct InsideBlockTable {
        std::vector<bool> inside;  // by index
        std::uint64_t stamp = ~std::uint64_t(0);
    };
    mutable std::unique_ptr<InsideBlockTable> m_insideBlock;
};
