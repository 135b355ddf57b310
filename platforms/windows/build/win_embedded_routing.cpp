// Embedded C++ lines of a document or a class sorted into the package's writers by their "<include>"
// and "<global>" blocks, with the file names of their include lines and library pragmas rewritten for
// the sources' folder.
#include <string>
#include <string_view>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/prg_element_kind.h"
#include "compiler/element_helpers.h"
#include "compiler/embedded_line.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_include_names.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/class_gen_context.h"
#include "platforms/windows/cppgen/cpp_emit.h"
#include "platforms/windows/cppgen/embedded_text_scan.h"

namespace {

// Returns the text's length when only blanks follow, so a caller must test the result against the
// size before it reads a character.
std::size_t SkipBlanks(std::u16string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
    return at;
}

// The word at the position (after blanks) is taken; the position moves after it.
bool TakeToken(std::u16string_view text, std::size_t& at, std::u16string_view token) {
    // The match is a bare prefix test: "#includes" passes for "#include", so what follows the
    // token is left to the caller to check. On failure the position stays where it was, which lets
    // a second token be tried from the same place.
    const std::size_t start = SkipBlanks(text, at);
    if (text.substr(start, token.size()) != token) return false;
    at = start + token.size();
    return true;
}

// The global depth picks the namespace or global pair, the include depth picks source or header
// within it. Depths of 1 and 0 give the namespace header, 1 and 1 the global header.
CGenCodeWriter* WriterOfBlocks(const EmbeddedTextWriters& writers, int includeDepth, int globalDepth) {
    if (globalDepth < 1) return includeDepth < 1 ? writers.namespaceSource : writers.namespaceHeader;
    return includeDepth < 1 ? writers.globalSource : writers.globalHeader;
}

// The include line with its target rewritten; the line unchanged when it names nothing to rewrite.
std::u16string RewriteInclude(CPWCompiler& compiler, CPrgElement* element, const std::u16string& line,
                                     std::size_t at, const WCHAR* sourceFolder) {
    at = SkipBlanks(line, at);
    // A target that starts with neither delimiter, such as a macro name, is passed through.
    if (at >= line.size() || (line[at] != u'"' && line[at] != u'<')) return line;
    const bool quoted = line[at] == u'"';
    const std::size_t close = line.find(quoted ? u'"' : u'>', at + 1);
    if (close == std::u16string::npos) {
        OutputCatalogueMessage(&compiler, element, quoted ? kPwMsgDoubleQuoteMissing : kPwMsgAngleBracketMissing);
        return line;
    }
    // The angle form keeps its brackets and the quoted form loses its quotes, so the callee can
    // tell them apart: "a.h" in quotes gives a.h, while <a.h> stays <a.h>.
    const std::u16string item = quoted ? line.substr(at + 1, close - at - 1) : line.substr(at, close - at + 1);
    CWString spec;
    compiler.MakeIncludeSpec(element, item.c_str(), spec);
    if (spec.IsEmpty()) return line;
    // Both old delimiters are cut away here and the new target takes their place; text after the
    // closing one, such as a trailing comment, survives.
    return line.substr(0, at) + IncludeTarget(spec.GetText(), sourceFolder) + line.substr(close + 1);
}

// "#pragma comment (lib, "name")": the library found beside the document is named relative to the
// sources' folder; any other name stays as written, with "/" separators.
std::u16string RewriteLibraryPragma(CPWCompiler& compiler, CPrgElement* element, const std::u16string& line,
                                           std::size_t at, const WCHAR* sourceFolder) {
    if (at >= line.size() || (line[at] != u' ' && line[at] != u'\t')) return line;
    if (!TakeToken(line, at, u"comment") || !TakeToken(line, at, u"(") || !TakeToken(line, at, u"lib") ||
        !TakeToken(line, at, u",") || !TakeToken(line, at, u"\""))
        return line;
    const std::size_t nameStart = at;
    const std::size_t nameEnd = line.find(u'"', nameStart);
    // When no closing quote was found this wraps to 0, which does no harm: the next test checks
    // for that case before the position is used.
    std::size_t after = nameEnd + 1;
    if (nameEnd == std::u16string::npos || !TakeToken(line, after, u")")) return line;
    const std::u16string name = NormalizePathSlashes(std::u16string_view(line).substr(nameStart, nameEnd - nameStart));
    CWString scratch, relative;
    const WCHAR* resolved = compiler.ResolvePath(element, name.c_str(), scratch);
    const std::u16string written =
        PathExists(resolved) ? std::u16string(MakeRelativeFilePath(sourceFolder, resolved, relative)) : name;
    // The kept parts end with the opening quote and begin with the closing one, so only the name
    // between them changes.
    return line.substr(0, nameStart) + ForwardSlashes(written) + line.substr(nameEnd);
}

}  // namespace

// Handles a run of neighbouring text-line elements and returns the index of the first element
// after it. An element at the start that is not embedded code is stepped over alone. Block and
// comment depths live across the whole run, so a block opened in one element can be closed in a
// later one.
std::int64_t CPWCompiler::RouteEmbeddedLines(const WCHAR* sourceFolder, CPrgElementGroup& group, std::int64_t index,
                                             const EmbeddedTextWriters& writers) {
    if (!IsEmbeddedCodeElement(group.GetAt(index))) return index + 1;
    int includeDepth = 0, globalDepth = 0, commentDepth = 0;
    CGenCodeWriter* current = writers.namespaceSource;
    CPrgElement* commentStart = nullptr;
    for (; index < group.GetCount() && group.GetAt(index)->GetKind() == kPrgKindTextLine; ++index) {
        CPrgElement* element = group.GetAt(index);
        CWString text;
        // Such an element is skipped without ending the run or changing the depths.
        if (!IsEmbeddedCodeElement(element) || !GetEmbeddedLineText(element, text)) continue;
        bool inHeader = false;
        std::u16string_view rest(text.GetText());
        // Runs once more after the last line feed, so "a\n" gives the line "a" and an empty one,
        // and an empty text gives one empty line.
        for (bool more = true; more;) {
            const std::size_t end = rest.find(u'\n');
            std::u16string line(rest.substr(0, end));
            more = end != std::u16string_view::npos;
            if (more) rest.remove_prefix(end + 1);
            if (!line.empty() && line.back() == u'\r') line.pop_back();
            // Inside a comment left open by an earlier line, block markers and directives are
            // ordinary text and must not switch writers or be rewritten.
            if (commentDepth == 0) {
                // A marker line only changes the depths and the writer; it is not emitted.
                if (CountBlockMarker(line, includeDepth, globalDepth)) {
                    current = WriterOfBlocks(writers, includeDepth, globalDepth);
                    continue;
                }
                std::size_t at = SkipBlanks(line, 0);
                if (TakeToken(line, at, u"#include"))
                    line = RewriteInclude(*this, element, line, at, sourceFolder);
                else if (TakeToken(line, at, u"#pragma"))
                    line = RewriteLibraryPragma(*this, element, line, at, sourceFolder);
            }
            const int depthBefore = commentDepth;
            const QuoteFault fault = ScanComments(line, commentDepth);
            // Remembers where the depth last left zero, so the message after the loop points at
            // the opening of the comment, not at the end of the run.
            if (depthBefore == 0 && commentDepth > 0) commentStart = element;
            if (fault != QuoteFault::kNone)
                OutputCatalogueMessage(this, element,
                                       fault == QuoteFault::kDoubleQuote ? kPwMsgDoubleQuoteMissing
                                                                         : kPwMsgSingleQuoteMissing);
            // The line is emitted even after a quote fault, which is only reported.
            EmitCppLines(*current, element, 0, line.c_str());
            inHeader = inHeader || current == writers.namespaceHeader || current == writers.globalHeader;
        }
        // Tested after all lines of the element, so the message appears at most once however many
        // of them went to a header.
        if (inHeader && (GetCompilingFlags2(element) & PECD2_FOREIGN_CLASS_BY_VALUE))
            OutputCatalogueMessage(this, element, kPwMsgHeaderRefersByValue);
    }
    if (commentDepth > 0) OutputCatalogueMessage(this, commentStart, kPwMsgCommentNotClosed);
    return index;
}
