// The name block of the program-structure search: entries in result-line order (ASCII case folded,
// the kind's name taking part, equal lines in walk order), the names and result lines that neighbouring
// entries share, the result lines themselves and the search over the block.
#include "ide/docs/structure_viewer/prg_struct_name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/doc_info_records.h"
#include "base/text_search.h"
#include "ide/docs/structure_viewer/prg_struct_notes.h"

namespace {

constexpr std::int32_t kPackageKind = 2;  // "包"
constexpr std::int32_t kClassKind = 3;    // "类"
constexpr std::int32_t kMethodKind = 14;  // "通常方法"

CQDocStructItem* NewItem(const WCHAR* name, std::int32_t kindIndex) {
    auto* item = new CQDocStructItem;
    item->m_name = name;
    item->m_kindIndex = kindIndex;
    return item;
}

// Adds a child to parent (the list takes the reference) and returns it.
CQDocStructItem* AddChild(CQDocStructItem* parent, const WCHAR* name, std::int32_t kindIndex) {
    CQDocStructItem* child = NewItem(name, kindIndex);
    child->m_parent = parent;
    parent->m_children.Append(child);
    return child;
}

// The notes of outlines, as the structure tree makes them, and the note of each outline item.
struct Noted {
    CPrgStructNotes notes;
    std::map<const CQDocStructItem*, const CPrgStructNote*> of;

    const CPrgStructNote* Add(const CQDocStructItem* root) {
        const CPrgStructNote* note = notes.Add(root, 1);
        Map(root, note);
        return note;
    }
    std::vector<const CPrgStructNote*> Of(const std::vector<const CQDocStructItem*>& items) const {
        std::vector<const CPrgStructNote*> notes;
        for (const CQDocStructItem* item : items) notes.push_back(of.at(item));
        return notes;
    }

private:
    void Map(const CQDocStructItem* item, const CPrgStructNote* note) {
        of[item] = note;
        const CPrgStructNote* child = note->FirstChild();
        for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i, child = child->NextSibling())
            Map(item->m_children.GetAt(i), child);
    }
};

TEST(PrgStructNameIndex, EntriesFollowTheResultLinesAndKeepWalkOrderAmongEquals) {
    // Two outlines whose walk order differs from the order of their result lines.
    CQDocStructItem* first = NewItem(u"Pkg", kPackageKind);
    CQDocStructItem* beta = AddChild(first, u"beta", kClassKind);
    CQDocStructItem* alp = AddChild(beta, u"alp", -1);
    CQDocStructItem* upperMethod = AddChild(first, u"Alpha", kMethodKind);
    CQDocStructItem* lowerMethod = AddChild(first, u"alpha", kMethodKind);
    CQDocStructItem* upperClass = AddChild(first, u"Alpha", kClassKind);
    CQDocStructItem* second = NewItem(u"pkg", kPackageKind);
    CQDocStructItem* secondUpperMethod = AddChild(second, u"Alpha", kMethodKind);
    CQDocStructItem* secondAlp = AddChild(second, u"alp", -1);

    CPrgStructNameIndex index;
    Noted noted;
    index.Reset({noted.Add(first), noted.Add(second)});
    // "alp" ends before "alpha ..."; "类" (U+7C7B) sorts before "通" (U+901A); equal lines stay in walk
    // order, outline after outline, so the two "Alpha" methods are not neighbours.
    const std::vector<const CQDocStructItem*> expected{
        alp, secondAlp, upperClass, upperMethod, lowerMethod, secondUpperMethod, beta, first, second};
    for (int pass = 0; pass < 2; ++pass) {  // the second reads the filled block
        SCOPED_TRACE(pass);
        std::vector<const CPrgStructNote*> items;
        for (const CPrgStructNameIndex::Entry& entry : index.GetEntries()) {
            items.push_back(entry.item);
            EXPECT_EQ(std::u16string(index.GetName(entry)), std::u16string(entry.item->name));
            std::u16string line;
            CPrgStructNameIndex::AppendLine(line, entry.item->name, entry.item->kindIndex);
            EXPECT_EQ(std::u16string(index.GetLine(entry)), line);
            EXPECT_EQ(entry.kindIndex, entry.item->kindIndex);
        }
        EXPECT_EQ(items, noted.Of(expected));
    }
    // Only the two neighbouring "alp" entries share their name and line.
    const std::vector<CPrgStructNameIndex::Entry>& entries = index.GetEntries();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(index.GetName(entries[i]) == index.GetName(entries[i - 1]), i == 1);
        EXPECT_EQ(index.GetLine(entries[i]) == index.GetLine(entries[i - 1]), i == 1);
    }

    index.Reset({noted.of.at(second)});  // a new set of outlines is indexed afresh
    std::vector<const CPrgStructNote*> items;
    for (const CPrgStructNameIndex::Entry& entry : index.GetEntries()) {
        items.push_back(entry.item);
        EXPECT_EQ(std::u16string(index.GetName(entry)), std::u16string(entry.item->name));
    }
    EXPECT_EQ(items, noted.Of({secondAlp, secondUpperMethod, second}));
    first->Release();
    second->Release();
}

TEST(PrgStructNameIndex, ResultLines) {
    struct Case {
        const WCHAR* name;
        std::int32_t kindIndex;
        std::u16string line;
    } cases[] = {
        {u"甲", kClassKind, u"甲 (类)"},
        {u"run", kMethodKind, u"run (通常方法)"},
        {u"甲", -1, u"甲"},   // no kind
        {u"甲", 999, u"甲"},  // a kind without a name
        {u"", kPackageKind, u" (包)"},
    };
    for (const Case& c : cases) {
        std::u16string line = u"前";  // appended after what the text holds
        CPrgStructNameIndex::AppendLine(line, c.name, c.kindIndex);
        EXPECT_EQ(line, u"前" + c.line) << c.kindIndex;
    }
}

TEST(PrgStructNameIndex, FindNamesReadsEachNameOfTheBlockWithoutAsciiCase) {
    // Empty names, names shorter than the text, a match at the very end of a name and of the block;
    // repeated names, also with case variants and another kind between them.
    CQDocStructItem* root = NewItem(u"Pkg", kPackageKind);
    for (const WCHAR* name :
         {u"xaBy", u"", u"a", u"AB", u"ab", u"AB", u"bA", u"找K1", u"类找", u"Ab找", u"a", u"yab"})
        AddChild(root, name, -1);
    AddChild(root, u"AB", kMethodKind);
    AddChild(root, u"", -1);
    CPrgStructNameIndex index;
    Noted noted;
    index.Reset({noted.Add(root)});
    struct Case {
        const WCHAR* text;
        std::vector<std::u16string> names;  // sorted
    } cases[] = {
        {u"ab", {u"AB", u"AB", u"AB", u"Ab找", u"ab", u"xaBy", u"yab"}},
        {u"AB", {u"AB", u"AB", u"AB", u"Ab找", u"ab", u"xaBy", u"yab"}},
        {u"b找", {u"Ab找"}},
        {u"找", {u"Ab找", u"找K1", u"类找"}},
        {u"找K12", {}},  // longer than the last name, which it starts like
        {u"abc", {}},
        {u"a", {u"AB", u"AB", u"AB", u"Ab找", u"a", u"a", u"ab", u"bA", u"xaBy", u"yab"}},
        {u"", {}},
    };
    std::vector<std::uint32_t> found{7};  // what a search leaves behind is dropped
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        index.FindNames(c.text, found);
        const std::vector<CPrgStructNameIndex::Entry>& entries = index.GetEntries();
        std::vector<std::uint32_t> foundEntries;  // the entries of the runs found, in run order
        for (const std::uint32_t run : found)
            for (const CPrgStructNameIndex::Entry& entry : index.GetRunEntries(run))
                foundEntries.push_back(std::uint32_t(&entry - entries.data()));
        std::vector<std::uint32_t> walked;  // every entry whose item's name holds the text, one at a time
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (*c.text && FindTextNoCase(entries[i].item->name, c.text)) walked.push_back(i);
        EXPECT_EQ(foundEntries, walked);
        std::vector<std::u16string> names;
        for (const std::uint32_t i : foundEntries) names.emplace_back(entries[i].item->name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
    }
    root->Release();
}

// The entries of the runs FindNames gives, in run order, against every entry whose item's name holds
// the text, one at a time.
void ExpectFindNamesAgreesWithWalk(CPrgStructNameIndex& index, const std::u16string& text) {
    std::vector<std::uint32_t> found;
    index.FindNames(text.c_str(), found);
    const std::vector<CPrgStructNameIndex::Entry>& entries = index.GetEntries();
    std::vector<std::uint32_t> foundEntries, walked;
    for (const std::uint32_t run : found)
        for (const CPrgStructNameIndex::Entry& entry : index.GetRunEntries(run))
            foundEntries.push_back(std::uint32_t(&entry - entries.data()));
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        if (!text.empty() && FindTextNoCase(entries[i].item->name, text.c_str())) walked.push_back(i);
    EXPECT_EQ(foundEntries, walked) << std::string(text.begin(), text.end());
}

TEST(PrgStructNameIndex, FindNamesAgreesWithAWalkOnRandomNamesAndAfterReset) {
    // Few units, both cases of two letters and a unit above ASCII, so that names repeat, hold a unit
    // several times and hold the text at any place; texts of up to four units, some of a unit no name
    // holds. Each round indexes new outlines in the same index: nothing of the last round's lists may
    // remain.
    const std::u16string alphabet = u"aAbB找1";
    std::mt19937 random(65);
    const auto randomText = [&](int maxLength, const std::u16string& units) {
        std::u16string text(std::size_t(random() % (maxLength + 1)), u' ');
        for (char16_t& unit : text) unit = units[random() % units.size()];
        return text;
    };
    CPrgStructNameIndex index;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::u16string> names;  // kept alive for the items
        CQDocStructItem* roots[2] = {NewItem(u"Pkg", kPackageKind), NewItem(u"pkg", kPackageKind)};
        names.reserve(400);
        for (int i = 0; i < 400; ++i) {
            names.push_back(randomText(6, alphabet));
            CQDocStructItem* parent = roots[random() % 2];
            if (parent->m_children.GetCount() > 0 && random() % 3 == 0)
                parent = parent->m_children.GetAt(std::int64_t(random() % parent->m_children.GetCount()));
            AddChild(parent, names.back().c_str(), random() % 2 ? kMethodKind : -1);
        }
        Noted noted;
        index.Reset({noted.Add(roots[0]), noted.Add(roots[1])});
        for (int i = 0; i < 200; ++i) ExpectFindNamesAgreesWithWalk(index, randomText(4, alphabet + u"z"));
        for (CQDocStructItem* root : roots) root->Release();
    }
}

}  // namespace
