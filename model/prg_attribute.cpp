// Attribute records of program elements.
#include "model/prg_attribute.h"

void CPrgAttribute::SetValue(const WCHAR* value) {
    if (IsEmptyText(value))
        m_value.Free();
    else
        m_value.Assign(value);
}

void CPrgAttribute::SetParsedValue(CCommonBaseWithDestroyer* parsed) {
    CCommonBaseWithDestroyer* old = m_parsedValue;
    m_parsedValue = parsed;
    if (old && old != parsed) old->Destroy();
}

void CPrgAttribute::TrimTexts() {
    m_name.Trim();
    m_value.Trim();
}

void CPrgAttribute::Clear() {
    SetParsedValue(nullptr);
    m_id = 0;
    m_flags = 0;
    m_name.Clear();
    m_value.Free();
}

void CPrgAttribute::CopyFrom(const CPrgAttribute& source) {
    m_id = source.m_id;
    m_flags = source.m_flags;
    m_name.SetText(source.GetName());
    SetValue(source.GetValue());
}
