// The find walk over a program: the texts of every element a find scope admits (names, types, values,
// base classes, attributes, remarks, comment and statement lines), element after element in tree order,
// forward or backward, either over the whole program or from a start element around the end once and
// back to it. Options: match case (bit 0), whole word (bit 1) and skip comments (bit 2).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/wstring.h"
#include "port/win_types.h"

class CPrgElement;
class CPrgElementGroup;

inline constexpr std::uint32_t kFindMatchCase = 0x1;
inline constexpr std::uint32_t kFindWholeWord = 0x2;
inline constexpr std::uint32_t kFindSkipComments = 0x4;

struct NEFindRequest {
    const WCHAR* pattern = nullptr;
    std::uint32_t options = 0;
    int scope = -1;             // a find scope; -1 admits everything
    bool hiddenValues = false;  // hidden attribute values are searched too
};

// A searched text that holds the pattern.
struct NEFoundText {
    CPrgElement* element = nullptr;
    int kind = 0;                 // the column kinds 0 to 8
    std::int64_t attribute = -1;  // the attribute record of kinds 4 and 5
    const WCHAR* text = nullptr;  // the cell's whole text
    std::int64_t length = 0;      // the part searched: a statement's text before its "//" when comments are skipped
    std::int64_t offset = 0;      // of the first match, or of the last one when walking backward
};
// Called for each found text; false stops the walk.
using NEFindHandler = std::function<bool(const NEFoundText& found)>;

// The first (backward: the last) match lying in text[from, to), with whole words judged against the whole
// text of the given length; -1 for none.
std::int64_t FindPatternIn(const NEFindRequest& request, const WCHAR* text, std::int64_t length, std::int64_t from,
                           std::int64_t to, bool backward);

// Where a text kind stands in the order in which an element's texts are searched: attribute names and
// values share one place (ordered by record, the name first); -1 for a kind the element's texts lack.
int GetFindTextPlace(const CPrgElement& element, int kind);

class CNEFindWalk {
public:
    // start null: the whole program from the top (backward: from the bottom), ending there.
    CNEFindWalk(const NEFindRequest& request, bool backward, CPrgElement* start);

    // Visits the texts holding the pattern. From a start element the walk begins with it, passes the end
    // of the program once (the wrapped flag) and ends after reaching it again. False when the handler
    // stopped it.
    bool Run(const CPrgElementGroup& top, const NEFindHandler& handler);
    bool HasWrapped() const { return m_wrapped; }

private:
    struct Text {
        int kind;
        std::int64_t attribute;
        const WCHAR* text;
        std::int64_t length;
    };
    bool VisitElement(CPrgElement& element, const NEFindHandler& handler);
    void CollectTexts(CPrgElement& element);
    void Add(int kind, std::int64_t attribute, const WCHAR* text, std::int64_t length = -1);
    CPrgElement* Step(CPrgElement& element) const;

    const NEFindRequest& m_request;
    bool m_backward;
    CPrgElement* m_start;
    bool m_wrapped = false;
    std::vector<Text> m_texts;
    CWString m_statement;
};
