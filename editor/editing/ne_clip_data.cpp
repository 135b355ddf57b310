// Writing and reading the editor's clip. The clip crosses processes through the clipboard, so the
// reader takes it as hostile: every count is bounded by the bytes that remain, kinds and parents are
// checked, and parent chains stop at the model's nesting limit.
#include "editor/editing/ne_clip_data.h"

#include <algorithm>
#include <vector>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/editing/ne_selection_content.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/forms/prg_record_codec.h"
#include "model/hash_map.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// The smallest element record: kind, id and parent id.
constexpr std::int64_t kMinClipRecordBytes = 20;
// The smallest stored attribute record: the name's hash and the two lengths.
constexpr std::int64_t kMinClipAttributeBytes = 12;

// Four 32-bit values, which ReadClipData must read back in this same order.
bool WriteHeader(CBaseOutputStream& stream, bool partialFirst, std::int64_t count) {
    return stream.WriteInt32(kClipVersion) && stream.WriteInt32(kClipLanguage) &&
           stream.WriteInt32(partialFirst ? 1 : 0) && stream.WriteInt32(std::int32_t(count));
}

// The records of the elements in order; a parent's id goes with an element only when the parent is an
// earlier record. Statements are written without their blocks: the block's lines are records of their own.
bool WriteRecords(const std::vector<CPrgElement*>& elements, CMMem& records) {
    records.SetStep(4096);
    CMemoryOutputStream stream(records);
    stream.SetFlags(kStreamFlagWithoutMarks);
    // Ids of the records written so far. A line copied together with its statement carries the
    // statement's id; copied alone, it gets parent id 0 and becomes a top-level element when read.
    CMHashSet written;
    for (CPrgElement* e : elements) {
        const CPrgElement* parent = e->GetParent();
        const std::int64_t parentId = parent && written.Contains(parent->GetId()) ? std::int64_t(parent->GetId()) : 0;
        // Kind, id and parent id take 4, 8 and 8 bytes, the 20 that kMinClipRecordBytes counts on.
        // Changing these fields means changing that constant and ReadClipElements too.
        if (!stream.WriteInt32(e->GetKind()) || !stream.WriteInt64(std::int64_t(e->GetId())) ||
            !stream.WriteInt64(parentId) || !PrgRecordCodec::SaveRecord(*e, stream, 0, false))
            return false;
        written.Add(e->GetId());
        // Records grow by half their size, so that writing stays linear.
        if (records.GetStep() < records.GetSize() / 2) records.SetStep(records.GetSize() / 2);
    }
    // Callers take the size and data of records straight after this, so pending output has to
    // reach the memory first.
    return stream.Flush();
}

bool WriteText(CBaseOutputStream& stream, const std::u16string& text) {
    // The terminating zero is counted and written, since ReadContent insists on it: "ab" is stored
    // as 6 bytes.
    const std::int64_t bytes = (std::int64_t(text.size()) + 1) * std::int64_t(sizeof(WCHAR));
    return stream.WriteInt32(kClipContentText) && stream.WriteInt32(std::int32_t(bytes)) &&
           stream.Write(text.c_str(), bytes);
}

// The content after the records: attribute records, a cell's piece (also handed back as text), or none.
bool WriteContent(CNEPrgViewerWnd& view, const ViewSelection& selection, const NEPartialSelection& part,
                  CBaseOutputStream& stream, CWString& text) {
    // For this kind of part, start and end are a half-open range of attribute indexes, so the
    // stored count is end minus start.
    if (part.element && part.partKind == 1) {
        if (!stream.WriteInt32(kClipContentAttributes) || !stream.WriteInt32(std::int32_t(part.end - part.start)))
            return false;
        for (std::int64_t i = part.start; i < part.end; ++i)
            if (!part.element->GetAttributeAt(i)->SaveToStream(stream)) return false;
        return true;
    }
    NEPartialText piece;
    // A part that can't be resolved or is empty falls through to the none marker, so that the
    // reader still finds a content kind.
    if (part.element && ResolvePartialText(view.GetDocData(), selection, part, piece) && piece.from < piece.to) {
        const std::u16string cut = piece.text.substr(std::size_t(piece.from), std::size_t(piece.to - piece.from));
        text.Assign(cut.c_str());
        return WriteText(stream, cut);
    }
    return stream.WriteInt32(kClipContentNone);
}

// The level of a parent chain entry: the records read so far by id, with the level each stands at.
struct ReadEntry {
    CPrgElement* element;
    // Top-level records stand at level 1, and each block adds one.
    int level;
};

bool ReadContent(CBaseInputStream& stream, NEClipContent& out) {
    if (!stream.ReadInt32(&out.contentKind)) return false;
    switch (out.contentKind) {
        case kClipContentNone: return true;
        case kClipContentAttributes: {
            std::int32_t count = 0;
            if (!stream.ReadInt32(&count) || count < 0) return false;
            CPrgElement& holder = out.AttributeHolder();
            if (!PrgRecordCodec::MakeAttributeRecords(holder, count, kMinClipAttributeBytes, stream)) return false;
            for (std::int32_t i = 0; i < count; ++i)
                if (!holder.GetAttributeAt(i)->LoadFromStream(stream)) return false;
            return true;
        }
        case kClipContentText: {
            std::int32_t bytes = 0;
            // The length is checked in full before the buffer is allocated: at least one
            // character, a whole number of characters, and no more than the stream still holds.
            if (!stream.ReadInt32(&bytes) || bytes < std::int32_t(sizeof(WCHAR)) || bytes % sizeof(WCHAR) != 0 ||
                bytes > stream.GetRemainingBytes())
                return false;
            std::vector<WCHAR> text(std::size_t(bytes) / sizeof(WCHAR));
            // Assign reads up to a zero, so the last character must be one or it would run past
            // the buffer.
            if (stream.Read(text.data(), bytes) != bytes || text.back() != 0) return false;
            out.text.Assign(text.data());
            return true;
        }
        default: return false;
    }
}

}  // namespace

// m_source starts as another name for m_elements, which works because m_elements is declared first
// and so initialised first.
NEClipContent::NEClipContent()
    : m_elements(new CPrgElementGroup(nullptr, nullptr)),
      m_source(m_elements),
      m_holderGroup(new CPrgElementGroup(nullptr, nullptr)) {
    // The holder lives in a group of its own, so it never appears among the elements to be placed.
    m_holder = m_holderGroup->InsertNewElementWithId(kPrgKindVariable, 0, 0);
}

NEClipContent::~NEClipContent() {
    // m_source is not released: it is either m_elements or a group lent through TakeElementsOf,
    // which its owner must keep alive while this content uses it.
    m_elements->Release();
    m_holderGroup->Release();
}

bool WriteClipData(CNEPrgViewerWnd& view, const ViewSelection& selection, CBaseOutputStream& stream, CWString& text,
                   std::int64_t* elementBytes, std::int64_t* elementCount) {
    if (selection.IsEmpty()) return false;
    NESelectionContent content;
    view.CollectSelection(selection, content, true, false);
    // The records are built apart from the target stream, so their size is known and a failure
    // here leaves that stream untouched.
    CMMem records;
    if (!WriteRecords(content.elements, records)) return false;
    const NEPartialSelection& part = content.partial;
    // True when the piece comes from a row above the first element's data rows. PlaceInMethod then
    // puts the elements after the anchor instead of before it.
    const bool partialFirst = part.element && !content.elements.empty() &&
                              part.row < GetFirstDataRow(*content.elements.front());
    // Counts the record bytes alone, without header or content, and is set even if a later write
    // fails.
    if (elementBytes) *elementBytes = records.GetSize();
    if (elementCount) *elementCount = std::int64_t(content.elements.size());
    if (!WriteHeader(stream, partialFirst, std::int64_t(content.elements.size())) || !stream.Write(records.GetData(), records.GetSize()))
        return false;
    // WriteContent assigns text only for a cell's piece, so the caller has to clear it beforehand,
    // as BuildClipData does.
    return WriteContent(view, selection, part, stream, text) && stream.GetErrorCode() == kStreamOk;
}

bool BuildClipData(CNEPrgViewerWnd& view, const ViewSelection& selection, CMMem& bytes, CWString& text) {
    bytes.SetSize(0);
    text.Free();
    CMemoryOutputStream stream(bytes);
    std::int64_t count = 0;
    if (!WriteClipData(view, selection, stream, text, nullptr, &count) || !stream.Flush()) return false;
    // With no cell piece, the clip just written is read back, which gives a free-standing group of
    // exactly the copied elements for the text writer. A clip of attribute records alone has count
    // 0 and keeps an empty text. A failed read also leaves the text empty, but the clip still
    // counts as built.
    if (text.IsEmpty() && count > 0) {
        NEClipContent content;
        if (ReadClipData(bytes.GetData(), bytes.GetSize(), content))
            WriteElementsAsProgramText(content.Elements(), view.GetSetting(), text);
    }
    return true;
}

bool WriteGroupAsClipData(CPrgElementGroup& group, CMMem& bytes) {
    std::vector<CPrgElement*> elements;
    elements.reserve(std::size_t(group.GetCount()));
    for (std::int64_t i = 0; i < group.GetCount(); ++i) elements.push_back(group.GetAt(i));
    CMMem records;
    // The elements are siblings, so none finds its parent among the written records and all get
    // parent id 0.
    if (!WriteRecords(elements, records)) return false;
    bytes.SetSize(0);
    bytes.SetStep(16 * 1024);
    CMemoryOutputStream stream(bytes);
    return WriteHeader(stream, false, group.GetCount()) && stream.Write(records.GetData(), records.GetSize()) &&
           stream.WriteInt32(kClipContentNone) && stream.Flush();
}

// Rebuilds the tree from a flat list by remembering each record's source id. Given id 7 with
// parent 0 and then id 9 with parent 7, the first goes into target at level 1 and the second into
// the block of 7 at level 2.
bool ReadClipElements(CBaseInputStream& stream, std::int64_t count, CPrgElementGroup& target) {
    // Must come before the reserve below, which allocates by this count.
    if (count < 0 || !PrgRecordCodec::CheckCount(stream, count, kMinClipRecordBytes)) return false;
    CMNumHashMap<std::int64_t> byId;  // source id -> index in entries
    std::vector<ReadEntry> entries;
    entries.reserve(std::size_t(count));
    for (std::int64_t i = 0; i < count; ++i) {
        std::int32_t kind = 0;
        std::int64_t id = 0, parentId = 0;
        if (!stream.ReadInt32(&kind) || !stream.ReadInt64(&id) || !stream.ReadInt64(&parentId)) return false;
        // The kind picks the element to create, so values outside the model's range stop here.
        if (kind < kPrgKindTextLine || kind >= kPrgKindCount) return false;
        CPrgElementGroup* group = &target;
        int level = 1;
        if (parentId != 0) {
            const auto* node = byId.FindNode(std::uint64_t(parentId));
            // Since a record is entered in byId only after it has loaded, it can name neither
            // itself nor a later record as parent, and no cycle can arise.
            if (!node) return false;
            const ReadEntry& parent = entries[std::size_t(node->value)];
            // Only a statement's block takes lines of its own record.
            if (parent.element->GetKind() != kPrgKindStatement) return false;
            level = parent.level + 1;
            if (level > kMaxNestingDepth) return false;
            group = parent.element->GetChildGroup(1);
        }
        // Inserting at the group's end keeps the siblings in the order of their records.
        CPrgElement* e = group->InsertNewElementWithId(kind, group->GetCount(), std::uint64_t(id));
        PrgRecordContext context{0, nullptr, nullptr, level};
        if (!PrgRecordCodec::LoadWithChildren(*e, stream, context)) return false;
        const std::int64_t index = std::int64_t(entries.size());
        entries.push_back(ReadEntry{e, level});
        byId.SetAt(std::uint64_t(id), &index);
    }
    return true;
}

bool ReadClipData(const void* bytes, std::int64_t length, NEClipContent& out) {
    if (!bytes || length <= 0) return false;
    CMemoryInputStream stream(bytes, length);
    std::int32_t version = 0, language = 0, partialFirst = 0, count = 0;
    if (!stream.ReadInt32(&version) || !stream.ReadInt32(&language) || !stream.ReadInt32(&partialFirst) ||
        !stream.ReadInt32(&count))
        return false;
    // Versions up to and including kClipVersion pass and higher ones are refused, while the
    // language must match exactly.
    if (version > kClipVersion || language != kClipLanguage || count < 0) return false;
    // Set before the records are read, so after a false result out may be partly filled and should
    // be discarded.
    out.partialFirst = partialFirst != 0;
    // Elements the program's placement rules refuse (a class in a block) are refused with the clip.
    return ReadClipElements(stream, count, out.Elements()) && out.Elements().CheckElements(true, nullptr) &&
           ReadContent(stream, out);
}

// Replaces whatever out held. Two of the user's save settings become option bits, so copied text
// follows the same choices as a saved text document.
void WriteElementsAsProgramText(CPrgElementGroup& group, const CNEDocSetting& setting, CWString& out) {
    std::uint64_t options = 0;
    if (setting.text_prg_save_en_keyword) options |= PRG_DOC_OPTION_ENGLISH_WORDS;
    if (setting.text_prg_save_ignore_edit_info) options |= PRG_DOC_OPTION_NO_COLLAPSE_STATE;
    std::int64_t lineCounter = 1;
    out.Free();
    group.WriteSourceText(out, lineCounter, nullptr, false, options);
}
