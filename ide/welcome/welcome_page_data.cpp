// The welcome page's data script.
#include "ide/welcome/welcome_page_data.h"

#include "base/text_escape.h"

namespace {

// "KEY": "VALUE" with the value escaped; the indent is the line's.
void AppendMember(CWString& out, const WCHAR* key, const std::u16string& value, bool last) {
    // Work space for the escaper; it has to stay alive until the escaped text has been appended.
    CMMem buffer;
    out.AppendSpaces(20);
    out.Append(u"\"");
    out.Append(key);
    out.Append(u"\": \"");
    // The value goes in as a begin and an end pointer, so its length comes from the string and not
    // from a terminator.
    out.Append(EscapeCText(value.data(), value.data() + value.size(), buffer));
    out.Append(last ? u"\"" : u"\",");
    out.AppendNewLine();
}

// The comma is written in front of an entry, not behind it, so the loops need not know whether
// another entry follows: three entries give two commas.
void OpenEntry(CWString& out, bool first) {
    if (!first) {
        out.Append(u",");
        out.AppendNewLine();
    }
    out.AppendSpaces(16);
    out.Append(u"{");
    out.AppendNewLine();
}

// Leaves the line open after the brace: either the next OpenEntry puts its comma there, or the
// caller ends the line after the last entry.
void CloseEntry(CWString& out) {
    out.AppendSpaces(16);
    out.Append(u"}");
}

// The part of a stored path after its last backslash.
std::u16string FileNameOf(const std::u16string& path) {
    const std::size_t slash = path.rfind(u'\\');
    // C:\work\app.sln gives app.sln, and a path ending in a backslash gives an empty name. The
    // npos case is tested first and keeps the whole path.
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

void AppendRecentEntries(CWString& out, const std::vector<std::u16string>& paths) {
    // Means that no entry has been written yet, not that this is slot 0. With the slots empty, A,
    // empty, B, only B gets a comma in front.
    bool first = true;
    for (const std::u16string& path : paths) {
        if (path.empty()) continue;
        OpenEntry(out, first);
        AppendMember(out, u"title", FileNameOf(path), false);
        AppendMember(out, u"file_name", path, true);
        CloseEntry(out);
        first = false;
    }
    // Ends the line that the last CloseEntry left open; if every slot was skipped there is no such
    // line.
    if (!first) out.AppendNewLine();
}

void AppendSampleEntries(CWString& out, const std::vector<CWelcomeSample>& samples) {
    CWString title;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The index can stand for the first entry here because no sample is skipped.
        OpenEntry(out, i == 0);
        // The caption is joined to the label unescaped; AppendMember then escapes the whole title
        // once.
        title.Format(u"打开样例 - %s", samples[i].caption.c_str());
        AppendMember(out, u"title", std::u16string(title.GetText()), false);
        AppendMember(out, u"identifier", samples[i].identifier, true);
        CloseEntry(out);
    }
    if (!samples.empty()) out.AppendNewLine();
}

void AppendLine(CWString& out, const WCHAR* line) {
    out.Append(line);
    out.AppendNewLine();
}

}  // namespace

const WCHAR* WelcomeThemeName(int theme) { return theme == 0 ? u"dark" : u"light"; }

const WCHAR* MakeWelcomePageDataScript(const CWelcomePageData& data, CWString& out) {
    // Replaces whatever out held, so a buffer can be reused. The returned pointer is out's own
    // text, so the caller must keep out alive and unchanged while using it.
    out.Assign(u"");
    AppendLine(out, u"on_data ( {");
    CWString line;
    // The theme name is one of two fixed words, so it needs no escaping.
    AppendLine(out, line.Format(u"    \"themes\": \"%s\",", WelcomeThemeName(data.theme)).GetText());
    AppendLine(out, u"    \"local\": {");
    AppendLine(out, u"        \"panel-recently\": {");
    AppendLine(out, u"            \"content\": [");
    AppendRecentEntries(out, data.recentSolutions);
    AppendLine(out, u"            ] },");
    AppendLine(out, u"        ");
    AppendLine(out, u"\"panel-samples\": {");
    AppendLine(out, u"            \"content\": [");
    AppendSampleEntries(out, data.samples);
    AppendLine(out, u"            ] }");
    out.Append(u"    } } );");
    return out.GetText();
}

const WCHAR* MakeWelcomeThemeScript(int theme, CWString& out) {
    return out.Format(u"on_themes('%s');", WelcomeThemeName(theme)).GetText();
}
