// Which texts of which elements each find scope admits.
#include <gtest/gtest.h>

#include <string>

#include "editor/document/ne_find_scope.h"
#include "model/prg_doc_data.h"

namespace {

class EditorFindScope : public testing::Test {
protected:
    // Appends an element to a child group of the parent, or to the top group when parent is null,
    // in which case which is ignored. In the tree below group 1 of a class takes its members, and
    // groups 0 and 1 of a method take parameters and body.
    CPrgElement* Add(CPrgElement* parent, int which, int kind) {
        CPrgElementGroup& group = parent ? *parent->GetChildGroup(which) : doc.GetTopGroup();
        return group.InsertNewElement(kind, group.GetCount());
    }

    CPrgDocData doc{kPrgDocKindText};
};

}  // namespace

TEST_F(EditorFindScope, ElementsAndTextKinds) {
    CPrgElement* package = Add(nullptr, 0, kPrgKindPackage);
    CPrgElement* cls = Add(nullptr, 0, kPrgKindClass);
    // Constants and variables appear with the same kind at several places, as members, parameters
    // and locals. The expected rows differ, so a scope has to judge by the place in the tree and
    // not by the kind alone.
    CPrgElement* memberConst = Add(cls, 1, kPrgKindConstant);
    CPrgElement* memberVar = Add(cls, 1, kPrgKindVariable);
    CPrgElement* method = Add(cls, 1, kPrgKindMethod);
    CPrgElement* param = Add(method, 0, kPrgKindVariable);
    CPrgElement* localConst = Add(method, 1, kPrgKindConstant);
    CPrgElement* localVar = Add(method, 1, kPrgKindVariable);
    CPrgElement* statement = Add(method, 1, kPrgKindStatement);
    CPrgElement* comment = Add(nullptr, 0, kPrgKindTextLine);

    // For each element, the scopes that admit its name (text kind 0), or its line (8) for lines.
    const struct {
        CPrgElement* element;
        // Read by position: the package row has x at 2, 3, 14 and 15, so those four scopes admit
        // its name. The statement row has x at 0, 1 and 34.
        std::u16string admitting;  // one character per scope 0-34: 'x' admits
    } names[] = {
        {package, u"..xx..........xx..................."},
        {cls, u"..x.x.........x.x.................."},
        {memberConst, u"..x...xx......x...xx..............."},
        {memberVar, u"..x......x.xx.x......x.xx.........."},
        {method, u"..x..x........x..x................."},
        {param, u"..x......xx...x......xx............"},
        {localConst, u"x.x...x.x.....x...x.x.............."},
        {localVar, u"x.x......x.x.xx......x.x.x........."},
        {statement, u"xx................................x"},
        {comment, u"xx...............................x."},
    };
    for (const auto& c : names) {
        // A row with a missing or extra dot would shift all later scopes, so its length is checked
        // before it is indexed.
        ASSERT_EQ(c.admitting.size(), std::size_t(kNEFindScopeCount));
        // The kind constants of the statement and the text line do not exceed kPrgKindStatement,
        // so those two are asked about their line, and the other elements about their name.
        for (int scope = 0; scope < kNEFindScopeCount; ++scope)
            EXPECT_EQ(IsInFindScope(scope, *c.element, c.element->GetKind() <= kPrgKindStatement ? 8 : 0),
                      c.admitting[std::size_t(scope)] == u'x')
                << "scope " << scope << ", element kind " << c.element->GetKind();
    }

    // Column scopes by text kind; line texts only in 0, 1, 33 and 34.
    const struct {
        // The same element can be admitted for one text and refused for another: scope 26 takes
        // text kind 4 of the variable but not 5. The last two rows, -1 and 35, lie on either side
        // of the valid range 0 to 34 and restrict nothing.
        int scope;
        CPrgElement* element;
        int textKind;
        bool admitted;
    } columns[] = {
        {26, memberVar, 4, true},  {26, memberVar, 5, false}, {27, param, 1, true},   {28, param, 1, false},
        {28, method, 1, true},     {29, cls, 3, true},        {30, memberVar, 2, true}, {31, memberVar, 5, true},
        {32, method, 7, true},     {32, cls, 6, true},        {32, cls, 0, false},     {1, comment, 8, true},
        {1, statement, 0, false},  {0, comment, 8, true},     {-1, cls, 5, true},      {35, cls, 5, true},
    };
    for (const auto& c : columns)
        EXPECT_EQ(IsInFindScope(c.scope, *c.element, c.textKind), c.admitted) << c.scope << " " << c.textKind;
}

TEST_F(EditorFindScope, CaptionsInIndexOrder) {
    const std::u16string names = GetFindScopeNames();
    // Starts at 1 because captions are separated, not ended, by a bar: 34 bars make 35 captions.
    std::size_t count = 1, start = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == u'|') ++count;
    EXPECT_EQ(count, std::size_t(kNEFindScopeCount));
    // Checking the first and the last caption ties both ends of the list to scopes 0 and 34;
    // together with the count this catches a caption that was dropped or added.
    EXPECT_EQ(names.substr(start, names.find(u'|')), u"非定义表及方法体");
    EXPECT_EQ(names.substr(names.rfind(u'|') + 1), u"方法内语句行");
}
