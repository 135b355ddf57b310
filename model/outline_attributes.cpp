// The records an outline item reads, in one walk, and the readers of their values.
#include "model/outline_attributes.h"

#include "base/attr_words.h"
#include "base/hashed_text.h"
#include "base/text_property_table.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

// Keeps the record in slot when it is the first of the name.
void KeepFirst(const CPrgAttribute& record, const HASHED_TEXT& name, const CPrgAttribute*& slot) {
    // A filled slot is left alone, so of two records with one name the earlier in the element's
    // order wins.
    if (!slot && record.HasName(name.text, name.hash)) slot = &record;
}

}  // namespace

OutlineAttributes::OutlineAttributes(const CPrgElement& e) {
    // Each record is tried against all five names; a name that no record has leaves its slot at
    // the null default.
    for (std::int64_t i = 0, n = e.GetAttributeCount(); i < n; ++i) {
        const CPrgAttribute& record = *e.GetAttributeAt(i);
        KeepFirst(record, kAttrNameDocument, document);
        KeepFirst(record, kAttrNameVirtualMethod, virtualMethod);
        KeepFirst(record, kAttrNameTypeConversion, typeConversion);
        KeepFirst(record, kAttrNamePropertyVariable, propertyVariable);
        KeepFirst(record, kAttrNameGlobalClass, globalClass);
    }
}

bool ReadsTrue(const CPrgAttribute* record) { return record && record->GetBoolValue(); }

const WCHAR* DocCategoryOf(const CPrgAttribute* document, CWString& out) {
    // Emptied before the first test, so each return of the empty text goes with an empty out.
    out.Free();
    if (!document) return kEmptyText;
    CWString text;
    const WCHAR* value = document->GetValue();
    UnquoteTextLiteral(value, static_cast<std::int64_t>(wcslen(value)), text);
    if (text.IsEmpty()) return kEmptyText;
    CNotSortedTextPropertyTable table;
    if (!table.ParseText(text.GetText(), text.GetText() + text.GetLength(), u"", 0, false)) return kEmptyText;
    const WCHAR* category = CTextPropertyTable::FindInParents(&table, u"category");
    if (IsEmptyText(category)) return kEmptyText;
    // The table is local to this call, so the text is copied; the returned pointer is out's and
    // lasts only until out changes or goes.
    out.Assign(category);
    return out.GetText();
}

int VirtualMethodIndexOf(const CPrgAttribute* record) {
    if (!record) return -1;
    CWString value;
    const WCHAR* text = record->GetValue();
    UnquoteTextLiteral(text, static_cast<std::int64_t>(wcslen(text)), value);
    // The comparison is with the whole unquoted text: 1 gives 1, while 2 or an empty value falls
    // through to -1, the same answer as for no record.
    text = value.GetText();
    if (TextsEqual(text, u"可覆盖") || TextsEqual(text, u"0")) return 0;
    if (TextsEqual(text, u"不可覆盖") || TextsEqual(text, u"1")) return 1;
    return -1;
}
