// Java text that the programmer embedded in a document: its import statements join the document's
// imports, and each class or interface it declares becomes a Java file of its own.
#include <string>
#include <string_view>
#include <vector>

#include "base/name_rules.h"
#include "compiler/embedded_line.h"
#include "model/gen_code_emit.h"
#include "model/gen_code_writer.h"
#include "model/prg_element.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/pa_compiler.h"

namespace {

bool IsNameUnit(WCHAR ch) { return IsIdentifierChar(ch); }

// The word starts at the position and stands alone: no name unit before or after it.
bool IsWordAt(std::u16string_view text, std::size_t at, std::u16string_view word) {
    if (text.substr(at, word.size()) != word) return false;
    if (at > 0 && IsNameUnit(text[at - 1])) return false;
    const std::size_t after = at + word.size();
    return after >= text.size() || !IsNameUnit(text[after]);
}

std::size_t SkipBlanks(std::u16string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
    return at;
}

// The end of a name starting at the position (the position itself when none starts there).
std::size_t SkipNameAt(std::u16string_view text, std::size_t at) {
    if (at >= text.size() || !IsIdentifierStartChar(text[at])) return at;
    while (++at < text.size() && IsNameUnit(text[at])) {
    }
    return at;
}

// A dotted import name whose segments may be "*"; its end, or the position when none starts there.
std::size_t SkipImportName(std::u16string_view text, std::size_t at) {
    std::size_t end = at;
    for (std::size_t p = at;;) {
        const std::size_t segment = p < text.size() && text[p] == u'*' ? p + 1 : SkipNameAt(text, p);
        if (segment == p) return end;
        end = segment;
        if (segment >= text.size() || text[segment] != u'.') return end;
        p = segment + 1;
    }
}

// Block comments, nested, across lines: the depth and the line that opened the outer one.
struct CommentState {
    int depth = 0;
    CPrgElement* opener = nullptr;

    // From the position inside a comment: the position after the comment closes, or the line's end.
    std::size_t Skip(std::u16string_view text, std::size_t at) {
        while (depth > 0 && at < text.size()) {
            if (text.substr(at, 2) == u"/*") {
                ++depth;
                at += 2;
            } else if (text.substr(at, 2) == u"*/") {
                --depth;
                at += 2;
            } else {
                ++at;
            }
        }
        return at;
    }
    // Opens a comment at the position when one starts there; true then.
    bool Open(std::u16string_view text, std::size_t at, CPrgElement* line) {
        if (text.substr(at, 2) != u"/*") return false;
        depth = 1;
        opener = line;
        return true;
    }
};

}  // namespace

std::int64_t CPACompiler::ReadEmbeddedImports(CPrgElementGroup& group, std::int64_t start,
                                              CUniqueStringArray& imports) {
    CommentState comment;
    std::int64_t index = start;
    std::int64_t commentStart = start;  // the line that opened the comment open at a line's start
    for (; index < group.GetCount(); ++index) {
        CPrgElement* line = group.GetAt(index);
        CWString code;
        if (line->GetKind() != kPrgKindTextLine || !GetEmbeddedLineText(line, code)) break;
        const std::u16string_view text(code.GetText());
        if (comment.depth == 0) commentStart = index;
        bool importLine = true;
        for (std::size_t at = 0; at < text.size() && importLine;) {
            at = SkipBlanks(text, comment.Skip(text, at));
            if (at >= text.size() || text.substr(at, 2) == u"//") break;
            if (comment.Open(text, at, line)) {
                at += 2;
            } else if (IsWordAt(text, at, u"package")) {
                OutputCatalogueMessage(this, line, kPaMsgPackageStatementEmbedded);
                break;
            } else if (IsWordAt(text, at, u"import")) {
                at = ReadImportStatement(line, text, at + 6, imports);
            } else {
                importLine = false;
            }
        }
        // The embedded classes are read from the line that opened a comment still open here.
        if (!importLine) return commentStart;
    }
    if (comment.depth > 0) OutputCatalogueMessage(this, comment.opener, kPaMsgBlockCommentOpen);
    return index;
}

std::size_t CPACompiler::ReadImportStatement(CPrgElement* line, std::u16string_view text, std::size_t at,
                                             CUniqueStringArray& imports) {
    const std::size_t nameStart = SkipBlanks(text, at);
    std::size_t name = nameStart;
    if (IsWordAt(text, name, u"static")) name = SkipBlanks(text, name + 6);
    const std::size_t nameEnd = SkipImportName(text, name);
    if (nameEnd == name) {
        OutputCatalogueMessage(this, line, kPaMsgImportNameInvalid, std::u16string(text.substr(nameStart)).c_str());
        return text.size();
    }
    const std::size_t semicolon = SkipBlanks(text, nameEnd);
    if (semicolon >= text.size() || text[semicolon] != u';') {
        OutputCatalogueMessage(this, line, kPaMsgImportWithoutSemicolon);
        return text.size();
    }
    imports.Add(std::u16string(text.substr(nameStart, nameEnd - nameStart)).c_str());
    return semicolon + 1;
}

namespace {

// One embedded class or interface being collected: its name, the line that declares it, the lines
// of its text (comments left out) with their elements, and the brace depth.
struct EmbeddedDeclaration {
    std::u16string name;
    CPrgElement* declaringLine = nullptr;
    std::vector<std::pair<std::u16string, CPrgElement*>> lines;
    int depth = 0;
};

}  // namespace

std::int64_t CPACompiler::WriteEmbeddedClasses(const CPrgDocDataGroupEntry& document, CPrgElementGroup& group,
                                               std::int64_t start, const WCHAR* packageName,
                                               const WCHAR* packageFolder, const WCHAR* importLines) {
    CommentState comment;
    EmbeddedDeclaration current;
    std::vector<std::pair<std::u16string, CPrgElement*>> stray;  // text before or outside a declaration
    auto finishDeclaration = [&] {
        CGenCodeWriter code;
        CWString head;
        head.Format(u"\r\npackage %s;\r\n\r\n%s", packageName, importLines);
        EmitCodeLines(code, current.declaringLine, 0, head.GetText());
        for (const auto& [text, element] : current.lines) EmitCodeLines(code, element, 0, text.c_str());
        WriteJavaFile(code, current.name.c_str(), packageFolder, packageName, document, current.declaringLine);
        current = EmbeddedDeclaration();
    };
    std::int64_t index = start;
    for (; index < group.GetCount(); ++index) {
        CPrgElement* line = group.GetAt(index);
        CWString code;
        if (line->GetKind() != kPrgKindTextLine || !GetEmbeddedLineText(line, code)) break;
        const std::u16string_view text(code.GetText());
        std::u16string kept;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t afterComment = comment.Skip(text, at);
            if (afterComment != at) {
                at = afterComment;
                continue;
            }
            const WCHAR ch = text[at];
            if (text.substr(at, 2) == u"//") break;
            if (comment.Open(text, at, line)) {
                at += 2;
                continue;
            }
            if (ch == u'"' || ch == u'\'') {
                std::size_t end = at + 1;
                while (end < text.size() && text[end] != ch) end += text[end] == u'\\' ? 2 : 1;
                if (end >= text.size()) {
                    OutputCatalogueMessage(this, line, ch == u'"' ? kPaMsgDoubleQuoteMissing : kPaMsgSingleQuoteMissing);
                    kept.append(text.substr(at));
                    break;
                }
                kept.append(text.substr(at, end + 1 - at));
                at = end + 1;
                continue;
            }
            const bool isClass = IsWordAt(text, at, u"class");
            if (current.name.empty() && current.depth == 0 && (isClass || IsWordAt(text, at, u"interface"))) {
                const std::size_t wordEnd = at + (isClass ? 5 : 9);
                const std::size_t nameStart = SkipBlanks(text, wordEnd);
                const std::size_t nameEnd = SkipNameAt(text, nameStart);
                if (nameEnd == nameStart) {
                    // Reported: the rest of the line is not reported again as extra text.
                    OutputCatalogueMessage(this, line, isClass ? kPaMsgJavaClassNameInvalid : kPaMsgJavaInterfaceNameInvalid,
                                           std::u16string(text.substr(nameStart)).c_str());
                    kept.clear();
                    break;
                }
                current.name = text.substr(nameStart, nameEnd - nameStart);
                current.declaringLine = line;
                kept.append(text.substr(at, nameEnd - at));
                at = nameEnd;
                continue;
            }
            ++at;
            if (ch == u'}' && current.depth == 0) {
                OutputCatalogueMessage(this, line, kPaMsgClosingBraceUnmatched);
                continue;
            }
            kept += ch;
            if (ch == u'{') {
                ++current.depth;
            } else if (ch == u'}' && --current.depth == 0 && !current.name.empty()) {
                current.lines.emplace_back(std::move(kept), line);
                kept.clear();
                finishDeclaration();
            }
        }
        if (!current.name.empty())
            current.lines.emplace_back(std::move(kept), line);
        else if (kept.find_first_not_of(u" \t") != std::u16string::npos)
            stray.emplace_back(std::move(kept), line);
    }
    if (!stray.empty()) {
        std::u16string extra(stray.size() > 1 ? u"\r\n" : u"");
        for (std::size_t i = 0; i < stray.size(); ++i) extra += (i ? u"\r\n" : u"") + stray[i].first;
        OutputCatalogueMessage(this, stray.front().second, kPaMsgExtraEmbeddedText, extra.c_str());
    }
    if (comment.depth > 0) OutputCatalogueMessage(this, comment.opener, kPaMsgBlockCommentOpen);
    if (current.depth > 0)
        OutputCatalogueMessage(this, current.declaringLine ? current.declaringLine : group.GetAt(index - 1),
                               kPaMsgOpeningBraceUnmatched);
    return index > start ? index : start + 1;
}
