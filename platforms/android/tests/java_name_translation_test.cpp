// Java names in tool texts turned back into the program's names, and the colour text of the layout
// designer's colour attributes.
#include "platforms/android/java_name_translation.h"

#include "compiler/source_doc_index.h"
#include "platforms/android/tests/android_program_fixture.h"
#include "port/text_codec.h"

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

class JavaNameTranslation : public AndroidCounterProgram {
protected:
    void SetUp() override {
        AndroidCounterProgram::SetUp();
        if (HasFatalFailure()) return;
        CPrgDebugInfo* names = DebugInfo().GetDocDebugInfo(kCounterDocument);
        names->RecordElementNames(count->GetId(), u"Rv_count", nullptr);
        names->RecordElementNames(add->GetId(), u"Rc_Box.Rm_add", nullptr);
        names->RecordElementNames(counterClass->GetId(), u"helper", nullptr);
        index.Build(project.documents);
    }
    std::string Translate(const std::u16string& text, const NAME_TABLE* extra = nullptr) {
        CWString out;
        const JavaNameContext context{&DebugInfo(), &project.documents, &index};
        return Utf8(TranslateJavaNames(context, extra, text.c_str(), out));
    }
    CSourceDocIndex index;
};

}  // namespace

TEST_F(JavaNameTranslation, ReplacesBasicTypesAndGeneratedNames) {
    const std::u16string longName = u"Rv_" + std::u16string(297, u'x');
    const struct {
        std::u16string text;
        std::string expected;
    } cases[] = {
        {u"boolean cannot be converted to Boolean", "逻辑型 cannot be converted to Boolean"},
        {u"int, long, String; short[] byte", "整数, 长整数, 文本型; 短整数[] 字节"},
        {u"Rv_count = rv_other + Rv_count2", "计数 = rv_other + Rv_count2"},
        // Without the generated prefix a name is looked up only through a name table.
        {u"helper(1)", "helper(1)"},
        // A prefixed name not known as such grows by its dotted parts until a match.
        {u"Rc_Box.Rm_add(1)", "加(1)"},
        {u"x.Rc_Box.Rm_add", "x.Rc_Box.Rm_add"},
        {u"Rc_Box.Rm_none", "Rc_Box.Rm_none"},
        {u"0x1Fint 3Rv_count", "0x1Fint 3Rv_count"},
        {longName + u" " + longName + u"1", Utf8(longName + u" " + longName + u"1")},
        {u"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Translate(c.text), c.expected) << Utf8(c.text);
}

TEST_F(JavaNameTranslation, LooksUpNamesOfTheExtraTable) {
    const NAME_TABLE_ENTRY entries[] = {{u"helper", HashWideText(u"helper")}};
    const NAME_TABLE extra{1, entries};
    EXPECT_EQ(Translate(u"helper.run()", &extra), "计数器.run()");
    // The long names of 300 characters take the heap and still map.
    CPrgDebugInfo* names = DebugInfo().GetDocDebugInfo(kCounterDocument);
    const std::u16string longName = u"Rv_" + std::u16string(297, u'y');
    names->RecordElementNames(count->GetId(), longName.c_str(), nullptr);
    EXPECT_EQ(Translate(u"(" + longName + u")"), "(计数)");
}

TEST(JavaNameTranslationColour, SpellsRedGreenBlueInUpperCaseHex) {
    const struct {
        std::uint32_t colour;
        const char* text;
    } cases[] = {{0x563412, "#123456"}, {0x0000AB, "#AB0000"}, {0xFFFFFF, "#FFFFFF"}, {0, "#000000"}};
    for (const auto& c : cases) {
        CWString out;
        EXPECT_EQ(Utf8(ColorToText(c.colour, out)), c.text) << c.colour;
    }
}
