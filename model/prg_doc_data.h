// CPrgDocData: one program document in memory: its top-level group, the counter that issues element
// ids, the map from id to element, the storage kind and options, and the line numbering that places
// elements on display rows and gives them ordinals for source positions.
#pragma once

#include <cstdint>
#include <vector>

#include "base/mem.h"
#include "model/com_object.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element_id_map.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

// Storage forms of a program document.
inline constexpr int kPrgDocKindBinary = 0;
inline constexpr int kPrgDocKindText = 1;
inline constexpr int kPrgDocKindComponent = 2;

// Flag bit of the document: read from a component program.
inline constexpr std::uint32_t PRG_DOC_FLAG_COMPONENT = 0x1;
// Flag bits the compiler sets and reads: a compile found problems in the document; the document is left
// out of compiles.
inline constexpr std::uint32_t PRG_DOC_FLAG_COMPILE_PROBLEMS = 0x4;
inline constexpr std::uint32_t PRG_DOC_FLAG_NOT_COMPILED = 0x10;
// Second flag word: the document's declarations are hidden (generated output names, no analysis copy).
inline constexpr std::uint32_t PRG_DOC_FLAG2_HIDDEN_DECLARATIONS = 0x2;

// Option bits of the text form.
inline constexpr std::uint64_t PRG_DOC_OPTION_ENGLISH_WORDS = 0x1;
inline constexpr std::uint64_t PRG_DOC_OPTION_SLASH_TEXT_LINES = 0x2;   // "//" for text lines without items
inline constexpr std::uint64_t PRG_DOC_OPTION_NO_COLLAPSE_STATE = 0x4;  // collapsed states not written

// The document kind an extension (without its dot) names.
int GetDocKindOfExtension(const WCHAR* extension);

// Ids issued by a document run from 1 to this value and then start again at 1.
inline constexpr std::uint64_t kLastIssuedElementId = 0xFFFFFFFFFFFEull;

inline constexpr const WCHAR* kPrgDocDataTypeId = u"tovik.prg_doc_data.mem.1";

class CPrgDocData : public CComDocData {
public:
    // A new document of the kind holding an empty package (id 1) and an empty class (id 2), numbered.
    explicit CPrgDocData(int kind);
    ~CPrgDocData() override;

    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
    const WCHAR* GetDocTypeId() const override { return kPrgDocDataTypeId; }
    // Removes every element, empties the id map, the attached data and the compiling data, and sets the
    // flags, counters and options to 0. The kind stays.
    void Clear() override;

    CPrgElementGroup& GetTopGroup() { return m_topGroup; }
    const CPrgElementGroup& GetTopGroup() const { return m_topGroup; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    std::uint64_t GetOptions() const { return m_options; }
    void SetOptions(std::uint64_t options) { m_options = options; }
    bool IsClearing() const { return m_clearing != 0; }
    // Inside a read of the whole document (CPrgDocLoadScope): nothing observes its tree meanwhile, so its
    // groups and elements do not tell it of single changes to its content or numbering (the read ends
    // with a numbering of the whole document), and its groups keep their change stamps.
    bool IsLoading() const { return m_loadDepth != 0; }
    // Bytes a component program keeps with the document.
    CMMem& GetAttachedData() { return m_attachedData; }

    // Element ids.
    std::uint64_t GetIdCounter() const { return m_idCounter; }
    void SetIdCounter(std::uint64_t counter) { m_idCounter = counter; }
    // counter + 1, or 1 when that is 0 or past the last id; stored and returned. After a load the counter
    // is at least the largest issuable id the document holds, so that no id issued later repeats one: the
    // text reader issues every id from it (from 0, after the clear), the binary readers raise it to each
    // stored id they place.
    std::uint64_t NextElementId() {
        std::uint64_t next = m_idCounter + 1;
        if (next == 0 || next > kLastIssuedElementId) next = 1;
        m_idCounter = next;
        return next;
    }
    const CPrgElementIdMap& GetIdMap() const { return m_idMap; }
    // The element entered under the id, or null.
    CPrgElement* FindElementById(std::uint64_t id) const;

    CPrgElement* GetPackageElement() const;
    // The package's name (its hash in *outHash), or the empty text and 0.
    const WCHAR* GetPackageName(std::uint32_t* outHash = nullptr) const;

    // Numbers the whole document: ordinals in depth-first order (statement operands get 0) and the first
    // display row of every visible element (-1 when hidden).
    void RenumberLines();
    // What is done to each top-level element just before a whole numbering numbers it: a reader that
    // finishes the elements one top-level element at a time numbers each while it is still in cache. It
    // may change the element and everything below it, nothing else.
    class TopElementPreparer {
    public:
        virtual void Prepare(CPrgElement& element) = 0;

    protected:
        ~TopElementPreparer() = default;
    };
    // RenumberLines with the preparer's work on each top-level element on the way.
    void RenumberLines(TopElementPreparer& preparer);
    // The same result, numbering only from the earliest place that changed since the last numbering (the
    // groups and elements tell the document of every change that moves rows or ordinals); nothing when
    // nothing changed, the whole document when that place cannot be told. The walk ends at the first
    // element past the last changed place whose numbers can only have moved by a constant: the elements
    // from there on keep their stored numbers, and the difference is kept as a pending shift that the
    // elements' getters add (a whole numbering, or too many pending shifts, writes every number again).
    void RenumberChangedLines();
    // What an element's stored ordinal or row, written by the numbering walk of the given number, reads
    // as now: every shift left pending by a later walk whose first unwalked element stood at or before it.
    std::int64_t ShiftedOrdinal(std::int64_t stored, std::uint16_t walk) const {
        return m_shifts.empty() || m_shifts.back().walk <= walk ? stored : ApplyShifts(stored, walk, false);
    }
    std::int64_t ShiftedRow(std::int64_t stored, std::uint16_t walk) const {
        return m_shifts.empty() || m_shifts.back().walk <= walk ? stored : ApplyShifts(stored, walk, true);
    }
    // The number of the latest numbering walk (0 after a whole numbering).
    std::uint16_t GetNumberingWalk() const { return m_numberingWalk; }
    // The number of shifts pending.
    std::size_t GetPendingShiftCount() const { return m_shifts.size(); }
    // The top group's ExpandOrCollapseAll and RenumberLines in one walk over the elements, each element's
    // flags set just before it is numbered: a whole-document fold reads every element once. Returns
    // whether any element's flags changed.
    bool ExpandOrCollapseAll(bool expand);
    std::int64_t GetTotalRows() const { return m_totalRows; }
    // Moves on every change that can change what an element's cells show or how wide they are: texts,
    // flags, attributes, user column widths, elements added or removed. Views key kept widths on it.
    std::uint64_t GetContentRevision() const { return m_contentRevision; }
    void NoteContentChange() { ++m_contentRevision; }
    std::int64_t GetOrdinalCount() const { return m_ordinalCount; }

    // The structure check: unless relaxed, the first top-level element must be a package; then the
    // placement rules over the tree (relaxed admitting fragments at the top level).
    bool CheckTree(bool relaxed, CMPtrArray* report) const;

    // Storage: the form follows the document's kind (text form for kind 1, binary forms otherwise).
    // A load clears the document first; a failed text load leaves error -6 and the reader's report as
    // the stream's error.
    bool LoadFromStream(CBaseInputStream& stream, const WCHAR* context);
    bool SaveToStream(CBaseOutputStream& stream);
    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override {
        return LoadFromStream(stream, context);
    }
    bool SaveTo(CBaseOutputStream& stream) override { return SaveToStream(stream); }

    // Text form.
    // Appends the whole document as text (header line, then the elements); words by option bit 0.
    void WriteSourceText(CWString& out);
    // Reads the zero-terminated text into this cleared document and numbers it as RenumberLines does. On
    // failure reportOut (when given) holds one line per syntax error, or the list of elements the
    // structure check rejected.
    bool LoadFromSourceText(const WCHAR* text, CWString* reportOut);
    // The same for a text of length units, none of them 0, terminated after them: the reader need not
    // walk the whole text for its end.
    bool LoadFromSourceText(const WCHAR* text, std::int64_t length, CWString* reportOut);

    std::uint32_t GetSecondFlags() const { return m_secondFlags; }
    void SetSecondFlags(std::uint32_t flags) { m_secondFlags = flags; }

    CDocCompilingData* GetCompilingData() const { return m_compilingData; }
    // Destroys the data held before.
    void SetCompilingData(CDocCompilingData* data);

    // The binary forms of documents of kind 0 and 2: a plain header with a fresh keystream state, then
    // the enciphered id counter and top-level group; a component program also carries its packed
    // payload in two halves around them. The reader clears the document first and refuses what it does
    // not recognise (stream error -6 for a form that is not accepted or a malformed field).
    bool SaveBinaryForm(CBaseOutputStream& stream);
    bool LoadBinaryForm(CBaseInputStream& stream, const WCHAR* context);
    // A new document of the same kind holding a copy of this one made in memory: the tree a read of its
    // plain binary form gives, its options, flags and attached data. On failure *out is null.
    bool Clone(CPrgDocData** out);

    // Component programs. SavePackedForm writes into out the component program of this document: its
    // interface as the tree, the whole program as the packed payload. outputTestAtTop lets the
    // "@输出到部件" of top-level elements decide as it does below them.
    bool SavePackedForm(CMMem& out, bool outputTestAtTop = false);
    // The component program data the editor makes of this document: SavePackedForm with the
    // "@输出到部件" test at the top level too.
    bool GenerateComponentData(CMMem& out) { return SavePackedForm(out, true); }
    // Merges the documents of one package (the first gives the package name) into one component
    // program in out: null on success, else the reason. The documents are not changed.
    static const WCHAR* MergeGenerateComponentData(CPrgDocData* const* docs, std::int64_t count, CMMem& out);
    // Writes the document to the stream in the storage form the extension names ("tcq" component,
    // "tsq" text, anything else structured; case ignored). *error (when given) gets the empty text, or
    // why a conversion was refused or failed.
    bool WriteAsKind(CBaseOutputStream& stream, const WCHAR* extension, const WCHAR** error);
    // WriteAsKind into the file at path, replacing it only once every byte is written.
    bool SaveAsKind(const WCHAR* path, const WCHAR* extension, const WCHAR** error);
    // The full program (a new document of kind 0) that this component program carries.
    bool UnpackComponentProgram(CPrgDocData** out);
    // The whole program in the payload form, enciphered with a fresh state of the modified keystream.
    bool SavePackedPayload(CBaseOutputStream& stream);
    // Reads a payload into this document (cleared first). Elements found in the interface document by id
    // take its source positions.
    bool LoadPackedPayload(CBaseInputStream& stream, const CPrgDocData* interfaceDocument);

private:
    friend class CPrgElementGroup;
    friend class CPrgElement;
    friend class PrgRecordCodec;
    friend class PrgPackedCodec;
    friend class CPrgDocLoadScope;

    // What a whole-document walk does to the flags before numbering each element.
    enum class FoldAll { kKeep, kExpand, kCollapse };
    // The end of a renumbering from a changed place: the path of the group being walked (as the changed
    // place is held), whether the walk has reached the place after the last change, and the element it
    // stopped before with the numbers that element gets now.
    struct ShiftSearch {
        const std::vector<std::int64_t>* changedEnd = nullptr;
        std::vector<std::int64_t> path;
        bool pastChanges = false;
        const CPrgElement* stop = nullptr;
        std::int64_t stopRow = 0, stopOrdinal = 0;
    };
    struct NumberingCounters {
        std::int64_t row = 0;
        std::int64_t ordinal = 1;
        FoldAll fold = FoldAll::kKeep;
        bool refolded = false;  // a flag changed
        std::uint16_t walk = 0;  // written into every numbered element
        ShiftSearch* search = nullptr;  // null when the walk goes to the end
        TopElementPreparer* preparer = nullptr;  // asked for each top-level element before it is numbered
    };
    // Numbers from one element past the last changed place by a constant: elements of earlier walks
    // whose ordinal (row) is at least the first unwalked element's add the difference.
    struct PendingShift {
        std::uint16_t walk;
        std::int64_t fromOrdinal, fromRow;
        std::int64_t ordinalDelta, rowDelta;
    };
    static constexpr std::size_t kMaxPendingShifts = 32;
    // The walk number of elements where the numbering never walks (a group of a kind it skips, or below
    // one): no shift moves their stored numbers.
    static constexpr std::uint16_t kUnnumberedWalk = 0x7FFF;
    // Whether the numbering walks the child group (0 or 1) of an element of the kind; the others hold no
    // rows.
    static bool IsNumberingWalked(int kind, int which) {
        return kind == kPrgKindStatement || kind == kPrgKindMethod || (kind == kPrgKindClass && which == 1);
    }
    // Whether the numbering never walks the group: a child group of a kind it skips, or a group below one.
    static bool IsUnnumberedPlace(const CPrgElementGroup& group) {
        const CPrgElement* parent = group.GetParent();
        return parent && (!IsNumberingWalked(parent->GetKind(), &group == parent->GetChildGroupIfAny(0) ? 0 : 1) ||
                          parent->m_numberingWalk == kUnnumberedWalk);
    }
    // Marks the elements just placed in the group, and everything below them, when the numbering never
    // walks it; whether it did. Inline: a load places every run of operands, where the numbering walks.
    static bool MarkIfUnnumbered(const CPrgElementGroup& group, CPrgElement* const* elements, std::int64_t count) {
        if (!IsUnnumberedPlace(group)) return false;
        for (std::int64_t i = 0; i < count; ++i) MarkUnnumbered(*elements[i]);
        return true;
    }
    static void MarkUnnumbered(CPrgElement& element);
    // Elements leaving the document's tree keep the numbers they read as now, which no shift moves.
    void SettleLeavingNumbers(CPrgElement* const* elements, std::int64_t count);
    static void SettleNumbers(CPrgElement& element);
    std::int64_t ApplyShifts(std::int64_t stored, std::uint16_t walk, bool row) const;
    // Whether the walk may stop before the element: it lies past the last change with its previous
    // sibling, starts its run, and is shown with an ordinal before and after.
    static bool IsShiftStart(const CPrgElement& element, int previousKind, bool hidden, bool noOrdinal);
    // From the changed place's start element: numbers up to the end or up to the stop the search finds.
    void RenumberFrom(const CPrgElement& start, ShiftSearch& search);
    // Numbers the whole document, folding as asked on the way; whether a flag changed.
    bool NumberWholeDocument(FoldAll fold, TopElementPreparer* preparer = nullptr);
    // The element's flags of the walk's fold, and the fold of its child groups the numbering does not walk.
    static void RefoldElement(CPrgElement& element, NumberingCounters& counters);
    // Numbers the group's elements from first on (the elements before it hold their numbers).
    static void NumberElementLines(const CPrgElementGroup& group, std::int64_t first, bool hidden,
                                   bool noOrdinal, NumberingCounters& counters);
    // NumberElementLines of the whole child group (0 or 1) of the element at index, its path kept while
    // the search keeps one; whether the walk stopped in it.
    static bool NumberChildLines(const CPrgElementGroup& child, std::int64_t index, int which, bool hidden,
                                 bool noOrdinal, NumberingCounters& counters);
    // The same for a group hidden and without ordinals, in a walk that neither folds nor searches: what
    // most of a program's elements are (a folded statement's operands), numbered without the row count.
    // A whole numbering skips a group that holds these numbers already (see the group's m_hiddenNumbered).
    static void NumberHiddenLines(const CPrgElementGroup& group, std::uint16_t walk);
    // NumberHiddenLines for a child group of the element; a whole numbering asks the element, not the
    // group, whether its operands hold the numbers already.
    static void NumberHiddenChild(const CPrgElement& parent, const CPrgElementGroup& child, std::uint16_t walk);
    // How far the stored numbering is stale.
    enum class NumberingState { kCurrent, kStaleFromPlace, kStaleWhole };
    bool IsNoteOfChangesWanted() const { return m_numbering != NumberingState::kStaleWhole; }
    // Records that the numbering is stale from the place before the element at index of the group on,
    // keeping the earliest such place, and that the elements from index up to index + max(1, inserted)
    // changed (inserted counts elements just inserted there), keeping the latest such end.
    void NoteChangedPlace(const CPrgElementGroup& group, std::int64_t index, std::int64_t inserted);
    void NoteChangedEnd(const std::vector<std::int64_t>& place, std::int64_t inserted);
    // The element whose stored numbers the renumbering can start from, or null.
    const CPrgElement* FindRenumberStart() const;
    // Id map upkeep of the groups of this document.
    void RegisterElement(CPrgElement* element) { m_idMap.Set(element->GetId(), element); }
    // The same for count elements, ids[i] the id of elements[i].
    void RegisterElements(const std::uint64_t* ids, CPrgElement* const* elements, std::int64_t count) {
        m_idMap.SetRun(ids, elements, count);
    }
    void UnregisterElement(const CPrgElement* element);

    CPrgElementGroup m_topGroup;
    std::uint64_t m_idCounter = 0;
    CMMem m_attachedData;
    int m_kind;
    std::uint64_t m_options = 0;
    std::uint64_t m_clearing = 0;
    int m_loadDepth = 0;  // open CPrgDocLoadScope objects
    CPrgElementIdMap m_idMap;
    // The earliest changed place as a path from the top group: the index there, then for each level
    // below the child group (0 or 1) and the index in it. Indexes only, so nothing it holds can dangle;
    // changes after it in depth-first order leave its indexes valid, changes before it replace it.
    std::vector<std::int64_t> m_changedPlace;
    // The place just after the last changed elements, held the same way; inserts before it move it on,
    // removals before it leave it further on than needed.
    std::vector<std::int64_t> m_changedEnd;
    std::vector<std::int64_t> m_placeScratch;
    std::vector<PendingShift> m_shifts;
    std::uint16_t m_numberingWalk = 0;
    NumberingState m_numbering = NumberingState::kStaleWhole;
    std::int64_t m_totalRows = 0;
    std::int64_t m_ordinalCount = 0;
    std::uint64_t m_contentRevision = 1;
    std::uint32_t m_secondFlags = 0;
    CDocCompilingData* m_compilingData = nullptr;
};

// Marks a document as being read for the scope's life (scopes may nest): its numbering is taken as stale
// as a whole, and when the outermost scope ends its content revision and its top group's change stamp
// move once for everything the read did.
class CPrgDocLoadScope {
public:
    explicit CPrgDocLoadScope(CPrgDocData& document);
    ~CPrgDocLoadScope();
    CPrgDocLoadScope(const CPrgDocLoadScope&) = delete;
    CPrgDocLoadScope& operator=(const CPrgDocLoadScope&) = delete;

private:
    CPrgDocData& m_document;
};
