// Embedded target code: text lines inside "@begin" ... "@end" regions, and the sub-properties of the
// embedded-method record.
#include "model/embedded_mark.h"

#include "model/name_text.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "port/wide_crt.h"

namespace {

struct FlagKey {
    const WCHAR* key;
    std::uint32_t bit;
};

constexpr FlagKey kFlagKeys[] = {
    {u"has_body", EMBED_MARK_HAS_BODY},
    {u"has_loop_body", EMBED_MARK_HAS_LOOP_BODY},
    {u"lineal_parent", EMBED_MARK_LINEAL_PARENT},
    {u"req_obj_param_pointer", EMBED_MARK_REQ_OBJ_PARAM_POINTER},
    {u"req_str_param_text_pointer", EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER},
    {u"no_end_sem", EMBED_MARK_NO_END_SEM},
    {u"req_str_param_text_pointer_u8", EMBED_MARK_REQ_STR_PARAM_TEXT_POINTER_U8},
    {u"req_cpp_bool", EMBED_MARK_REQ_CPP_BOOL},
};

}  // namespace

bool CPrgElement::IsEmbeddedCodeLine() const {
    if (m_kind != kPrgKindTextLine) return false;
    if (IsLoneAtSignLine() || m_blockMark != kPrgBlockMarkNone) return true;
    if (!m_group) return false;
    for (std::int64_t i = m_group->IndexOf(this) - 1; i >= 0; --i) {
        const int mark = m_group->GetAt(i)->GetBlockMark();
        if (mark != kPrgBlockMarkNone) return mark == kPrgBlockMarkBegin;
    }
    return false;
}

void CPrgEmbeddedMark::Reset() {
    flags = 0;
    name.Free();
    prevNames.RemoveAll();
    nextNames.RemoveAll();
    parentNames.RemoveAll();
    childNames.RemoveAll();
    bodyHeader.Free();
    bodyTail.Free();
}

std::uint32_t CPrgEmbeddedMark::FlagOfKey(const WCHAR* key) {
    for (const FlagKey& entry : kFlagKeys)
        if (key && wcscmp(key, entry.key) == 0) return entry.bit;
    return 0;
}

bool CPrgEmbeddedMark::SetNameSubProperty(const WCHAR* value, CWString& error) {
    if (!IsAsciiIdentifierText(value)) {
        error.Format(u"无效的嵌入式方法标记名称\"%s\",必须为有效的英文名称.", value ? value : kEmptyText);
        return false;
    }
    name.Assign(value);
    return true;
}

bool CPrgEmbeddedMark::SetListSubProperty(const WCHAR* key, const WCHAR* value, CWString& error) {
    CMTextArray* list = nullptr;
    if (key && wcscmp(key, u"prev") == 0) list = &prevNames;
    if (key && wcscmp(key, u"next") == 0) list = &nextNames;
    if (key && wcscmp(key, u"parent") == 0) list = &parentNames;
    if (key && wcscmp(key, u"child") == 0) list = &childNames;
    if (!list) return false;
    SplitText(value, *list, u",", true, true);
    for (std::int64_t i = 0, n = list->GetCount(); i < n; ++i) {
        const WCHAR* item = list->GetAt(i);
        if (wcscmp(item, u"@none") != 0 && !IsAsciiIdentifierText(item)) {
            error.Format(u"\"%s\"子属性的属性值\"%s\"无效", key, item);
            return false;
        }
    }
    return true;
}
