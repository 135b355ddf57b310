// The attribute records of program elements: kept by value in the element's buffer, looked up by the
// hash of the name first and the name's text second; several records may share a name.
#include <new>

#include "base/ptr_array.h"
#include "model/prg_element.h"

CPrgAttribute* CPrgElement::GetAttributeAt(std::int64_t index) const {
    return reinterpret_cast<CPrgAttribute*>(m_attributes.GetBlock() + index * kAttributeSize);
}

CPrgAttribute* CPrgElement::InsertAttributeAt(std::int64_t index) {
    std::int64_t count = GetAttributeCount();
    if (index < 0 || index > count) index = count;
    m_attributes.Insert(index * kAttributeSize, nullptr, kAttributeSize);
    return new (m_attributes.GetBlock() + index * kAttributeSize) CPrgAttribute;
}

CPrgAttribute* CPrgElement::AppendAttributeRecord(const WCHAR* name) {
    CPrgAttribute* record = InsertAttributeAt(GetAttributeCount());
    record->SetName(name);
    return record;
}

CPrgAttribute* CPrgElement::AddAttribute(const WCHAR* name, const WCHAR* value) {
    CPrgAttribute* record = AppendAttributeRecord(name);
    record->SetValue(value);
    return record;
}

void CPrgElement::RemoveAttributes(std::int64_t first, std::int64_t count) {
    std::int64_t total = GetAttributeCount();
    if (first < 0 || first >= total || count <= 0) return;
    if (count > total - first) count = total - first;
    for (std::int64_t i = first; i < first + count; ++i) GetAttributeAt(i)->~CPrgAttribute();
    m_attributes.Remove(first * kAttributeSize, count * kAttributeSize);
}

bool CPrgElement::HasAttribute(const HASHED_TEXT& name) const {
    return FindAttribute(name.text, name.hash) != nullptr;
}

CPrgAttribute* CPrgElement::FindAttribute(const WCHAR* name, std::uint32_t hash, std::int64_t* outIndex) const {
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
    found.SetSize(0);
    for (std::int64_t i = 0, n = GetAttributeCount(); i < n; ++i)
        if (GetAttributeAt(i)->HasName(name, hash)) found.Append(GetAttributeAt(i));
    return found.GetCount();
}

const WCHAR* CPrgElement::FindAttributeText(const WCHAR* name, std::uint32_t hash) const {
    const CPrgAttribute* record = FindAttribute(name, hash);
    return record ? record->GetValue() : nullptr;
}
