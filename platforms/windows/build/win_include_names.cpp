// Include specifications and targets of generated C++.
#include "platforms/windows/build/win_include_names.h"

#include "base/file_path.h"
#include "base/folder_files.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "port/wide_crt.h"

// Turns the header items of a project into include specifications, and these into the targets of
// generated includes. MakeIncludeSpec brings an item to backslash form and yields either "<name>"
// or a plain path; IncludeTarget tells the two apart by the leading "<" and writes both with
// slashes. An empty specification means that the item gives no include.
std::u16string NormalizePathSlashes(std::u16string_view path) {
    std::u16string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == u'\\' && i + 1 < path.size() && path[i + 1] == u'\\') ++i;
        out += path[i] == u'/' ? u'\\' : path[i];
    }
    return out;
}

std::u16string ForwardSlashes(std::u16string text) {
    for (char16_t& c : text)
        if (c == u'\\') c = u'/';
    return text;
}

std::u16string IncludeTarget(const std::u16string& spec, const WCHAR* sourceFolder) {
    if (!spec.empty() && spec[0] == u'<') return ForwardSlashes(spec);
    CWString relative;
    return u"\"" + ForwardSlashes(MakeRelativeFilePath(sourceFolder, spec.c_str(), relative)) + u"\"";
}

const WCHAR* CPWCompiler::MakeIncludeSpec(CPrgElement* element, const WCHAR* item, CWString& out) {
    out.Free();
    while (*item == u' ' || *item == u'\t') ++item;
    if (!*item) return out.GetText();
    // Not empty here, so normal[0] and back() exist; a lone "<" also ends in "<" and is reported.
    const std::u16string normal = NormalizePathSlashes(item);
    if (normal[0] == u'<') {
        if (normal.back() != u'>') {
            OutputCatalogueMessage(this, element, kPwMsgInvalidHeaderItem, item);
            return out.GetText();
        }
        CWString inside;
        // "<a.h>" has 5 units, of which the 3 after "<" are taken; "<>" gives nothing and no
        // message.
        inside.AssignN(normal.c_str() + 1, static_cast<std::int64_t>(normal.size()) - 2);
        inside.Trim();
        if (!inside.IsEmpty()) out.Format(u"<%s>", inside.GetText());
        return out.GetText();
    }
    CWString scratch;
    const WCHAR* resolved = ResolvePath(element, normal.c_str(), scratch);
    if (!PathExists(resolved)) {
        // A path not found is kept as written, not as resolved, for the compiler's own include
        // search.
        out.Format(u"<%s>", normal.c_str());
        return out.GetText();
    }
    const std::int64_t rootLength = m_classLibFolder.GetLength();
    // A length of 0 would match every path and put each one in angle brackets, hence the test
    // before the comparison.
    if (rootLength > 0 && _wcsnicmp(resolved, m_classLibFolder.GetText(), static_cast<std::size_t>(rootLength)) == 0)
        out.Format(u"<%s>", resolved + rootLength);
    else
        out.Assign(resolved);
    return out.GetText();
}
