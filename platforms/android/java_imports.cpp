// Java import names and lines.
#include "platforms/android/java_imports.h"

#include "model/text_scan.h"

// Splits the value of an import attribute into names, checks a name and prints a set of names as
// import lines. A null value gives no items, and the last item needs no separator after it.
std::vector<std::u16string> SplitImportItems(const WCHAR* value) {
    std::vector<std::u16string> items;
    std::u16string item;
    auto finish = [&] {
        const std::size_t first = item.find_first_not_of(u" \t");
        if (first != std::u16string::npos) items.push_back(item.substr(first, item.find_last_not_of(u" \t") - first + 1));
        item.clear();
    };
    for (const WCHAR* p = value ? value : u""; *p; ++p) {
        if (*p == u',' || *p == u'\r' || *p == u'\n')
            finish();
        else
            item += *p;
    }
    finish();
    return items;
}

bool IsJavaImportName(const std::u16string& name) {
    std::u16string dotted = name;
    // "java.util.*" is checked as "java.util"; a bare ".*" is too short to be cut and is checked
    // as it stands.
    if (dotted.size() > 2 && dotted.ends_with(u".*")) dotted.resize(dotted.size() - 2);
    return IsValidNameText(dotted.c_str());
}

void WriteImportLines(const CUniqueStringArray& imports, CWString& out) {
    for (std::int64_t i = 0; i < imports.GetCount(); ++i) out.AppendFormat(u"import %s;\r\n", imports.GetAt(i));
}
