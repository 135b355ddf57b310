// Program documents with a text and bookmarks, saved with the document, for the find bar and bookmark
// tests. The text is searched for whole occurrences of a word (case as asked); the caret of the find
// steps is the offset after the last match, and passing an end wraps round.
#pragma once

#include <string>
#include <vector>

#include "ide/tests/viewer_doc_provider.h"
#include "plugin_api/com_query.h"
#include "plugin_api/doc_find_replace.h"

// Saved as one line of fields parted by bars, so name and remark must hold neither a bar nor a
// line break, or ReadBookmarks would split them wrongly.
struct TestBookmark {
    std::int64_t element;
    std::int64_t line;
    std::u16string name, remark;
};

// A viewer document that is also its own find interface. Searches go through Matches, which gives
// offsets into text; FindReplace then counts, replaces or steps with them. What it was last asked
// is kept in public members for the tests.
class SearchDocument : public ViewerDocument, public IComDocFindReplace {
public:
    SearchDocument() : ViewerDocument(&kEditorRow) {}

    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        return AnswerComInterfaces<IComDocFindReplace>(this, id);
    }
    // Writes the text as block 1 and the bookmarks as block 2, the ids that LoadSelfData expects.
    // Block lengths are in bytes, two for each UTF-16 unit. An empty part writes no block and
    // counts as success.
    bool SaveSelfData(CBaseOutputStream& stream) override {
        std::u16string marks;
        for (const TestBookmark& mark : bookmarks)
            marks += std::u16string(Number(mark.element)) + u'|' + Number(mark.line) + u'|' + mark.name + u'|' +
                     mark.remark + u'\n';
        // An empty document saves as the bare frame.
        return (text.empty() || stream.WriteBlockHeader(1, text.data(), std::int64_t(text.size() * 2))) &&
               (marks.empty() || stream.WriteBlockHeader(2, marks.data(), std::int64_t(marks.size() * 2)));
    }
    // Called with one block at a time; length is in bytes, hence the halving. Other ids are
    // answered with false.
    bool LoadSelfData(std::int32_t id, std::int32_t, const BYTE* data, std::int64_t length, const WCHAR*) override {
        const std::u16string value(reinterpret_cast<const char16_t*>(data), std::size_t(length / 2));
        if (id == 1) text = value;
        if (id == 2) ReadBookmarks(value);
        return id == 1 || id == 2;
    }

    // IComDocFindReplace
    int GetFindScopeIndex() override { return lastScope; }
    const WCHAR* GetFindScopeNames() override { return u"名称|注释"; }
    void ClearFindHighlight() override { highlighted.clear(); }
    // Answers whether there is a match without moving the caret or recording the search.
    BOOL FindText(const WCHAR* what, std::uint32_t options, int) override { return Matches(what, options).size() > 0; }
    std::uint32_t GetFindOptions() override { return lastOptions; }
    std::int64_t FindReplace(const WCHAR* what, const WCHAR* replacement, int mode, std::uint32_t options, int scope,
                             CComQDocViewer* viewer, BOOL* passedEnd, BOOL highlight, INT_PTR, INT_PTR) override {
        lastText = what;
        lastOptions = options;
        lastScope = scope;
        viewers.push_back(viewer);
        // Mode 3 sets or clears the highlighted text and searches nothing. Mode 2 replaces all
        // matches, or with a null replacement just counts them. Mode 1 steps forward and any other
        // mode backward.
        if (mode == 3) {
            highlighted = highlight ? what : u"";
            return 0;
        }
        const std::vector<std::size_t> found = Matches(what, options);
        if (mode == 2) {
            if (replacement) ReplaceAll(found, std::u16string(what).size(), replacement);
            return std::int64_t(found.size());
        }
        return Step(found, mode == 1, passedEnd);
    }
    const WCHAR* GetLastFindText() override { return lastText.c_str(); }
    void RedrawMarkMargins() override { ++marginRedraws; }

    // Bookmarks
    std::int64_t GetBookmarks(CMMem& buffer) override {
        // The records point into the strings of bookmarks, so what the caller gets is valid until
        // a bookmark is changed, added or removed.
        std::vector<CQDocBookmarkRecord> records;
        for (const TestBookmark& mark : bookmarks)
            records.push_back({mark.name.c_str(), mark.remark.c_str(), mark.element, mark.line});
        // Emptied first, because Append adds to what the buffer holds and the result must match
        // the returned count.
        buffer.SetSize(0);
        buffer.Append(records.data(), std::int64_t(records.size() * sizeof(CQDocBookmarkRecord)));
        return std::int64_t(records.size());
    }
    BOOL GetBookmark(std::int64_t element, CQDocBookmarkRecord* record) override {
        for (const TestBookmark& mark : bookmarks)
            if (mark.element == element) {
                *record = {mark.name.c_str(), mark.remark.c_str(), mark.element, mark.line};
                return 1;
            }
        return 0;
    }
    // An element has at most one bookmark: setting it again changes name and remark and keeps the
    // line. A new bookmark uses the element number as its line too.
    BOOL SetBookmark(std::int64_t element, const WCHAR* name, const WCHAR* remark) override {
        for (TestBookmark& mark : bookmarks)
            if (mark.element == element) {
                mark.name = name;
                mark.remark = remark;
                return 1;
            }
        bookmarks.push_back({element, element, name, remark});
        return 1;
    }
    BOOL RemoveBookmark(std::int64_t element) override {
        const auto before = bookmarks.size();
        std::erase_if(bookmarks, [element](const TestBookmark& mark) { return mark.element == element; });
        // The list is shorter if something was removed, so an element without a bookmark gives 0.
        return bookmarks.size() < before;
    }
    BOOL FindBookmark(const WCHAR* name, CQDocBookmarkRecord* record) override {
        // An empty name finds nothing, even when a bookmark without a name exists.
        for (const TestBookmark& mark : bookmarks)
            if (!IsEmptyText(name) && mark.name == name) return GetBookmark(mark.element, record);
        return 0;
    }

    std::u16string text;
    std::vector<TestBookmark> bookmarks;
    std::u16string lastText, highlighted;
    std::uint32_t lastOptions = 0;
    int lastScope = -1;
    std::size_t caret = 0;
    int marginRedraws = 0;
    std::vector<CComQDocViewer*> viewers;

private:
    static std::u16string Number(std::int64_t value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }
    // Reads what SaveSelfData wrote and replaces the present bookmarks. Each record must end with
    // a line break and have four fields.
    void ReadBookmarks(const std::u16string& all) {
        bookmarks.clear();
        std::size_t start = 0;
        while (start < all.size()) {
            const std::size_t end = all.find(u'\n', start);
            std::vector<std::u16string> fields;
            // The <= matters for an empty remark. In "12|3|a|" and a line break, the break is at 7
            // and the last field starts at 7 too; with < it would be lost and fields[3] would not
            // exist. Limiting bar to end keeps the search inside this record.
            for (std::size_t at = start; at <= end;) {
                const std::size_t bar = std::min(all.find(u'|', at), end);
                fields.push_back(all.substr(at, bar - at));
                at = bar + 1;
            }
            bookmarks.push_back({std::stoll(std::string(fields[0].begin(), fields[0].end())),
                                 std::stoll(std::string(fields[1].begin(), fields[1].end())), fields[2], fields[3]});
            start = end + 1;
        }
    }
    // Units above 0x7F count as parts of a word, so a whole-word search does not match a word that
    // directly touches Chinese text.
    static bool IsWordUnit(char16_t c) { return std::isalnum(c) || c == u'_' || c > 0x7F; }
    std::vector<std::size_t> Matches(const WCHAR* what, std::uint32_t options) const {
        std::vector<std::size_t> found;
        const std::u16string needle = what ? what : u"";
        if (needle.empty()) return found;
        // Lowers ASCII letters alone and unit by unit, so the length stays the same and offsets
        // found in the lowered copy fit the real text.
        const auto lower = [](std::u16string s) {
            for (char16_t& c : s)
                if (c < 0x80) c = char16_t(std::tolower(c));
            return s;
        };
        const std::u16string hay = options & 1 ? text : lower(text);
        const std::u16string key = options & 1 ? needle : lower(needle);
        // Bit 1 of the options keeps the case, bit 2 asks for whole words. The search goes on
        // behind each hit, so matches do not overlap: "aa" in "aaaa" is found at 0 and 2.
        for (std::size_t at = hay.find(key); at != std::u16string::npos; at = hay.find(key, at + key.size())) {
            const bool whole = (at == 0 || !IsWordUnit(hay[at - 1])) &&
                               (at + key.size() == hay.size() || !IsWordUnit(hay[at + key.size()]));
            if (!(options & 2) || whole) found.push_back(at);
        }
        return found;
    }
    void ReplaceAll(const std::vector<std::size_t>& found, std::size_t length, const WCHAR* replacement) {
        // Goes from the last match to the first, since a replacement of another length shifts what
        // follows it. In "a b a" the match at 4 is replaced first and the one at 0 keeps its
        // offset.
        for (auto at = found.rbegin(); at != found.rend(); ++at) text.replace(*at, length, replacement);
        if (!found.empty()) modified = 1;
    }
    std::int64_t Step(const std::vector<std::size_t>& found, bool next, BOOL* passedEnd) {
        if (found.empty()) return 0;
        std::size_t target = next ? found.front() : found.back();
        bool wrapped = true;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const std::size_t at = next ? found[i] : found[found.size() - 1 - i];
            // caret is one past the start of the last match, so neither direction finds that match
            // again. With matches at 0, 4 and 8 and caret 5, next gives 8 and previous gives 0.
            // From caret 1, previous finds none before it, so the last match, 8, is taken and
            // passedEnd becomes 1.
            if (next ? at >= caret : at + 1 < caret) {
                target = at;
                wrapped = false;
                break;
            }
        }
        if (passedEnd) *passedEnd = wrapped ? 1 : 0;
        caret = target + 1;
        return 1;
    }
};

class SearchDocProvider : public ViewerDocProvider {
public:
    int CreateDocument(const WCHAR* extension, CComQDocument** document) override {
        // Documents with the extension q, in either case, become searchable ones; other extensions
        // are left to the base provider.
        if (_wcsicmp(extension, u"q") != 0) return ViewerDocProvider::CreateDocument(extension, document);
        auto* made = new SearchDocument;
        // The document is handed out as a plain pointer and refers back to this provider.
        made->manager = this;
        *document = made;
        return 0;
    }
};
