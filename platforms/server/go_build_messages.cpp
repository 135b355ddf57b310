// Mapping the output of a failed go build to program elements and program names.
#include "platforms/server/go_build_messages.h"

#include <string>

#include "base/lang_table.h"
#include "compiler/debug_info_object.h"
#include "model/compile/compile_helper.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/server/go_name_tables.h"
#include "port/os_path.h"
#include "port/text_codec.h"

namespace {

// Turns the text of a failed go build into error messages tied to program elements. Report cuts
// the output into lines, SplitFileLine takes a place line apart, and FindLineElement leads its
// file and line through the debug information to an element. A gatherer joins the lines into
// messages and calls back into TranslateGoErrorText to replace Go names, so the mapper must
// outlive the gatherer.
constexpr int kErrorKind = 3;

bool IsDigit(WCHAR ch) { return ch >= u'0' && ch <= u'9'; }

// The decimal number at the start of the text up to its first ":", with the text after that ":";
// false when the text there is no number.
bool ReadNumberBeforeColon(std::u16string_view& text, std::int64_t& number) {
    // At most 18 digits are accepted, which always fit a signed 64-bit number. The text moves on
    // only on success: "12:5: x" gives 12 and leaves "5: x", while "x: 5" fails and stays as it
    // was.
    const std::size_t colon = text.find(u':');
    if (colon == 0 || colon == std::u16string_view::npos || colon > 18) return false;
    number = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsDigit(text[i])) return false;
        number = number * 10 + (text[i] - u'0');
    }
    text.remove_prefix(colon + 1);
    return true;
}

// A "file.go:line[:column]: message" line split into its parts; false when a part is missing.
bool SplitFileLine(std::u16string_view line, std::u16string_view& filePart, std::int64_t& lineNumber,
                   std::u16string_view& message) {
    const std::size_t go = line.find(u".go:");
    if (go == std::u16string_view::npos) return false;
    filePart = line.substr(0, go + 3);
    std::u16string_view rest = line.substr(go + 4);
    if (!ReadNumberBeforeColon(rest, lineNumber)) return false;
    // The column is optional: in "a.go:12: undefined: x" the text after 12 is no number, so it is
    // kept whole as the message.
    std::int64_t column = 0;
    std::u16string_view afterColumn = rest;
    if (ReadNumberBeforeColon(afterColumn, column)) rest = afterColumn;
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    if (rest.empty()) return false;
    message = rest;
    return true;
}

// The index found here also picks the entry of KeywordInfoTable in TranslateGoErrorText, so both
// tables must list the basic types in the same order.
int FindGoBaseType(std::u16string_view name) {
    for (int i = 0; i < kGoBaseTypeCount; ++i)
        if (name == std::u16string_view(GoBaseTypeNames[i].text, GoBaseTypeNames[i].length)) return i;
    return -1;
}

}  // namespace

GoBuildOutputMapper::GoBuildOutputMapper(const CPrgGroupDebugInfoObject* debugInfo,
                                         const CPrgDocDataGroup* documents, const WCHAR* sourceFolder)
    : m_lookup(debugInfo, documents), m_sourceFolder(sourceFolder) {}

CPrgElement* GoBuildOutputMapper::FindLineElement(std::u16string_view filePart, std::int64_t line) {
    // Debug information is looked up by stored paths, so "./sub/a.go" becomes the source folder
    // followed by "sub\a.go"; an absolute path is converted as a whole.
    if (filePart.starts_with(u"./")) filePart.remove_prefix(2);
    std::u16string path;
    if (filePart.starts_with(u"/")) {
        path = FromOsPath(Utf16ToUtf8(filePart.data(), filePart.size()));
    } else {
        path = m_sourceFolder.GetText();
        for (const WCHAR ch : filePart) path += ch == u'/' ? u'\\' : ch;
    }
    // The pointer is used unchecked; Report gets here only after HasDebugInfo has answered true.
    const CPrgGroupDebugInfoObject& debugInfo = *m_lookup.GetDebugInfo();
    const CResultSourceFileDebugInfo* record = debugInfo.FindResultSourceFileByPath(path.c_str());
    if (!record) record = debugInfo.FindResultSourceFile(nullptr, path.c_str());
    if (!record) return nullptr;
    const std::int64_t written = m_lineCache.MapLine(path.c_str(), line);
    if (written < 1 || written > record->GetLineCount()) return nullptr;
    return m_lookup.FindFileElement(*record, record->GetLineElementId(written - 1));
}

void GoBuildOutputMapper::Report(const WCHAR* output, bool translate, IMessageOuter& sink) {
    if (IsEmptyText(output)) return;
    if (!translate || !m_lookup.HasDebugInfo()) {
        sink.OutputMessage(nullptr, kErrorKind, output);
        return;
    }
    CBuildMessageGatherer gatherer(sink, [this](const WCHAR* text, CWString& out) { return TranslateGoErrorText(text, out); });
    std::u16string_view rest(output);
    while (!rest.empty()) {
        // A last line without a line break is taken to the end of the text, and rest is then
        // emptied, which ends the loop.
        const std::size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        while (!line.empty() && line.front() <= u' ') line.remove_prefix(1);
        if (line.empty() || line.starts_with(u"# ")) continue;
        std::u16string_view filePart, message;
        std::int64_t lineNumber = 0;
        if (SplitFileLine(line, filePart, lineNumber, message))
            gatherer.AddPlaceLine(FindLineElement(filePart, lineNumber), message, line);
        else
            gatherer.AddLine(line);
    }
    // The last message has no following place line to end it, so it is flushed here.
    gatherer.Flush();
}

const WCHAR* GoBuildOutputMapper::TranslateGoErrorText(const WCHAR* text, CWString& out) const {
    return ReplaceIdentifiers(text, [this](const std::u16string& name) -> const WCHAR* {
        const int baseType = FindGoBaseType(name);
        if (baseType >= 0) return KeywordInfoTable[baseType].name;
        return HasGeneratedNamePrefix(name) ? m_lookup.FindNameOfOutName(name.c_str()) : nullptr;
    }, out);
}
