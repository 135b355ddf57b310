// The references kept per method body: each method's uses in the order added, a method begun again
// keeps only its new uses, an uncollected method has none, and after Clear nothing is kept and the table
// takes lists again.
#include "compiler/body_references.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "compiler/tests/program_builder.h"
#include "compiler/tests/test_back_end.h"

namespace {

using Uses = std::vector<std::pair<CPrgElement*, CPrgElement*>>;

// Copies a method's uses into pairs, which EXPECT_EQ can compare as whole lists and which stay as
// they were when the table changes later.
Uses UsesOf(const CBodyReferences& table, const CPrgElement* method) {
    Uses uses;
    for (const CBodyReferences::Use& use : table.Find(method)) uses.emplace_back(use.user, use.referred);
    return uses;
}

// Three methods of one class serve as keys and as referred elements, and forty statements as
// users. All the statements lie in the first method, yet the tests also add them under the others:
// the table goes by the last Begin, not by where a user stands.
class BodyReferencesTest : public testing::Test {
protected:
    void SetUp() override {
        CPrgElement* cls = AddElement(&project.NewDocument(u"示例.引用", u"引用.tsq")->GetTopGroup(),
                                      kPrgKindClass, u"类");
        for (const WCHAR* name : {u"甲", u"乙", u"丙"}) methods.push_back(AddChild(cls, 1, kPrgKindMethod, name));
        for (int i = 0; i < 40; ++i) lines.push_back(AddChild(methods[0], 1, kPrgKindStatement, u"行"));
    }

    CTestProject project;
    std::vector<CPrgElement*> methods, lines;
};

TEST_F(BodyReferencesTest, EachMethodKeepsItsUsesInOrder) {
    CBodyReferences table;
    // Lists of very different lengths one after another, so that the shared store grows under them.
    const struct {
        // A long list, an empty one and a short one. The empty list checks that a method begun
        // without uses still counts as collected.
        int method, uses;
    } lists[] = {{0, 40}, {1, 0}, {2, 3}};
    std::vector<Uses> expected(std::size(lists));
    for (std::size_t k = 0; k < std::size(lists); ++k) {
        // Add names no method, so its uses go to the method begun last.
        table.Begin(methods[lists[k].method]);
        for (int i = 0; i < lists[k].uses; ++i) {
            // The offset k makes the lists differ although they share users: lines[0] refers to
            // methods[0] in the first list and to methods[2] in the third, so mixed-up lists would
            // show.
            CPrgElement* referred = methods[(i + k) % methods.size()];
            table.Add(lines[i], referred);
            expected[k].emplace_back(lines[i], referred);
        }
    }
    // Read back only after all lists are written, so that an earlier list damaged by a later one
    // is noticed.
    for (std::size_t k = 0; k < std::size(lists); ++k) {
        EXPECT_TRUE(table.Contains(methods[lists[k].method])) << k;
        EXPECT_EQ(UsesOf(table, methods[lists[k].method]), expected[k]) << k;
    }
    // This statement was added as a user but never begun, and only begun elements are keys.
    EXPECT_FALSE(table.Contains(lines[0]));
    EXPECT_TRUE(table.Find(lines[0]).empty());
}

TEST_F(BodyReferencesTest, ABodyCollectedAgainKeepsOnlyItsNewUses) {
    CBodyReferences table;
    table.Begin(methods[0]);
    table.Add(lines[0], methods[1]);
    table.Begin(methods[1]);
    table.Add(lines[1], methods[2]);
    // Begins the first method again after another list has followed it. Its old use must go, while
    // the list of methods[1] stays untouched.
    table.Begin(methods[0]);
    table.Add(lines[2], methods[2]);
    EXPECT_EQ(UsesOf(table, methods[0]), (Uses{{lines[2], methods[2]}}));
    EXPECT_EQ(UsesOf(table, methods[1]), (Uses{{lines[1], methods[2]}}));
    // Begin alone already drops the old uses: the method stays known, with an empty list.
    table.Begin(methods[1]);
    EXPECT_TRUE(table.Contains(methods[1]));
    EXPECT_TRUE(table.Find(methods[1]).empty());
}

TEST_F(BodyReferencesTest, ClearForgetsEveryMethodAndTheTableIsUsedAgain) {
    CBodyReferences table;
    for (CPrgElement* method : methods) {
        table.Begin(method);
        table.Add(lines[0], method);
    }
    table.Clear();
    for (CPrgElement* method : methods) {
        EXPECT_FALSE(table.Contains(method));
        EXPECT_TRUE(table.Find(method).empty());
    }
    // Only one method is begun after Clear, so the others must stay unknown.
    table.Begin(methods[2]);
    table.Add(lines[3], methods[0]);
    EXPECT_EQ(UsesOf(table, methods[2]), (Uses{{lines[3], methods[0]}}));
    // Being referred to by a use does not make a method known, and its list from before Clear does
    // not come back.
    EXPECT_FALSE(table.Contains(methods[0]));
}

}  // namespace
