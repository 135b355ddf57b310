// MemberChainResolver: what may stand at the end of a member chain typed in a statement line, a value
// cell or an attribute value, or (limit 1, no comparator) the one element or keyword the chain names.
// Candidates come from the language's keywords, the locals of the enclosing blocks, the members of the
// enclosing class and its bases, the static methods of global classes, and the classes and packages of
// every document of the project.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "base/ptr_array.h"
#include "editor/assist/completion_items.h"
#include "editor/assist/member_chain.h"

class CInputMethodComparator;
class CPrgDocDataGroup;
class CPrgElement;

// Context kinds of a resolution.
enum ChainContextKind : int { kChainValueCell = 2, kChainAttributeValue = 5, kChainStatementLine = 8 };

// Rank values: the popup orders items of equal score and length by them, smaller first.
inline constexpr std::int64_t kRankKeywordBase = -40000;
inline constexpr std::int64_t kRankGlobalStatic = -30000;
inline constexpr std::int64_t kRankLocal = -20000;
inline constexpr std::int64_t kRankMember = -10000;

struct ChainMatch {
    std::int32_t key = -1;  // keyword index, -1 for an element
    CPrgElement* element = nullptr;
    std::int32_t score = 0;
    std::int64_t qualified = 0;  // a constant or static member reached from a static context
    std::int64_t rank = 0;
};

class MemberChainResolver {
public:
    CPrgElement* context = nullptr;
    int contextKind = kChainStatementLine;
    const CPrgDocDataGroup* group = nullptr;
    MemberChain chain;
    int assignment = 0;  // +1 the chain is assigned to, -1 it is read, 0 neither
    CInputMethodComparator* comparator = nullptr;  // null: names must equal the segments
    KeywordAvailability keywords;
    std::vector<ChainMatch> results;
    std::size_t limit = kCompletionLimit;

    void Resolve();
    bool IsOverflowed() const { return m_overflow; }
    bool EnglishWordsOff() const { return m_noEnglish; }

private:
    // The steps of Resolve, which read the chain's segments as split when it began.
    bool AddMatch(int key, CPrgElement* element, bool qualify, std::int64_t rank, int score);
    bool AcceptsLastSegment(std::size_t index);
    bool AddClassMembers(std::size_t index, CPrgElement* cls, bool fromClassName, bool staticOnly);
    // Without a comparator, only the classes (and global classes' members) of the segment's name are
    // looked at, through the project group's class index; the matches and their order are the walk's.
    bool AddDocumentClasses(std::size_t index, std::int64_t document);
    CPrgElement* GetMemberTypeClass(std::size_t index, const CPrgElement* package, const CPrgElement& member,
                                    const CMPtrArray& classWalk, bool fromClassName);
    bool IsLast(std::size_t index) const { return index + 1 == chain.segments.size(); }
    // Whether the name fits segment index; a subscripted segment fits only a name of an array type, and
    // the element that name belongs to (null: none is) is read only then.
    bool MatchSegment(std::size_t index, const WCHAR* name, bool allowCall, const CPrgElement* typed, int* score);
    bool SetUpContext();
    bool AddKeywords();
    bool AddTemplateTypes();
    bool AddLocals();
    bool AddLocal(CPrgElement& element, std::int64_t rank);
    bool AddGlobalClassStatics(std::size_t index);
    bool OffersGlobalClassStatics(const CPrgElement& globalClass) const;
    // name is the member's (or class's) name or a kept copy of it: the elements are read only once it fits.
    bool AddGlobalClassStatic(std::size_t index, CPrgElement& cls, CPrgElement& member, const WCHAR* name);
    bool AddDocumentClass(std::size_t index, CPrgElement& cls, const WCHAR* name);
    bool AddPackages(std::int64_t document);
    bool ListMembersOfType(std::size_t index, const CPrgElement& declaration, bool fromClassName);
    bool TryKeyword(int index, bool allowCall);
    bool IsOwnOrBaseClass(const CPrgElement* cls) const;

    CPrgElement* m_class = nullptr;
    std::vector<CPrgElement*> m_bases;
    bool m_overflow = false;
    std::vector<ChainSegment> m_marks;  // the chain's segments split once per resolution
    bool m_staticMethod = false;
    bool m_noEnglish = false;
    std::set<std::pair<std::size_t, const CPrgElement*>> m_walked;
};

// Members and parameters named like a keyword, comment lines and empty names are never offered.
bool IsOfferedName(const CPrgElement& element);
