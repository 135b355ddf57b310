// Temporary: replaced when ProcessImportAttributes lands.
// Registers the "@服务器.导入" paths of the element with their aliases, without the module checks.
#include <string>

#include "model/prg_element.h"
#include "platforms/server/go_expression_helpers.h"
#include "platforms/server/ps_compiler.h"
#include "platforms/server/server_attribute_table.h"

// Splits the text of the element's attribute 2 at commas and line ends into entries of the form
// "path" or "path>alias", and registers those with a path in imports.
void CPSCompiler::ProcessImportAttributes(const CPrgElement* element, GoImportSet& imports) {
    const CPrgAttribute* attribute = FindAttribute(element, 2);
    if (!attribute) return;
    CWString value;
    const std::u16string text = go_gen::AttributePlainValue(attribute, value);
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find_first_of(u",\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string entry = text.substr(start, end - start);
        const std::size_t arrow = entry.find(u'>');
        auto trim = [](std::u16string part) {
            // For a blank part the search gives npos, so the whole part is erased.
            part.erase(0, part.find_first_not_of(u" \t"));
            part.erase(part.find_last_not_of(u" \t") + 1);
            return part;
        };
        // Without an arrow, npos makes the whole entry the path.
        const std::u16string path = trim(entry.substr(0, arrow));
        const std::u16string alias = arrow == std::u16string::npos ? u"" : trim(entry.substr(arrow + 1));
        if (!path.empty()) imports.Register(path.c_str(), alias.c_str(), element);
        // At the last entry end is the text size, so start passes it and the loop ends.
        start = end + 1;
    }
}
