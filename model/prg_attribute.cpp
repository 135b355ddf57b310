// Attribute records of program elements.
#include "model/prg_attribute.h"

#include <atomic>

#include "model/compact_text.h"
#include "model/literal_text.h"
#include "model/top_group_changes.h"

namespace {
// One counter shared by all records, whatever their element. Relaxed order keeps the count exact
// but orders no other memory access.
std::atomic<std::uint64_t> g_attributeChanges{0};
}  // namespace

std::uint64_t CountAttributeChanges() { return g_attributeChanges.load(std::memory_order_relaxed); }
void NoteAttributeChange() { g_attributeChanges.fetch_add(1, std::memory_order_relaxed); }


void CPrgAttribute::SetValue(const WCHAR* value) {
    m_value.Set(value);
    NoteAttributeChange();
}

void CPrgAttribute::SetValueQuoted(const WCHAR* text) {
    CWString quoted;
    QuoteTextLiteral(text, quoted);
    m_value.Set(quoted.GetText());
    NoteAttributeChange();
}

void CPrgAttribute::SetParsedValue(CCommonBaseWithDestroyer* parsed) {
    CCommonBaseWithDestroyer* old = m_parsedValue;
    // The new form is in place before the old one is destroyed, and passing the form already held
    // destroys nothing.
    m_parsedValue = parsed;
    if (old && old != parsed) old->Destroy();
}

void CPrgAttribute::TrimTexts() {
    m_name.Trim();
    m_value.Trim();
    NoteAttributeChange();
}

void CPrgAttribute::Clear() {
    SetParsedValue(nullptr);
    m_id = 0;
    m_flags = 0;
    m_name.Clear();
    m_value.Free();
    NoteAttributeChange();
}

void CPrgAttribute::CopyFrom(const CPrgAttribute& source) {
    m_id = source.m_id;
    m_flags = source.m_flags;
    m_name.CopyFrom(source.m_name);
    // Going through SetValue counts the whole copy as one change, after id, flags and name are in
    // place.
    SetValue(source.GetValue());
}
