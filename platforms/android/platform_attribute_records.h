// What the Android build reads from an attribute record the front end compiled: the id of its
// definition in the platform's attribute table (0 for none), and its value text, a quoted literal
// decoded.
#pragma once

#include <string>

#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/prg_attribute.h"

inline int AttributeIdOf(const CPrgAttribute* record) {
    const auto* data = dynamic_cast<const CAttrCompilingData*>(record->GetParsedValue());
    return data ? data->attributeId : 0;
}

// A value text (a quoted literal decoded, else trimmed).
inline std::u16string DecodedValueText(const WCHAR* text) {
    CWString out;
    UnquoteTextLiteral(text, static_cast<std::int64_t>(std::char_traits<char16_t>::length(text)), out);
    return out.GetText();
}

inline std::u16string AttributeValueOf(const CPrgAttribute* record) { return DecodedValueText(record->GetValue()); }
