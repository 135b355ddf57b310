// Makefile values and module-definition names.
#include "platforms/windows/build/win_makefile_text.h"

// Produces the text pieces of the makefile and the module-definition file. AppendMakeVariable
// passes its value, but not the name, through EscapeMakeValue, which looks one unit ahead to tell
// a macro reference or a line end. DecorateExportName instead reads from the end of the name and
// returns it unchanged as soon as a part of the pattern fails.
std::u16string EscapeMakeValue(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch == u'$' && (i + 1 == text.size() || text[i + 1] != u'(')) {
            out += u"$$";
        } else if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += u"^\r\n";
            // The line feed is already written; visited again it would get a "^" of its own.
            ++i;
        } else if (ch == u'#' || ch == u'\r' || ch == u'\n' || (ch == u'\\' && i + 1 == text.size())) {
            out += u'^';
            out += ch;
        } else {
            out += ch;
        }
    }
    return out;
}

void AppendMakeVariable(std::u16string& makefile, std::u16string_view name, std::u16string_view value) {
    makefile += name;
    makefile += u" = ";
    makefile += EscapeMakeValue(value);
    makefile += u"\r\n";
}

std::u16string QuoteText(std::u16string_view text) { return u"\"" + std::u16string(text) + u"\""; }

std::u16string DecorateExportName(std::u16string_view name) {
    // name = part "_" digits ["n"] "_", with at least one character in part.
    if (name.size() < 4 || name.back() != u'_') return std::u16string(name);
    std::size_t end = name.size() - 1;
    const bool noName = name[end - 1] == u'n';
    if (noName) --end;
    std::size_t start = end;
    while (start > 0 && name[start - 1] >= u'0' && name[start - 1] <= u'9') --start;
    // "Func_12n_" has end 7 and start 5, so the part is "Func" and the digits are "12"; "_12_" has
    // start 1, an empty part, and stays as it is.
    if (start == end || start < 2 || name[start - 1] != u'_') return std::u16string(name);
    std::u16string out(name.substr(0, start - 1));
    out += u" @";
    out += name.substr(start, end - start);
    if (noName) out += u" NONAME";
    return out;
}
