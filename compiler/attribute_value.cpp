// Attribute value readers for the back ends.
#include "compiler/attribute_value.h"

#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"

namespace {

// The record's own value, or that of the constant its converted value refers to. Converted values are
// attached only by the front end's attribute pass, always as CAttrCompilingData.
const WCHAR* SourceText(const CPrgAttribute* record) {
    const auto* converted = static_cast<const CAttrCompilingData*>(record->GetParsedValue());
    if (converted && converted->referencedConstant) return converted->referencedConstant->GetValueText();
    return record->GetValue();
}

}  // namespace

const WCHAR* GetAttributeValueText(const CPrgAttribute* record, CWString& buffer) {
    const WCHAR* text = SourceText(record);
    return UnquoteTextLiteral(text, WideLength(text), buffer);
}

std::int64_t GetAttributeInt64(const CPrgAttribute* record) {
    CWString text;
    GetAttributeValueText(record, text);
    std::int64_t value = 0;
    return ParseInt64LiteralText(text.GetText(), text.GetLength(), value) ? value : 0;
}

std::int32_t GetAttributeInt32(const CPrgAttribute* record) {
    CWString text;
    GetAttributeValueText(record, text);
    std::int32_t value = 0;
    return ParseInt32LiteralText(text.GetText(), text.GetLength(), value) ? value : 0;
}
