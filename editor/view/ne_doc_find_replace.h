// Find and replace of a program document (the interface the IDE's find pane uses): the last text,
// options and scope, the find highlight, finding all matches, and the find and replace steps of a view.
#pragma once

#include "base/wstring.h"
#include "editor/view/ne_find_walk.h"
#include "plugin_api/doc_find_replace.h"

class CNEPrgDocData;
class CNEDocFindReplace;

// The find state of the program document that holds the data; null for data without one.
CNEDocFindReplace* GetDocFindReplace(const CNEPrgDocData& data);

class CNEDocFindReplace : public IComDocFindReplace {
public:
    explicit CNEDocFindReplace(CNEPrgDocData& data) : m_data(data) {}

    int GetFindScopeIndex() override { return m_scope; }
    const WCHAR* GetFindScopeNames() override;
    void ClearFindHighlight() override;
    BOOL FindText(const WCHAR* text, std::uint32_t options, int scope) override;
    std::uint32_t GetFindOptions() override { return m_options; }
    std::int64_t FindReplace(const WCHAR* text, const WCHAR* replacement, int mode, std::uint32_t options, int scope,
                             CComQDocViewer* viewer, BOOL* passedEnd, BOOL highlight, INT_PTR callback,
                             INT_PTR userValue) override;
    const WCHAR* GetLastFindText() override { return m_text.GetText(); }

    bool IsHighlightOn() const { return m_highlight; }
    // The last text, options and scope as a request (hidden attribute values as the options say).
    NEFindRequest GetLastRequest() const;
    // Every match of the last text with the last options and scope: each text with a match goes to the
    // callback (or, without one, to the host's find channel); returns the number of occurrences.
    std::int64_t FindAll(NEFindAllCallback callback, INT_PTR userValue);

private:
    CNEPrgDocData& m_data;
    CWString m_text;
    std::uint32_t m_options = 0;
    int m_scope = -1;
    bool m_highlight = false;
};
