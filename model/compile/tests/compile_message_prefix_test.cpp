// Tests of the kind and element prefix of compile messages.
#include "model/compile/compile_message_prefix.h"

#include <gtest/gtest.h>

#include <string>

#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Each row isolates one part of the prefix. The separator ": " appears as soon as a kind word or a
// name was written, so kind 1 without an element gives the bare text, while kind 1 with the named
// element gives "<名称>: 文本". An element without a name adds no brackets, and a null text adds
// nothing.
TEST(FormatCompileMessageTest, PrefixNamesKindAndElement) {
    CPrgElementGroup* group = new CPrgElementGroup(nullptr, nullptr);
    CPrgElement* named = group->InsertNewElement(kPrgKindVariable, 0);
    named->SetName(u"名称");
    CPrgElement* unnamed = group->InsertNewElement(kPrgKindTextLine, 1);
    const struct {
        const CPrgElement* element;
        int kind;
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {named, kCompileMessageWarning, u"文本", u"前警告<名称>: 文本"},
        {named, kCompileMessageError, u"文本", u"前错误<名称>: 文本"},
        {nullptr, kCompileMessageError, u"文本", u"前错误: 文本"},
        {unnamed, kCompileMessageWarning, u"文本", u"前警告: 文本"},
        {nullptr, 1, u"文本", u"前文本"},
        {named, 1, u"文本", u"前<名称>: 文本"},
        {nullptr, kCompileMessageError, u"", u"前错误: "},
        {nullptr, 0, nullptr, u"前"},
    };
    for (const auto& c : cases) {
        // The buffer starts with one character, so a formatter that replaced the text instead of
        // appending to it would fail every row.
        CWString out(u"前");
        FormatCompileMessage(c.element, c.kind, c.text, out);
        EXPECT_EQ(std::u16string(out.GetText()), c.expected);
        EXPECT_EQ(out.GetLength(), static_cast<std::int64_t>(std::u16string(c.expected).size()));
    }
    group->Release();
}

}  // namespace
