/*
 * Turns a called command or method into parallel lists of parameter names and type texts, then
 * places one tip record beside each parameter line. CollectParamNameTexts fills both lists in
 * step, and BuildParamNameTipRecords reads them by the same index, so they must stay equally long.
 */
#include "editor/assist/param_name_tips.h"

#include "base/lang_table.h"
#include "editor/assist/called_method_params.h"
#include "model/prg_data_type.h"
#include "model/prg_element.h"

namespace {

std::u16string TypeText(const WCHAR* text, bool withType) {
    CPrgDataType type;
    CWString out;
    // A missing or unparsable type gives an empty text instead of dropping the entry.
    if (!withType || !text || !text[0] || type.ParseText(text) != 0) return u"";
    return type.GetText(out, nullptr);
}

}  // namespace

void CollectParamNameTexts(const CalledMethodParams& called, bool withType, std::vector<std::u16string>& names,
                           std::vector<std::u16string>& types) {
    names.clear();
    types.clear();
    if (called.keyword) {
        for (std::int64_t i = 0; i < called.keyword->operandCount; ++i) {
            names.emplace_back(called.keyword->operands[i].name);
            types.push_back(TypeText(called.keyword->operands[i].typeName, withType));
        }
        return;
    }
    for (const CPrgElement* parameter : called.parameters) {
        names.emplace_back(parameter->GetName());
        types.push_back(TypeText(parameter->GetDataTypeText(), withType));
    }
}

std::vector<ParamTipRequest> BuildParamNameTipRecords(const std::vector<std::u16string>& names,
                                                      const std::vector<std::u16string>& types, bool extensible,
                                                      const std::vector<std::int32_t>& lineHeights, std::int64_t x,
                                                      std::int64_t firstTop, std::int32_t lineGap) {
    std::vector<ParamTipRequest> records;
    std::int64_t y = firstTop;
    for (std::size_t j = 0; j < lineHeights.size(); ++j) {
        std::size_t entry = j;
        // With two names and four lines, an extensible list uses entries 0, 1, 1, 1; otherwise the
        // loop stops after two records.
        if (j >= names.size()) {
            if (!extensible || names.empty()) break;
            entry = names.size() - 1;
        }
        // The half gap, rounded down, shifts only this record; y itself advances by line heights
        // alone.
        records.push_back(ParamTipRequest{names[entry], types[entry], x, y + lineGap / 2});
        y += lineHeights[j];
    }
    return records;
}
