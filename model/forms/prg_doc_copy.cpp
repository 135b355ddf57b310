// Copies of a document made element by element in memory: the same tree a copy through the plain
// binary form gives, without writing, enciphering and reading every record back.
#include "model/forms/prg_doc_copy.h"

#include "model/forms/prg_record_codec.h"
#include "model/nesting_limit.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

// The marks a stored record keeps: all but the temporary ones, without their creators' data.
void CopyStoredMarks(const CPrgElement& source, CPrgElement& copy) {
    const CPrgElementMarkArray& marks = source.GetMarks();
    for (std::int64_t i = 0, n = marks.GetCount(); i < n; ++i) {
        const CPrgElementMark* mark = marks.GetMarkAt(i);
        if (!mark->IsTemporary())
            AddPrgElementMark(copy.GetMarks(), mark->GetKindFlags(), mark->GetName(), mark->GetKey(),
                              mark->GetFirstText(), mark->GetSecondText(), nullptr, nullptr);
    }
}

}  // namespace

void PrgRecordCodec::CopyElements(const CPrgElementGroup& source, CPrgElementGroup& target) {
    const std::int64_t count = source.GetCount();
    if (count == 0) return;
    CMPtrArray made;
    made.SetStep(count * CMPtrArray::kItemSize);  // one block for the list
    for (std::int64_t i = 0; i < count; ++i) {
        const CPrgElement& from = *source.GetAt(i);
        CPrgElement* e = MakeElement(from.m_kind, from.m_id, &target);
        made.Append(e);
        e->m_editFlags = from.m_editFlags;
        e->SetEditInfoWords(from.GetEditInfo());
        if (const int mark = from.GetBlockMark()) e->MakeExtras().blockMark = static_cast<std::int16_t>(mark);
        e->m_methodType = from.m_methodType;
        e->m_modifiers = from.m_modifiers;
        e->CopyStoredType(from);
        e->m_textFormLine = from.m_textFormLine;
        e->m_name.CopyFrom(from.m_name);
        e->SetExtrasText(&CPrgElementExtras::value, from.GetValueText());
        e->SetExtrasText(&CPrgElementExtras::lineText, from.GetLineText());
        if (const std::int64_t attributes = from.GetAttributeCount()) {
            e->InsertAttributes(0, attributes);
            for (std::int64_t a = 0; a < attributes; ++a)
                e->GetAttributeAt(a)->CopyFrom(*from.GetAttributeAt(a));
        }
        CopyStoredMarks(from, *e);
        for (int which = 0; which < 2; ++which)
            if (from.HasChildrenInGroup(which)) CopyElements(*from.m_children[which], *e->GetChildGroup(which));
    }
    AdoptElements(target, target.GetCount(), made);
}

void PrgRecordCodec::CopyDocumentTree(const CPrgDocData& source, CPrgDocData& copy) {
    copy.Clear();
    copy.m_kind = source.m_kind;
    copy.m_options = source.m_options;
    copy.m_flags = source.m_flags;
    copy.m_secondFlags = source.m_secondFlags;
    copy.m_topGroup.m_flags = source.m_topGroup.m_flags;
    // Adopting the copies raises the counter to the largest id among them, as a read does.
    copy.m_idCounter = source.m_idCounter;
    CopyElements(source.m_topGroup, copy.m_topGroup);
}

CPrgDocData* CopyDocumentUnfolded(const CPrgDocData& source) {
    auto* copy = new CPrgDocData(source.GetKind());
    PrgRecordCodec::CopyDocumentTree(source, *copy);
    copy->ExpandOrCollapseAll(true);
    return copy;
}

// The copy a write and read of the plain binary form would give, made without the form: the reader's
// refusals (a tree deeper than the readers take back, a tree its check refuses) stay refusals, and the
// copy is numbered as a read numbers it.
bool CPrgDocData::Clone(CPrgDocData** out) {
    *out = nullptr;
    if (ExceedsNestingLimit(&m_topGroup) || !CheckTree(false, nullptr)) return false;
    auto* copy = new CPrgDocData(m_kind);
    PrgRecordCodec::CopyDocumentTree(*this, *copy);
    copy->RenumberLines();
    copy->m_attachedData.Append(m_attachedData.GetData(), m_attachedData.GetSize());
    *out = copy;
    return true;
}
