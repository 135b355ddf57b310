// Mapping javac and Gradle output back to program elements.
#include "platforms/android/java_output_mapping.h"

#include "compiler/debug_info_object.h"
#include "model/compile/compile_helper.h"
#include "model/prg_doc_data_group.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/java_name_translation.h"

namespace {

// Cuts build output into messages and ties each one to the program element its Java line came
// from. Map reads line by line: a line naming a Java source file and line number starts a new
// message, and the lines after it are gathered until the next such line. ReadReferenceLine takes
// the position apart and FindLineElement looks it up in the line records of the debug information.
// Output then translates the gathered text and sends it with the element found earlier.
bool IsSeparator(WCHAR ch) { return ch == u'/' || ch == u'\\'; }

WCHAR LowerAscii(WCHAR ch) { return ch >= u'A' && ch <= u'Z' ? static_cast<WCHAR>(ch + 32) : ch; }

// Whether the path starts with the prefix, ASCII case ignored and "/" and "\" taken as one.
bool StartsWithPathPrefix(std::u16string_view path, std::u16string_view prefix) {
    // An empty prefix must not match, because an unset source folder arrives here as an empty text
    // and would otherwise fit every path.
    if (prefix.empty() || path.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const bool same = IsSeparator(prefix[i]) ? IsSeparator(path[i]) : LowerAscii(path[i]) == LowerAscii(prefix[i]);
        if (!same) return false;
    }
    return true;
}

// "Name.java:12: message": the file part, the line number and the message part (blanks skipped).
bool SplitJavaLine(std::u16string_view line, std::u16string_view& filePart, std::int64_t& number,
                   std::u16string_view& message) {
    // "src/a/B.java:12: error: x" splits into "src/a/B.java", 12 and "error: x". A line without
    // ".java:" is not a reference.
    const std::size_t java = line.find(u".java:");
    if (java == std::u16string_view::npos) return false;
    filePart = line.substr(0, java + 5);
    std::u16string_view rest = line.substr(java + 6);
    const std::size_t colon = rest.find(u':');
    // At least one digit and at most 18 are accepted, so the number always fits into 64 bits.
    if (colon == 0 || colon == std::u16string_view::npos || colon > 18) return false;
    number = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (rest[i] < u'0' || rest[i] > u'9') return false;
        number = number * 10 + (rest[i] - u'0');
    }
    rest.remove_prefix(colon + 1);
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    message = rest;
    return true;
}

}  // namespace

JavaBuildOutputMapper::JavaBuildOutputMapper(const JavaOutputMapSettings& settings) : m_settings(settings) {}

// Map relies on this test before it dereferences the debug information and the documents.
bool JavaBuildOutputMapper::HasLineMaps() const {
    const CPrgGroupDebugInfoObject* info = m_settings.debugInfo;
    if (!info || !m_settings.documents) return false;
    for (std::int64_t i = 0; i < info->GetGeneratedFileRecordCount(); ++i)
        if (info->GetGeneratedFileRecord(i)->GetLineCount() > 0) return true;
    return false;
}

bool JavaBuildOutputMapper::StripSourcePrefix(std::u16string_view& path) const {
    // The build tool's own folder is tried before the configured one. On success the path is cut
    // in place, otherwise it is left as it was.
    const std::u16string_view toolPrefix = m_settings.gradle ? u"app/src/main/java/" : u"src/";
    for (const std::u16string_view prefix : {toolPrefix, std::u16string_view(m_settings.javaSourceFolder
                                                                                 ? m_settings.javaSourceFolder
                                                                                 : u"")}) {
        if (StartsWithPathPrefix(path, prefix)) {
            path.remove_prefix(prefix.size());
            return true;
        }
    }
    return false;
}

CPrgElement* JavaBuildOutputMapper::FindLineElement(std::u16string_view relativePath, std::int64_t line) const {
    // "com/a/B.java" becomes package "com.a" and file "B.java". The path must contain a separator,
    // which ReadReferenceLine checks before calling.
    const std::size_t last = relativePath.find_last_of(u"/\\");
    std::u16string package(relativePath.substr(0, last));
    for (WCHAR& ch : package)
        if (IsSeparator(ch)) ch = u'.';
    const std::u16string fileName(relativePath.substr(last + 1));
    const CResultSourceFileDebugInfo* record =
        m_settings.debugInfo->FindResultSourceFile(package.c_str(), fileName.c_str());
    if (!record || record->GetLineCount() == 0) return nullptr;
    std::int64_t first = 0, count = 0;
    // Tools count lines from 1, the marks from 0.
    const std::uint64_t id = record->FindMarkFrom(line - 1, &first, &count);
    if (id == 0) return nullptr;
    const CDocName& document = record->GetDocName();
    return m_documentIndex.FindElement(*m_settings.documents, document.text.GetText(), document.hash, id);
}

bool JavaBuildOutputMapper::ReadReferenceLine(std::u16string_view line, CPrgElement*& element,
                                              std::u16string_view& message) const {
    std::u16string_view filePart;
    std::int64_t number = 0;
    if (!SplitJavaLine(line, filePart, number, message)) return false;
    while (!filePart.empty() && filePart.front() <= u' ') filePart.remove_prefix(1);
    if (!StripSourcePrefix(filePart) || filePart.find_last_of(u"/\\") == std::u16string_view::npos) return false;
    // The result is true even when no element is found, so a position without a mapping still
    // closes the message before it.
    element = FindLineElement(filePart, number);
    return true;
}

void JavaBuildOutputMapper::Output(CPrgElement* element, int kind, std::u16string& pending,
                                   IMessageOuter& sink) const {
    // Nothing is sent for empty text, which is the case when the very first line is already a
    // reference.
    if (pending.empty()) return;
    const JavaNameContext names{m_settings.debugInfo, m_settings.documents, &m_documentIndex};
    CWString translated;
    sink.OutputMessage(element, kind, TranslateJavaNames(names, &AndroidRuntimeNameTable, pending.c_str(), translated));
    pending.clear();
}

void JavaBuildOutputMapper::Map(int kind, const WCHAR* text, std::int64_t start, IMessageOuter& sink) {
    const std::u16string_view all(text ? text : u"");
    if (all.empty()) return;
    // Without translation, a usable start or line records, the whole text goes out unchanged as
    // one message without an element.
    if (!m_settings.translate || start < 0 || start >= static_cast<std::int64_t>(all.size()) || !HasLineMaps()) {
        sink.OutputMessage(nullptr, kind, text);
        return;
    }
    // Must come before the loop, as both the line lookup and the name translation search this
    // index.
    m_documentIndex.Build(*m_settings.documents);
    // The text before start is not searched for references; it opens the first message.
    std::u16string pending(all.substr(0, static_cast<std::size_t>(start)));
    CPrgElement* current = nullptr;
    for (std::u16string_view rest = all.substr(static_cast<std::size_t>(start)); !rest.empty();) {
        const std::size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        CPrgElement* element = nullptr;
        std::u16string_view message;
        if (ReadReferenceLine(line, element, message)) {
            // The gathered lines belong to the previous reference, so they are sent before current
            // changes.
            Output(current, kind, pending, sink);
            current = element;
            // With an element the file and number are dropped from the text; without one the line
            // stays whole, so the position can still be read.
            if (element) line = message;
        }
        pending.append(line);
        pending.append(u"\r\n");
    }
    // No further reference follows the last message, so it is sent here.
    Output(current, kind, pending, sink);
}
