// CPrgStructNotes: what the program-structure viewer keeps of its documents' outlines, so that each
// outline is released as soon as it is read: one note per outline item (its name, kind, icon, comment,
// category, element id and flags), a document's notes side by side in walk order (an item, then its
// children's notes, each followed by its own children's), in a few large blocks the store owns. The
// document key is kept once per document, in a table of the documents' first notes, where a note finds
// its document's. Keeping every outline alive at once would put each on fresh memory, and fresh memory
// costs a page fault per page; the notes take a fraction of it and no allocation each, their fields
// packed narrow: the element id shares a word with the category's number in the store's table of texts,
// and the rare note whose id or category number does not fit keeps both in the store's table of wide
// notes instead. Names and comments point into the documents' program models, as the outline items' do,
// and stay valid while the documents are unchanged (the viewer is modal); the category texts are the
// store's own, one copy of each distinct text.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/wstring.h"
#include "port/win_types.h"

class CQDocStructItem;

// A note's element id and category are read through its store (CPrgStructNotes::ElementIdOf, CategoryOf).
// Aligned to its size, so that no note straddles two cache lines: the walks over many documents read a
// note or two of each, far from the last, and a straddling note cost a second miss.
struct alignas(32) CPrgStructNote {
    const WCHAR* name;
    const WCHAR* comment;
    // The element id in the low 48 bits and the category's number in the store's texts above them (0
    // for none); with kWideText there, the low bits number the note's entry in the store's wide notes.
    std::uint64_t idAndText;
    std::uint32_t span;  // the notes of the item and all its descendants
    std::int16_t kindIndex;
    std::int8_t iconIndex;  // -1 to 22
    std::uint8_t flags;     // CQDocStructItem's flags, all of which lie in the low byte

    bool IsPublic() const;
    bool HasChildren() const { return span > 1; }
    // The notes of the item's descendants follow it: its first child, if any, is the next note, and
    // every child's next sibling follows the child's own descendants.
    const CPrgStructNote* FirstChild() const { return this + 1; }
    const CPrgStructNote* NextSibling() const { return this + span; }
    const CPrgStructNote* SubtreeEnd() const { return this + span; }
    template <typename Visit>
    void ForEachChild(Visit visit) const {
        for (const CPrgStructNote* child = FirstChild(); child != SubtreeEnd(); child = child->NextSibling())
            visit(*child);
    }
    std::int64_t GetChildCount() const;
};
static_assert(sizeof(CPrgStructNote) == 32, "a note is kept per outline item of a project");
static_assert(alignof(CPrgStructNote) == sizeof(CPrgStructNote), "a note lies within one cache line");

class CPrgStructNotes {
public:
    // Notes the items of the outline below root (root included) of the document with the key; returns
    // the root's note. The notes of one call lie side by side and keep their places until Clear.
    const CPrgStructNote* Add(const CQDocStructItem* root, std::int64_t docKey);
    // Room in the table of documents for as many more, for a caller that knows how many it will add.
    void ReserveDocuments(std::size_t documents) { m_documents.reserve(m_documents.size() + documents); }
    // Forgets every note and category text.
    void Clear();
    // The notes made so far, over all blocks.
    std::size_t GetCount() const { return m_count; }
    // The document key the note was added with; 0 for a pointer that is no note of the store.
    std::int64_t DocKeyOf(const CPrgStructNote* note) const;
    // The element id of a note of the store.
    std::int64_t ElementIdOf(const CPrgStructNote& note) const {
        const std::uint64_t low = note.idAndText & kIdMask;
        return TextNumberOf(note) != kWideText ? std::int64_t(low) : m_wide[std::size_t(low)].elementId;
    }
    // The category of a note of the store: the store's copy of its text, the empty text for none.
    const WCHAR* CategoryOf(const CPrgStructNote& note) const {
        const std::uint32_t number = TextNumberOf(note);
        return number != kWideText ? m_textsByNumber[number]
                                   : m_wide[std::size_t(note.idAndText & kIdMask)].category;
    }
    // The notes kept wide, as their id or category number did not fit into the word they share.
    std::size_t GetWideCount() const { return m_wide.size(); }

private:
    static constexpr int kIdBits = 48;
    static constexpr std::uint64_t kIdMask = (std::uint64_t(1) << kIdBits) - 1;
    static constexpr std::uint32_t kWideText = 0xFFFF;  // the note's id and category are in m_wide
    static std::uint32_t TextNumberOf(const CPrgStructNote& note) { return std::uint32_t(note.idAndText >> kIdBits); }
    // A note's id and category, for a note whose id or category number does not fit beside the other.
    struct Wide {
        std::int64_t elementId;
        const WCHAR* category;
    };
    // A block of notes, and the first entry of the table of documents whose notes lie in it.
    struct Block {
        std::unique_ptr<CPrgStructNote[]> notes;
        std::size_t capacity;
        std::size_t firstDocument;
    };
    // The first note of a document's notes, and its key.
    struct Document {
        const CPrgStructNote* first;
        std::int64_t key;
    };
    // A new last block with room for at least count notes; returns its first note.
    CPrgStructNote* NewBlock(std::size_t count);
    // The note of the item alone, its span 1.
    [[gnu::always_inline]] inline void Fill(CPrgStructNote& note, const CQDocStructItem* item);
    // Writes the note of item at place and those of its descendants after it; returns the place past
    // them, or null when they do not all fit before end.
    CPrgStructNote* Write(const CQDocStructItem* item, CPrgStructNote* place, const CPrgStructNote* end);
    // Keeps a note's id and category wide; returns the word that numbers them there. Out of line, as
    // few notes need it and the filling of the others stays small.
    [[gnu::noinline]] std::uint64_t KeepWide(std::int64_t elementId, std::uint32_t textNumber);
    // The number of the store's copy of a category that is not empty.
    std::uint32_t KeepCategory(const WCHAR* category);

    std::vector<Block> m_blocks;
    std::size_t m_used = 0;  // notes used of the last block
    std::size_t m_count = 0;
    // The documents in the order they were added: block after block, and in a block by address.
    std::vector<Document> m_documents;
    // The distinct category texts, each kept once and numbered from 1 in the order they came (0: the
    // empty text); the number last handed out, compared first, as neighbouring items mostly share
    // their categories.
    std::deque<std::u16string> m_texts;
    std::vector<const WCHAR*> m_textsByNumber{kEmptyText};
    std::unordered_map<std::u16string_view, std::uint32_t> m_textNumbers;
    std::uint32_t m_lastNumber = 0;
    std::vector<Wide> m_wide;
};

// Reads a note's category for the code that fills a catalogue tree (see outline_item_access.h).
class CPrgStructNoteCategory {
public:
    explicit CPrgStructNoteCategory(const CPrgStructNotes& notes) : m_notes(&notes) {}
    const WCHAR* operator()(const CPrgStructNote& note) const { return m_notes->CategoryOf(note); }

private:
    const CPrgStructNotes* m_notes;
};

// What the catalogue trees read of an item (see outline_item_access.h), for notes.
inline const WCHAR* OutlineName(const CPrgStructNote& note) { return note.name; }
inline std::int32_t OutlineKind(const CPrgStructNote& note) { return note.kindIndex; }
inline std::int32_t OutlineIcon(const CPrgStructNote& note) { return note.iconIndex; }
inline bool OutlineIsPublic(const CPrgStructNote& note) { return note.IsPublic(); }
inline std::int64_t OutlineChildCount(const CPrgStructNote& note) { return note.GetChildCount(); }
template <typename Visit>
void ForEachOutlineChild(const CPrgStructNote& note, Visit visit) {
    note.ForEachChild(visit);
}
