// Composition of output lines.
#include "ide/shell/output_lines.h"

#include "ide/shell/ide_messages.h"
#include "port/wide_crt.h"

namespace {

// Turns one output message into finished display lines. The text loses its bell mark, gains the
// warning or error prefix if it lacks one, and is split at line feeds; each piece then gets a
// head, an indent where due, and its jump mark turned into a flag and a hint. The caller plays the
// sound reported through beep.
constexpr WCHAR kBell = 7;
constexpr WCHAR kJumpMark[] = u"@F@";

const WCHAR* PrefixOfKind(int kind) {
    if (kind == kOutputWarning) return GetIdeMessageText(kMsgCaptionWarning);
    if (kind == kOutputError) return GetIdeMessageText(kMsgCaptionError);
    return nullptr;
}

// A single line feed at the very end does not count as another line.
bool HasMoreLines(const WCHAR* text) {
    const WCHAR* feed = wcschr(text, u'\n');
    return feed && feed[1];
}

// The text split at line feeds; a carriage return before a line feed is dropped.
std::vector<CWString> SplitLines(const WCHAR* text) {
    // At least one line results, even for empty text: \"a\\r\\nb\\n\" gives \"a\", \"b\" and an
    // empty line.
    std::vector<CWString> lines;
    for (const WCHAR* start = text;;) {
        const WCHAR* feed = wcschr(start, u'\n');
        const WCHAR* end = feed ? feed : start + wcslen(start);
        // The test end > start keeps end[-1] inside the current line.
        const WCHAR* cut = feed && end > start && end[-1] == u'\r' ? end - 1 : end;
        CWString& line = lines.emplace_back();
        line.AssignN(start, cut - start);
        if (!feed) break;
        start = feed + 1;
    }
    return lines;
}

// Source a.c, number 12 and tag T give \"<a.c>, 12, <T>: \", a form ParseOutputLinePath can read
// back. With none of them the head stays empty, without the colon.
void AppendHead(CWString& out, const WCHAR* source, std::int64_t number, const WCHAR* tag) {
    if (!IsEmptyText(source)) {
        out.AppendFormat(u"<%s>", source);
        if (number > 0) out.AppendFormat(u", %I64d", number);
    } else if (number > 0) {
        out.AppendInt64(number);
    }
    if (!IsEmptyText(tag)) out.AppendFormat(out.IsEmpty() ? u"<%s>" : u", <%s>", tag);
    if (!out.IsEmpty()) out.Append(u": ");
}

}  // namespace

std::vector<COutputLine> ComposeOutputLines(const COutputMessage& message, bool& beep) {
    std::vector<COutputLine> result;
    beep = false;
    if (!message.text) return result;
    const WCHAR* text = message.text;
    if (*text == kBell) {
        beep = true;
        ++text;
    }
    CWString full;
    const WCHAR* prefix = PrefixOfKind(message.kind);
    const bool indentLater = prefix != nullptr;
    // A text of several lines gets the prefix on a line of its own, so all of its own lines are
    // indented below it; a single line follows the prefix directly.
    if (prefix && wcsncmp(text, prefix, wcslen(prefix)) != 0) {
        full.Append(prefix);
        if (HasMoreLines(text)) full.Append(u"\n");
    }
    full.Append(text);

    const std::vector<CWString> lines = SplitLines(full.GetText());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const WCHAR* body = lines[i].GetText();
        COutputLine& line = result.emplace_back();
        // The value goes on every line, but the document, source and number only on the first.
        line.value = message.value;
        if (i == 0) {
            line.document = message.document;
            AppendHead(line.text, message.source, message.line, message.tag);
        } else {
            AppendHead(line.text, nullptr, 0, message.tag);
            if (indentLater) line.text.AppendSpaces(4);
        }
        // A head the IDE wrote may open the line with "<"; text of the message may not.
        line.raw = line.text.GetText()[0] == u'<';
        const bool jump = wcsncmp(body, kJumpMark, 3) == 0;
        if (jump) {
            body += 3;
            line.flags |= kOutputLineJump;
        }
        // Control characters, tabs included, become spaces so that the line stays one line.
        for (const WCHAR* p = body; *p; ++p) line.text.AddChar(*p < 0x20 ? u' ' : *p);
        if (jump) line.text.Append(kOutputJumpHint);
    }
    return result;
}
