// Program documents made by the editor's document manager: creation by extension, saving in a target
// format with the text-form settings, bookmarks on parameter lines, and the states the host reads.
#include "editor/document/ne_document.h"

#include <gtest/gtest.h>

#include <string>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/ne_setting_groups.h"
#include "editor/tests/editor_options_fixture.h"

namespace {

// The text carries two classes, only the first marked 公开, and one 如果 statement inside a method;
// the class counts and the bookmark test below rest on exactly these.
constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例.计数\n"
    u"\n"
    u"类 计数器 <公开> {\n"
    u"    变量 总数 为 整数 <公开>\n"
    u"\n"
    u"    方法 累加 <公开 类型 = 整数> {\n"
    u"        参数 n 为 整数\n"
    u"        变量 和 为 整数 = 0\n"
    u"        如果 (n > 0) {\n"
    u"            和 = 和 + n\n"
    u"        }\n"
    u"        返回 (和);\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 空类 {\n"
    u"}\n";

// Every document comes from Create, which files it in made, so a test body never calls Release
// itself. The plugin is a member and therefore still exists while TearDown releases the documents.
class EditorDocumentsTest : public EditorOptionsLookTest {
protected:
    // This also runs after a failed ASSERT has left the test body early. The settings are reached
    // through a global accessor, so a value left at 1 would change how later tests in the same
    // process save text.
    void TearDown() override {
        for (CComQDocument* document : made) document->Release();
        GetNEDocSetting().text_prg_save_en_keyword = 0;
        GetNEDocSetting().text_prg_save_ignore_edit_info = 0;
        EditorOptionsLookTest::TearDown();
    }

    // Returns a borrowed pointer, or null when the manager refuses the extension. The check is an
    // EXPECT because ASSERT needs a function returning void, so a caller that could get null has
    // to test for it.
    CComNEDocument* Create(const WCHAR* extension) {
        CComQDocument* document = nullptr;
        EXPECT_EQ(plugin.GetDocManager().CreateDocument(extension, &document), 0);
        if (document) made.push_back(document);
        return static_cast<CComNEDocument*>(document);
    }
    // A structured document holding kProgram.
    CComNEDocument* CreateProgram() {
        CComNEDocument* document = Create(u"q");
        CWString report;
        // A new document is not empty: it already holds a class without a name, as the last test
        // shows. Without this call that class could be counted along with those of kProgram.
        document->GetData().Clear();
        EXPECT_TRUE(document->GetData().LoadFromSourceText(kProgram, &report)) << ToUtf8(report.GetText());
        // The bookmark and class-count tests read ordinals, so the numbering is brought up to date
        // once the elements are in place.
        document->GetData().RenumberLines();
        return document;
    }

    // Saves and checks both the result and the error text, then returns the bytes written. A
    // conversion that should be refused passes expected as 0 together with the message it must
    // give.
    static CMMem Save(CComQDocument& document, const WCHAR* extension, BOOL expected = 1,
                      const char16_t* expectedError = u"") {
        CMMem bytes;
        CMemoryOutputStream stream(bytes);
        // Starting with a text that no caller expects proves that SaveToStream clears the error on
        // success as well as setting it on failure.
        CWString error(u"stale");
        EXPECT_EQ(document.SaveToStream(&stream, extension, error), expected) << ToUtf8(extension);
        // The stream is flushed before bytes is returned, so that nothing written is still waiting
        // in the stream.
        EXPECT_TRUE(stream.Flush());
        EXPECT_EQ(std::u16string(error.GetText()), expectedError);
        return bytes;
    }
    // ASSERT_TRUE leaves only this helper, not the calling test, which goes on with whatever the
    // document then holds.
    static void Load(CComQDocument& document, const CMMem& bytes) {
        CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
        ASSERT_TRUE(document.LoadFrom(stream, nullptr));
    }
    static std::u16string SourceText(CComNEDocument& document) {
        CWString text;
        document.GetData().WriteSourceText(text);
        return text.GetText();
    }
    // Used only for failure messages. Each UTF-16 unit becomes one to three bytes: 类 is 0x7C7B, at
    // least 0x800, and gives E7 B1 BB. A null pointer gives an empty string.
    static std::string ToUtf8(const char16_t* text) {
        std::string out;
        for (; text && *text; ++text) {
            const unsigned c = *text;
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    CNEComLibPlugin plugin;
    // Holds the creation reference of each document. These are raw pointers, so destroying the
    // vector releases nothing; TearDown does that.
    std::vector<CComQDocument*> made;
};

// Searches depth first and returns the first match, or null. An element is tested before its child
// groups 0 and 1, and both of those before its next sibling.
CPrgElement* FindStatement(CPrgElementGroup& group, const char16_t* name) {
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        CPrgElement* element = group.GetAt(i);
        // The kind is compared as well as the name, so a variable or method of the same name is
        // passed over, though its children are still searched.
        if (element->GetKind() == kPrgKindStatement && std::u16string(element->GetName()) == name)
            return element;
        for (int which = 0; which < 2; ++which)
            if (CPrgElementGroup* children = element->GetChildGroupIfAny(which))
                if (CPrgElement* found = FindStatement(*children, name)) return found;
    }
    return nullptr;
}

}  // namespace

TEST_F(EditorDocumentsTest, CreateDocumentByExtension) {
    const CQDocTypeRow* rows = plugin.GetDocManager().GetDocTypes();
    // The extensions are in mixed case, so the lookup has to ignore case. Table order differs from
    // kind order: row 1 is kind 2 and row 2 is kind 1. This local array hides the fixture's made,
    // but Create still files its documents in the member.
    const struct {
        const WCHAR* extension;
        int kind;
        const CQDocTypeRow* row;
        const CQDocTypeRow* saveAs[2];
    } made[] = {{u"TSQ", 1, &rows[2], {&rows[0], &rows[1]}},
                {u"q", 0, &rows[0], {&rows[1], &rows[2]}},
                {u"Tcq", 2, &rows[1], {nullptr, nullptr}}};
    for (const auto& c : made) {
        CComNEDocument* document = Create(c.extension);
        ASSERT_NE(document, nullptr);
        // The one reference is the one that TearDown gives back.
        EXPECT_EQ(document->GetRefCount(), 1);
        EXPECT_EQ(document->GetDocKind(), c.kind);
        EXPECT_EQ(document->GetDocTypeRow(), c.row);
        EXPECT_EQ(document->GetDocManager(), &plugin.GetDocManager());
        const CQDocTypeRow* const* saveAs = document->GetSaveAsDocTypes();
        // A component program has no other format to be saved in, and this shows as a null list,
        // not as a list whose first entry is null.
        if (!c.saveAs[0]) {
            EXPECT_EQ(saveAs, nullptr);
            continue;
        }
        ASSERT_NE(saveAs, nullptr);
        EXPECT_EQ(saveAs[0], c.saveAs[0]);
        EXPECT_EQ(saveAs[1], c.saveAs[1]);
        // The list has no count; a null entry ends it, so a reader must stop there.
        EXPECT_EQ(saveAs[2], nullptr);
    }
    for (const WCHAR* refused : {u"", u"txt", static_cast<const WCHAR*>(nullptr)}) {
        // The pointer starts with a non-null value, so the null check below passes only if a
        // refusal writes the output.
        CComQDocument* document = reinterpret_cast<CComQDocument*>(1);
        EXPECT_EQ(plugin.GetDocManager().CreateDocument(refused, &document), 1);
        EXPECT_EQ(document, nullptr);
    }
}

TEST_F(EditorDocumentsTest, NewDocumentStates) {
    CComNEDocument* document = Create(u"q");
    // gtest builds a new fixture for each test, and with it a new plugin, so this is the first
    // document its manager makes.
    EXPECT_EQ(document->GetDocSerial(), 1);
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(document->IsReadOnly());
    document->SetReadOnly(1);
    EXPECT_TRUE(document->IsReadOnly());
    document->SetReadOnly(0);
    EXPECT_FALSE(document->IsReadOnly());
    document->SetModifiedState(1);
    EXPECT_TRUE(document->IsModified());
    // Set to a nonzero value first, so that the zero read below can only come from
    // SetModifiedState(0).
    document->SetUserData(1);
    document->SetModifiedState(0);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetUserData(), 0);  // saved: the changed mark is cleared
    EXPECT_EQ(document->GetDocDataOfType(u"tovik.prg_doc_data.mem.1"), &document->GetData());
    EXPECT_EQ(document->GetDocDataOfType(u"tovik.prg_doc_data.mem.2"), nullptr);
    const CComTypeId data = MakeComTypeId("CPrgDocData");
    const CComTypeId queried = MakeComTypeId("CComQDocument");
    EXPECT_TRUE(document->GetData().IsKindOf(&data));
    EXPECT_TRUE(document->IsKindOf(&queried));
}

TEST_F(EditorDocumentsTest, SaveAsTextAndBackGivesTheSameProgram) {
    CComNEDocument* original = CreateProgram();
    const CMMem text = Save(*original, u"tsq");
    EXPECT_EQ(original->GetDocKind(), 0);  // the kind is switched for the write only

    CComNEDocument* textDocument = Create(u"tsq");
    Load(*textDocument, text);
    // The text document is saved back in the structured format; the uppercase extension selects it
    // just as q does.
    const CMMem binary = Save(*textDocument, u"Q");
    CComNEDocument* again = Create(u"q");
    Load(*again, binary);
    // The two programs are compared as source text written from their data, so the check does not
    // depend on the binary bytes being equal.
    EXPECT_EQ(SourceText(*again), SourceText(*original));
    EXPECT_EQ(again->GetDocKind(), 0);
}

TEST_F(EditorDocumentsTest, ConversionsThatCannotBeMadeFail) {
    CComNEDocument* component = Create(u"tcq");
    Save(*component, u"q", 0, u"不被支持的文档类型转换");
    Save(*component, u"tsq", 0, u"不被支持的文档类型转换");
    Save(*component, u"tcq", 1, u"");
    // A program converts to a component program.
    EXPECT_GT(Save(*CreateProgram(), u"tcq", 1, u"").GetSize(), 0);
    CWString error;
    // The helper Save supplies a stream of its own, so the null stream is passed directly. Only
    // the result is checked, not the error text.
    EXPECT_EQ(CreateProgram()->SaveToStream(nullptr, u"q", error), 0);
}

TEST_F(EditorDocumentsTest, TextSaveSettingsOverrideTheDocumentsOptionsForTheWriteOnly) {
    CComNEDocument* document = CreateProgram();
    CPrgElement* folded = document->GetData().GetTopGroup().GetAt(1);
    folded->SetEditFlags(PRG_EDIT_FOLDED);
    // This option must have no part in the write made with the setting on, yet must still be in
    // the document afterwards.
    document->GetData().SetOptions(PRG_DOC_OPTION_NO_COLLAPSE_STATE);
    const CMMem withOwnOptions = Save(*document, u"tsq");

    GetNEDocSetting().text_prg_save_en_keyword = 1;
    const CMMem withSettings = Save(*document, u"tsq");
    EXPECT_EQ(document->GetData().GetOptions(), PRG_DOC_OPTION_NO_COLLAPSE_STATE);

    // With the setting back at zero, the English words now come from the document's own option.
    // The bytes can equal withSettings only if the setting replaced the earlier option instead of
    // being added to it.
    GetNEDocSetting().text_prg_save_en_keyword = 0;
    document->GetData().SetOptions(PRG_DOC_OPTION_ENGLISH_WORDS);
    const CMMem expected = Save(*document, u"tsq");
    // The strings are built with an explicit size, so a zero byte would not cut the comparison
    // short. This inequality shows that the options do change the output; without it the equality
    // below would prove little.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(withOwnOptions.GetBlock()), withOwnOptions.GetSize()),
              std::string(reinterpret_cast<const char*>(expected.GetBlock()), expected.GetSize()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(withSettings.GetBlock()), withSettings.GetSize()),
              std::string(reinterpret_cast<const char*>(expected.GetBlock()), expected.GetSize()));
}

TEST_F(EditorDocumentsTest, BookmarksOnParameterLinesLandOnTheOwningStatement) {
    CComNEDocument* document = CreateProgram();
    CNEPrgDocData& data = document->GetData();
    CPrgElement* owner = FindStatement(data.GetTopGroup(), u"如果");
    ASSERT_NE(owner, nullptr);
    // Builds two levels of parameter lines: line belongs to the 如果 statement and inner to line. A
    // bookmark set on inner therefore has to climb two steps to reach its owner.
    CPrgElement* line = owner->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
    CPrgElement* inner = line->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, 0);
    data.RenumberLines();
    const auto ownerId = static_cast<std::int64_t>(owner->GetId());

    // No element has this id, so the call is refused.
    EXPECT_FALSE(document->SetBookmark(0x7FFFFFFF, u"无", u""));
    EXPECT_TRUE(document->SetBookmark(static_cast<std::int64_t>(inner->GetId()), u"检查", u"说明"));
    EXPECT_TRUE(document->IsModified());
    // Both lines lead to the same owner, so this replaces the remark of the first bookmark instead
    // of adding a second, as the single record below shows.
    EXPECT_TRUE(document->SetBookmark(static_cast<std::int64_t>(line->GetId()), u"检查", u"新说明"));
    EXPECT_EQ(inner->GetMarks().GetCount(), 0);
    EXPECT_EQ(line->GetMarks().GetCount(), 0);

    CMMem buffer;
    // This is an ASSERT because the buffer is read as a record next, which needs at least one to
    // be there.
    ASSERT_EQ(document->GetBookmarks(buffer), 1);
    const auto* record = reinterpret_cast<const CQDocBookmarkRecord*>(buffer.GetBlock());
    EXPECT_EQ(record->elementId, ownerId);
    EXPECT_EQ(record->lineOrdinal, owner->GetOrdinal());
    EXPECT_EQ(std::u16string(record->name), u"检查");
    EXPECT_EQ(std::u16string(record->remark), u"新说明");

    CQDocBookmarkRecord found{};
    EXPECT_TRUE(document->FindBookmark(u"检查", &found));
    EXPECT_EQ(found.elementId, ownerId);
    // A name has to match in full: the first character alone finds nothing, and neither does an
    // empty or null name.
    EXPECT_FALSE(document->FindBookmark(u"检", &found));
    EXPECT_FALSE(document->FindBookmark(u"", &found));
    EXPECT_FALSE(document->FindBookmark(nullptr, &found));

    // Removal climbs to the owner in the same way as setting does, so the second call, made with
    // the owner's own id, finds nothing left to remove.
    EXPECT_TRUE(document->RemoveBookmark(static_cast<std::int64_t>(inner->GetId())));
    EXPECT_FALSE(document->RemoveBookmark(ownerId));
    EXPECT_EQ(document->GetBookmarks(buffer), 0);
    EXPECT_EQ(owner->GetMarks().GetCount(), 0);
}

TEST_F(EditorDocumentsTest, ClassCountsAndNamedClasses) {
    CComNEDocument* document = CreateProgram();
    CQDocClassCounts counts{};
    // The return value is the ordinal count of the whole document; the class figures come back
    // through the structure.
    EXPECT_EQ(document->GetClassCounts(&counts), document->GetData().GetOrdinalCount());
    EXPECT_EQ(counts.classes, 2);
    // Only classes count here; the public variable and the public method in 计数器 do not raise the
    // figure.
    EXPECT_EQ(counts.publicClasses, 1);
    EXPECT_FALSE(document->HasNoNamedClass());
    EXPECT_TRUE(Create(u"tsq")->HasNoNamedClass());  // a new document's class has no name
}
