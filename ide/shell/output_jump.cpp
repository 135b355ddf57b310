// Where an output line leads.
#include "ide/shell/output_jump.h"

#include <cstring>

#include "ide/shell/frame_documents.h"
#include "ui/edit_log_buffer.h"

namespace {

// Finds out where an output line leads and goes there. The target travels in the log record's raw
// bytes, written and read by a matching pair of functions, while a path and line number are parsed
// from the text. HandleOutputLine tries a quoted file first, then the path in angle brackets, then
// the recorded document.
bool IsBlank(WCHAR c) { return c <= 0x20; }

// The text between the first two double quotes; false when there are not two.
bool QuotedFile(const WCHAR* text, std::u16string& file) {
    const std::u16string_view view(text ? text : u"");
    const std::size_t open = view.find(u'"');
    // For a \"b.c\" x the quotes are at 2 and 6, which gives the 3 characters from 3 on.
    const std::size_t close = open == view.npos ? view.npos : view.find(u'"', open + 1);
    if (close == view.npos) return false;
    file.assign(view.substr(open + 1, close - open - 1));
    return true;
}

}  // namespace

COutputLineTarget ReadOutputLineTarget(const CEditLogRecord* record) {
    COutputLineTarget target;
    if (!record) return target;
    // Bytes 0 to 7 of head hold the element id and the pointer starts at byte 8;
    // WriteOutputLineTarget must keep the same layout.
    std::memcpy(&target.elementId, record->head, 8);
    std::memcpy(&target.document, record->head + 8, sizeof(CComObject*));
    target.flags = record->tail;
    return target;
}

void WriteOutputLineTarget(const COutputLineTarget& target, CEditLogRecord& record) {
    std::memcpy(record.head, &target.elementId, 8);
    std::memcpy(record.head + 8, &target.document, sizeof(CComObject*));
    record.tail = target.flags;
}

bool ParseOutputLinePath(const WCHAR* text, std::u16string& path, std::int64_t& line) {
    if (!text || text[0] != u'<') return false;
    const WCHAR* end = text + 1;
    while (*end && *end != u'>') ++end;
    if (!*end || end == text + 1) return false;
    path.assign(text + 1, end);
    line = 0;
    if (end[1] != u',') return true;
    const WCHAR* p = end + 2;
    while (*p && IsBlank(*p)) ++p;
    // The loop's bound keeps number * 10 + 9 from overflowing. A longer number stops at a digit,
    // which is no valid end, so line stays 0. \"<a.c>, 12: x\" gives 12, \"<a.c>,12x\" gives 0,
    // and both return true.
    std::int64_t number = 0;
    const WCHAR* digits = p;
    while (*p >= u'0' && *p <= u'9' && number < (INT64_MAX - 9) / 10) number = number * 10 + (*p++ - u'0');
    if (p != digits && (!*p || IsBlank(*p) || *p == u',' || *p == u':')) line = number;
    return true;
}

bool HandleOutputLine(const COutputLineTarget& target, const WCHAR* text, bool query,
                      IFrameDocumentSource& documents, IFolderShower& folders) {
    std::u16string file;
    if ((target.flags & kOutputLineNamesFile) && QuotedFile(text, file)) {
        if (!query) folders.ShowInFolder(file.c_str());
        return true;
    }
    const bool anglePath = text && text[0] == u'<';
    // Answered before parsing, so that a query never opens a document.
    if (query && anglePath) return true;
    IFrameDocument* document = nullptr;
    std::int64_t line = 0;
    std::u16string path;
    if (anglePath && ParseOutputLinePath(text, path, line))
        document = documents.OpenDocumentPath(path.c_str());
    if (!document) {
        // The number belonged to the path in the text, not to the recorded document.
        line = 0;
        document = target.document ? documents.FindDocumentOfPluginDoc(target.document) : nullptr;
        if (!document) return false;
    }
    if (query) return true;
    documents.ShowPlace(document, target.elementId, line);
    return true;
}
