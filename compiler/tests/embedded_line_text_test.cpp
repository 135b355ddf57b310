// The target text of embedded code lines, read line after line into one buffer: what a line before
// holds must not show through on a line of no code.
#include <gtest/gtest.h>

#include <string>

#include "base/prg_element_kind.h"
#include "compiler/embedded_line.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

TEST(EmbeddedLineText, OneBufferLineAfterLine) {
    struct Row {
        const WCHAR* text;  // null for a statement
        bool code;
        std::u16string expected;
    } rows[] = {
        {u"@ a := 1", true, u"a := 1"},                    // a lone "@" line: the text after "@" and a blank
        {u"plain", false, u""},                            // outside a block
        {u"@begin", true, u""},                            // the marks themselves carry no code
        {u"x := \"//\" // c", true, u"x := \"//\" // c"},  // inside the block: the whole line
        {u"  @\tb()", true, u"b()"},                       // "@" after blanks and a tab
        {nullptr, false, u""},                             // a statement is no text line
        {u"@", true, u""},
        {u"@end", true, u""},
        {u"after", false, u""},
    };
    CPrgDocData doc{kPrgDocKindText};
    CPrgElementGroup& top = doc.GetTopGroup();
    CPrgElementGroup& body = *top.InsertNewElement(kPrgKindMethod, top.GetCount())->GetChildGroup(1);
    for (const Row& row : rows) {
        if (row.text)
            body.AppendTextLine(row.text);
        else
            body.InsertNewElement(kPrgKindStatement, body.GetCount());
    }
    CWString text;
    text.Assign(u"left from before");
    for (std::int64_t i = 0; i < body.GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetEmbeddedLineText(body.GetAt(i), text), rows[i].code);
        EXPECT_EQ(std::u16string(text.GetText()), rows[i].expected);
        EXPECT_EQ(text.GetLength(), std::int64_t(rows[i].expected.size()));
    }
}

}  // namespace
