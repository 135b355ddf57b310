// The attribute records of program elements: kept by value in the element's attribute list, looked up by
// the hash of the name first and the name's text second; several records may share a name.
#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "base/ptr_array.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_element.h"
#include "model/top_group_changes.h"
#include "port/wide_crt.h"

namespace {

// The 0-based line of a newline-separated list that equals the range, or -1.
int FindChoiceLine(const WCHAR* choices, const WCHAR* first, const WCHAR* last) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    int line = 0;
    for (const WCHAR* p = choices; p && *p; ++line) {
        const WCHAR* end = wcschr(p, u'\n');
        const WCHAR* lineEnd = end ? end : p + wcslen(p);
        if (static_cast<std::size_t>(lineEnd - p) == n && wcsncmp(p, first, n) == 0) return line;
        if (!end) break;
        p = end + 1;
    }
    return -1;
}

}  // namespace

CPrgAttribute* CPrgElement::GetAttributeAt(std::int64_t index) const {
    return m_extras ? m_extras->attributes.GetAt(index) : nullptr;
}

CPrgAttribute* CPrgElement::InsertAttributeAt(std::int64_t index) {
    std::int64_t count = GetAttributeCount();
    // A bad index appends instead of failing, unlike in InsertAttributes, which returns null for
    // it.
    if (index < 0 || index > count) index = count;
    NoteNumberingChange();
    NoteAttributeChange();
    return MakeExtras().attributes.Insert(index, 1);
}

CPrgAttribute* CPrgElement::AppendAttributeRecord(const WCHAR* name) {
    // A short name of one of this element's own records lies in that record, which the insertion moves.
    CWString kept;
    if (m_extras && m_extras->attributes.Holds(name)) {
        kept.Assign(name);
        name = kept.GetText();
    }
    CPrgAttribute* record = InsertAttributeAt(GetAttributeCount());
    record->SetName(name);
    // The insertion noted its change before the name was set, so the change is noted again now
    // that look-ups by name can find the record.
    NoteAttributeChange();
    return record;
}

// No look-up for an existing record is made: adding one name twice leaves two records, and
// FindAttribute returns the earlier one.
CPrgAttribute* CPrgElement::AddAttribute(const WCHAR* name, const WCHAR* value) {
    CPrgAttribute* record = AppendAttributeRecord(name);
    record->SetValue(value);
    return record;
}

void CPrgElement::RemoveAttributes(std::int64_t first, std::int64_t count) {
    std::int64_t total = GetAttributeCount();
    // Past this test at least one record exists, so m_extras is used below without a test.
    if (first < 0 || first >= total || count <= 0) return;
    // With 5 records, first 3 and count 10, only 2 are removed. Comparing with total - first
    // avoids the overflow that first + count could run into.
    if (count > total - first) count = total - first;
    NoteNumberingChange();
    NoteAttributeChange();
    m_extras->attributes.Remove(first, count);
}

bool CPrgElement::HasAttribute(const HASHED_TEXT& name) const {
    return FindAttribute(name.text, name.hash) != nullptr;
}

bool CPrgElement::HasAttribute(const WCHAR* name, std::int32_t id) const {
    const std::uint32_t hash = HashWideText(name);
    // The loop can't be replaced by FindAttribute: the first record of that name may have another
    // id while a later one matches both.
    for (std::int64_t i = 0, n = GetAttributeCount(); i < n; ++i) {
        const CPrgAttribute* record = GetAttributeAt(i);
        if (record->GetId() == id && record->HasName(name, hash)) return true;
    }
    return false;
}

CPrgAttribute* CPrgElement::FindAttribute(const WCHAR* name, std::uint32_t hash,
                                          std::int64_t* outIndex) const {
    // The first match in list order wins. A failed search sets the index to -1, so callers can
    // test the index alone.
    for (std::int64_t i = 0, n = GetAttributeCount(); i < n; ++i) {
        CPrgAttribute* record = GetAttributeAt(i);
        if (record->HasName(name, hash)) {
            if (outIndex) *outIndex = i;
            return record;
        }
    }
    if (outIndex) *outIndex = -1;
    return nullptr;
}

std::int64_t CPrgElement::FindAttributes(const WCHAR* name, std::uint32_t hash, CMPtrArray& found) const {
    // Earlier results are dropped first. The array then holds pointers into the attribute list,
    // which go stale once an insertion moves the records.
    found.SetSize(0);
    for (std::int64_t i = 0, n = GetAttributeCount(); i < n; ++i)
        if (GetAttributeAt(i)->HasName(name, hash)) found.Append(GetAttributeAt(i));
    return found.GetCount();
}

const WCHAR* CPrgElement::FindAttributeText(const WCHAR* name, std::uint32_t hash) const {
    const CPrgAttribute* record = FindAttribute(name, hash);
    return record ? record->GetValue() : nullptr;
}

bool CPrgElement::HasNonEmptyAttribute(const WCHAR* name, std::uint32_t hash) const {
    const CPrgAttribute* record = FindAttribute(name, hash);
    return record && !IsEmptyOrEmptyQuotes(record->GetValue());
}

bool CPrgElement::GetAttributeValueText(const WCHAR* name, std::uint32_t hash, CWString& out) const {
    // The result follows the index and not the text, so a record with an empty value still counts
    // as found.
    std::int64_t index = -1;
    GetAttributeText(name, hash, out, &index);
    return index >= 0;
}

bool CPrgElement::GetNumberAttribute(const WCHAR* name, std::uint32_t hash, const CPrgAttrDef* row,
                                     int* out) const {
    *out = 0;
    const CPrgAttribute* record = FindAttribute(name, hash);
    if (!record) return false;
    const WCHAR* first = record->GetValue();
    const WCHAR* last = first + wcslen(first);
    TrimRange(first, last);
    if (first == last) return false;
    std::int32_t value = 0;
    // An integer literal is taken as it stands, before the choices are tried, so the text "2"
    // gives 2 even if the row lists choices.
    if (ClassifyLiteralText(first, last - first, 0, &value, nullptr, nullptr) == kLiteralInt) {
        *out = value;
        return true;
    }
    // Other text counts only when the row is of the integer kind and names it as a choice. With
    // choices "None\nLeft\nRight", the value " Left " is trimmed and gives 1.
    if (!row || row->valueKind != kAttrValueInt) return false;
    int line = FindChoiceLine(row->choices, first, last);
    if (line < 0) return false;
    *out = line;
    return true;
}

bool CPrgElement::GetBoolAttribute(const WCHAR* name, bool* out) const {
    *out = false;
    const CPrgAttribute* record = FindAttribute(name, HashWideText(name));
    if (!record) return false;
    const WCHAR* first = record->GetValue();
    const WCHAR* last = first + wcslen(first);
    TrimRange(first, last);
    int value = 0;
    // A missing record and an unreadable value both return false with out left false; only the
    // return value tells them from a readable false.
    if (!ParseBoolText(first, last - first, &value)) return false;
    *out = value != 0;
    return true;
}
