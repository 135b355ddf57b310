// Element tests the editor asks while drawing and editing.
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "model/prg_element.h"

bool CPrgElement::IsBuiltinStatement(int index) const {
    if (m_kind != kPrgKindStatement || index < 0 || index >= kLangTableSize) return false;
    const KEYWORD_INFO& entry = KeywordInfoTable[index];
    if (m_methodType != kPrgStatementRawText) return HasName(entry.name, entry.hash);
    const WCHAR* text = GetValueText();
    while (*text && *text <= u' ') ++text;
    for (std::int64_t i = 0; i < entry.length; ++i)
        if (text[i] != entry.name[i]) return false;
    return !IsIdentifierChar(text[entry.length]);
}

bool CPrgElement::IsGlobalClass() const {
    static constexpr HASHED_TEXT kGlobalClass = MakeHashedText(u"@全局类");
    return m_kind == kPrgKindClass && HasAttribute(kGlobalClass);
}
