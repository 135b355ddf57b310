// Element marks and the stored form of an element's mark list.
#include "model/prg_element_mark.h"

#include "port/wide_crt.h"

namespace {

void CopyText(CWString& field, const WCHAR* text) {
    if (IsEmptyText(text))
        field.Free();
    else
        field.Assign(text);
}

bool WriteMarkText(CBaseOutputStream& stream, const CWString& text) {
    std::int64_t length = text.GetLength();
    if (length == 0) return stream.WriteInt32(0);
    return stream.WriteInt32(static_cast<std::int32_t>((length + 1) * 2)) &&
           stream.Write(text.GetText(), (length + 1) * 2);
}

// The stored bytes must be whole UTF-16 units ending with the terminator.
bool ReadMarkText(CBaseInputStream& stream, CWString& text) {
    if (!text.ReadFrom(stream)) return false;
    std::int64_t size = text.GetSize();
    if (size == 0) return true;
    if (size % 2 == 0 && text.GetText()[size / 2 - 1] == 0) return true;
    text.Free();
    stream.SetErrorCode(kStreamMalformed);
    return false;
}

}  // namespace

void CPrgElementMark::SetFields(std::int32_t kindFlags, const WCHAR* name, std::int32_t key,
                                const WCHAR* firstText, const WCHAR* secondText) {
    CopyText(m_name, name);
    CopyText(m_firstText, firstText);
    CopyText(m_secondText, secondText);
    m_key = key;
    m_kindFlags = kindFlags;
    m_userData[0] = m_userData[1] = nullptr;
}

bool CPrgElementMark::Save(CBaseOutputStream& stream) const {
    return WriteMarkText(stream, m_name) && stream.WriteInt32(m_key) && WriteMarkText(stream, m_firstText) &&
           WriteMarkText(stream, m_secondText) && stream.WriteInt32(m_kindFlags);
}

bool CPrgElementMark::Load(CBaseInputStream& stream) {
    return ReadMarkText(stream, m_name) && stream.ReadInt32(&m_key) && ReadMarkText(stream, m_firstText) &&
           ReadMarkText(stream, m_secondText) && stream.ReadInt32(&m_kindFlags);
}

bool CPrgElementMarkArray::Save(CBaseOutputStream& stream) const {
    std::int32_t stored = 0;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (!GetMarkAt(i)->IsTemporary()) ++stored;
    if (!stream.WriteInt32(stored)) return false;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (!GetMarkAt(i)->IsTemporary() && !GetMarkAt(i)->Save(stream)) return false;
    return stream.GetErrorCode() == kStreamOk;
}

bool CPrgElementMarkArray::Load(CBaseInputStream& stream) {
    ReleaseAll();
    std::int32_t count = 0;
    if (!stream.ReadInt32(&count) || count < 0) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        auto* mark = new CPrgElementMark;
        Append(mark);
        if (!mark->Load(stream)) {
            ReleaseAll();
            return false;
        }
    }
    return true;
}

std::int64_t AddPrgElementMark(CPrgElementMarkArray& marks, std::int32_t kindFlags, const WCHAR* name,
                               std::int32_t key, const WCHAR* firstText, const WCHAR* secondText,
                               void* firstUserData, void* secondUserData) {
    auto* mark = new CPrgElementMark(kindFlags, name, key, firstText, secondText);
    mark->SetUserData(0, firstUserData);
    mark->SetUserData(1, secondUserData);
    marks.Append(mark);
    return marks.GetCount() - 1;
}

CPrgElementMark* FindPrgElementMark(const CPrgElementMarkArray& marks, const WCHAR* name, std::int32_t key,
                                    std::int64_t* index) {
    if (index) *index = -1;
    if (key == 0) return nullptr;
    const WCHAR* wanted = name ? name : kEmptyText;
    for (std::int64_t i = 0; i < marks.GetCount(); ++i) {
        CPrgElementMark* mark = marks.GetMarkAt(i);
        if (mark && mark->GetKey() == key && wcscmp(mark->GetName(), wanted) == 0) {
            if (index) *index = i;
            return mark;
        }
    }
    return nullptr;
}

void CPrgElementMarkArray::RemoveMarkAt(std::int64_t index) {
    CCommonRefBase* mark = GetAt(index);
    CMMem::Remove(index * static_cast<std::int64_t>(sizeof(void*)), sizeof(void*));
    if (mark) mark->Release(0);
}
