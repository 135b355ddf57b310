// Item values of the server plug-in's option catalogues.
#include "platforms/server/ps_setting_table.h"

#include "port/wide_crt.h"

// Reads and writes option items through the pointers FieldOf returns, so one pair of functions
// serves different catalogues; text is tried before number, and an item with neither pointer is
// left alone in both directions.
void CPSSettingTable::GetItem(std::int32_t arg, CPropValue& value, CTextPropertyTable*) const {
    const Field field = const_cast<CPSSettingTable*>(this)->FieldOf(arg);
    if (field.text)
        value.SetText(field.text->GetText());
    else if (field.number && field.boolean)
        value.SetBool(*field.number != 0);
    else if (field.number)
        value.SetInt(*field.number);
}

void CPSSettingTable::SetItem(std::int32_t arg, const CPropValue& value) {
    const Field field = FieldOf(arg);
    if (field.text) {
        WCHAR buffer[CPropValue::kTextBufferUnits];
        const WCHAR* text = value.ToText(buffer);
        if (wcscmp(field.text->GetText(), text) != 0) field.text->Assign(text);
        return;
    }
    if (!field.number) return;
    // Booleans are stored as 1 or 0; other numbers are narrowed from 64 to 32 bits.
    const std::int32_t next =
        field.boolean ? (value.ToBool() ? 1 : 0) : static_cast<std::int32_t>(value.ToInt64());
    if (*field.number != next) *field.number = next;
}
