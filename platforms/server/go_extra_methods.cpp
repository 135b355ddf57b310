// Scanning embedded Go text of a class for its extra methods.
#include "platforms/server/go_extra_methods.h"

#include <string>
#include <string_view>

#include "model/compile/compiling_data.h"
#include "compiler/embedded_line.h"
#include "model/prg_element.h"
#include "platforms/server/server_message_table.h"

namespace {

// Walks a run of embedded text elements line by line and sets a class flag for each extra method
// declared there. ExtraMethodFlag tests the start of one line, then UpdateCommentDepth carries the
// block comment state on to the next line, also across elements. ScanExtraMethods drives both and
// returns the index where its caller can go on. The helpers rely on zero-terminated text and stop
// at the terminator.
const WCHAR* SkipBlanks(const WCHAR* p) {
    while (*p == u' ' || *p == u'\t') ++p;
    return p;
}

// At the start of a line: "func", a blank, the receiver in brackets and one of the extra methods'
// names followed by "(". Returns its flag, or 0.
std::uint32_t ExtraMethodFlag(const WCHAR* line) {
    const WCHAR* p = SkipBlanks(line);
    // Once the four characters have matched, p[4] is at worst the terminator, so the order of the
    // two tests keeps the read within the text.
    if (std::u16string_view(p).substr(0, 4) != u"func" || (p[4] != u' ' && p[4] != u'\t')) return 0;
    p = SkipBlanks(p + 4);
    if (*p != u'(') return 0;
    int depth = 0;
    // Brackets are counted so that nested ones stay part of the receiver: in "(t (*T))" the depth
    // runs 1, 2, 1, 0 and p stops on the last ")". A receiver left open on this line ends at the
    // terminator and yields 0.
    for (; *p; ++p) {
        if (*p == u'(') ++depth;
        if (*p == u')' && --depth == 0) break;
    }
    if (!*p) return 0;
    p = SkipBlanks(p + 1);
    const std::u16string_view rest(p);
    for (const auto& [name, flag] :
         {std::pair{std::u16string_view(u"_OnInitExtra"), kGoExtraInitFlag},
          std::pair{std::u16string_view(u"_OnAfterCopyExtra"), kGoExtraCopyFlag}}) {
        // Requiring "(" after the name keeps longer names out, such as "_OnInitExtra2(".
        if (rest.substr(0, name.size()) == name && *SkipBlanks(p + name.size()) == u'(') return flag;
    }
    return 0;
}

// Follows block comments across lines; quoted and raw parts are skipped and "//" ends the line.
void UpdateCommentDepth(const WCHAR* p, int& depth) {
    while (*p) {
        if (depth > 0) {
            if (p[0] == u'*' && p[1] == u'/') {
                --depth;
                p += 2;
            } else {
                ++p;
            }
        } else if (p[0] == u'/' && p[1] == u'*') {
            ++depth;
            p += 2;
        } else if (p[0] == u'/' && p[1] == u'/') {
            return;
        } else if (*p == u'"' || *p == u'\'' || *p == u'`') {
            const WCHAR quote = *p++;
            while (*p && *p != quote) p += (quote != u'`' && *p == u'\\' && p[1]) ? 2 : 1;
            if (*p) ++p;
        } else {
            ++p;
        }
    }
}

}  // namespace

std::int64_t ScanExtraMethods(const CPrgElementGroup& members, std::int64_t start, CPrgElement* classElement,
                              ICompileHelper* messages) {
    CWString code;
    if (start >= members.GetCount() || !GetEmbeddedLineText(members.GetAt(start), code)) return start + 1;
    CPrgElementCompilingData* data = classElement->GetCompilingData();
    const bool local = data && data->Declaration().aliasCategory == kAliasCategoryProgramNative;
    int depth = 0;
    std::int64_t index = start;
    for (; index < members.GetCount() && members.GetAt(index)->GetKind() == kPrgKindTextLine; ++index) {
        CPrgElement* member = members.GetAt(index);
        if (!GetEmbeddedLineText(member, code)) continue;
        const std::u16string text = code.GetText();
        // With "<=", empty text still gives one empty piece; begin then becomes size + 1 and the
        // loop ends.
        for (std::size_t begin = 0; begin <= text.size();) {
            std::size_t end = text.find(u'\n', begin);
            if (end == std::u16string::npos) end = text.size();
            std::u16string piece = text.substr(begin, end - begin);
            if (!piece.empty() && piece.back() == u'\r') piece.pop_back();
            // Needs the depth at the start of the line, so it must run before UpdateCommentDepth.
            // A line that begins inside a comment is not tested, even when the comment closes on
            // it.
            const std::uint32_t flag = depth == 0 ? ExtraMethodFlag(piece.c_str()) : 0;
            if (flag && local)
                ReportServerMessage(messages, member, kPsMsgLocalClassExtraCode);
            else if (flag && data)
                data->flags |= flag;
            UpdateCommentDepth(piece.c_str(), depth);
            begin = end + 1;
        }
    }
    return index;
}
