// Element marks and the stored form of an element's mark list.
#include "model/prg_element_mark.h"

#include "model/stored_text.h"
#include "port/wide_crt.h"

namespace {

// Three empty texts and two integers.
constexpr std::int64_t kMinStoredMarkBytes = 20;

// Null and empty texts both free the field, so the two are held alike and saved alike.
void CopyText(CWString& field, const WCHAR* text) {
    if (IsEmptyText(text))
        field.Free();
    else
        field.Assign(text);
}

}  // namespace

void CPrgElementMark::SetFields(std::int32_t kindFlags, const WCHAR* name, std::int32_t key,
                                const WCHAR* firstText, const WCHAR* secondText) {
    CopyText(m_name, name);
    CopyText(m_firstText, firstText);
    CopyText(m_secondText, secondText);
    m_key = key;
    m_kindFlags = kindFlags;
    // A mark filled a second time must not keep pointers that belonged to its earlier content.
    // AddPrgElementMark therefore sets the user data only after construction.
    m_userData[0] = m_userData[1] = nullptr;
}

bool CPrgElementMark::Save(CBaseOutputStream& stream) const {
    // The chain stops at the first failed write. The order of the fields is the stored format, so
    // a change here needs the same change in Load.
    return WriteStoredText(stream, m_name) && stream.WriteInt32(m_key) &&
           WriteStoredText(stream, m_firstText) && WriteStoredText(stream, m_secondText) &&
           stream.WriteInt32(m_kindFlags);
}

bool CPrgElementMark::Load(CBaseInputStream& stream) {
    // A failure part way leaves the fields already read in place; the array's Load discards such a
    // mark.
    return ReadStoredText(stream, m_name) && stream.ReadInt32(&m_key) &&
           ReadStoredText(stream, m_firstText) && ReadStoredText(stream, m_secondText) &&
           stream.ReadInt32(&m_kindFlags);
}

bool CPrgElementMarkArray::Save(CBaseOutputStream& stream) const {
    std::int32_t stored = 0;
    // The count goes ahead of the marks, hence two passes. Both must apply the same test, or a
    // reader would expect a different number of marks than follows.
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
    // The count comes from the stream: every mark takes at least its five empty fields.
    if (static_cast<std::int64_t>(count) * kMinStoredMarkBytes > stream.GetRemainingBytes()) {
        // With 100 bytes left a count of 5 passes, as 5 * 20 is 100, while 6 is refused before a
        // single mark is allocated.
        stream.SetErrorCode(kStreamShortRead);
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        auto* mark = new CPrgElementMark;
        // Appended before it is read, so that the array owns the mark and ReleaseAll also drops a
        // half-read one.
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
    // Set ahead of the key test, so that each return without a match leaves -1.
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
    // The pointer is fetched before its slot goes, and released last, so the list no longer holds
    // it if the release destroys the mark.
    CCommonRefBase* mark = GetAt(index);
    // Remove works in bytes: with 8-byte pointers, index 3 takes out bytes 24 to 31.
    CMMem::Remove(index * static_cast<std::int64_t>(sizeof(void*)), sizeof(void*));
    if (mark) mark->Release(0);
}

CPrgElementMark* FindOwnBreakpointMark(const CPrgElementMarkArray& marks, std::int64_t* index) {
    return FindPrgElementMark(marks, kBreakpointMarkOwner, kBreakpointMarkKey, index);
}
