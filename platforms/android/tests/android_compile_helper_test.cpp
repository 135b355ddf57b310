// The Android compiler as the front end's helper and as the build's message sink: literals, ASCII
// identifiers with and without the pinyin helper, Java type names, argument counts, and messages counted,
// shown once and located at their documents.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/android/tests/android_build_fixture.h"
#include "plugin_api/service_interfaces.h"

namespace {

// Spells 中 and 文 and nothing else, capitalised in mode 2; remembers the modes it was asked for.
class FakePinyin : public IComPYHelper {
public:
    // Returns 1 after appending a spelling. For an unknown character it returns 0 and leaves the
    // text as it was.
    int AppendPinyin(unsigned ch, CWString& out, int mode) override {
        // The mode is recorded before the lookup, so characters without a spelling leave a mode
        // too.
        modes.push_back(mode);
        static const std::map<unsigned, std::pair<const char16_t*, const char16_t*>> spelled = {
            {u'中', {u"zhong", u"Zhong"}}, {u'文', {u"wen", u"Wen"}}};
        // The character is taken from the low 16 bits alone.
        const auto found = spelled.find(ch & 0xFFFF);
        if (found == spelled.end()) return 0;
        out.Append(mode == 2 ? found->second.second : found->second.first);
        return 1;
    }
    std::vector<int> modes;
};

// A null result becomes a visible text, so the comparison fails with a readable value and no null
// pointer is followed.
std::string Text(const WCHAR* text) { return text ? Utf8(text) : "<null>"; }

}  // namespace

class AndroidCompileHelper : public AndroidBuildFixture {};

TEST_F(AndroidCompileHelper, JavaLiteralsTypeNamesAndArgumentCounts) {
    Prepare();
    // Kind 5 gains an L. Kind 6 gains an f only when there is a decimal point, so 1.5 becomes 1.5f
    // and 2 stays 2. For kind 8, 真 is true and the other texts tried are false, even yes.
    const struct {
        int kind;
        const WCHAR* literal;
        const char* expected;
    } literals[] = {{5, u"12", "12L"},   {6, u"1.5", "1.5f"},  {6, u"2", "2"}, {8, u"真", "true"},
                    {8, u"假", "false"}, {8, u"yes", "false"}, {3, u"7", "7"}, {9, u"\"a\"", "\"a\""}};
    for (const auto& c : literals) {
        CWString out;
        EXPECT_EQ(Text(compiler.FormatLiteral(c.kind, c.literal, out)), c.expected) << c.kind;
    }
    CWString out;
    // These ids have fixed answers and the name passed in is ignored. Ids 12 and 17 give an empty
    // text, not null.
    const struct {
        int id;
        const char* expected;
    } types[] = {{0, "byte"},    {3, "int"},    {4, "int"}, {5, "long"},
                 {8, "boolean"}, {9, "String"}, {12, ""},   {17, ""}};
    for (const auto& c : types)
        EXPECT_EQ(Text(compiler.GetNativeTypeName(c.id, u"Ignored", true, nullptr, true, out)), c.expected)
            << c.id;
    // For -1, and for 18 below, the answer is the name that was passed in.
    EXPECT_EQ(Text(compiler.GetNativeTypeName(-1, u"com.demo.View", true, nullptr, true, out)),
              "com.demo.View");
    EXPECT_EQ(Text(compiler.GetNativeTypeName(18, u"Custom", false, nullptr, false, out)), "Custom");

    EXPECT_EQ(compiler.CountCallArguments(u"()"), 0);
    // Only commas at the outer level separate arguments: those inside f(b, c) and inside the
    // quoted text are passed over, which leaves three.
    EXPECT_EQ(compiler.CountCallArguments(u"(a, f(b, c), \"x,y\")"), 3);
    // A list that is not closed gives -1, which cannot be mistaken for a count.
    EXPECT_EQ(compiler.CountCallArguments(u"(a, b"), -1);
    EXPECT_TRUE(compiler.IsGlobalAttributeSupported(-3));
    EXPECT_FALSE(compiler.IsNameHidden(2, 0, u"x"));
    EXPECT_EQ(Text(compiler.MapOutputName(nullptr, u"proposed", u"a.", false, out)), "proposed");
}

TEST_F(AndroidCompileHelper, AsciiIdentifiersThroughThePinyinHelper) {
    Prepare();
    CWString out;
    EXPECT_EQ(Text(compiler.MakeAsciiIdentifier(u"中文1", out)), "中文1") << "without the pinyin helper";

    FakePinyin pinyin;
    AndroidBuildServices services;
    services.pinyin = &pinyin;
    // The same compiler gets the request again, now with the helper, so the different result below
    // comes from the service alone.
    compiler.SetBuildRequest(request, &caller, services);
    EXPECT_EQ(Text(compiler.MakeAsciiIdentifier(u"中文1", out)), "ZhongWen1");
    // Two modes for three characters: the digit is kept without asking the helper.
    EXPECT_EQ(pinyin.modes, (std::vector<int>{2, 2}));

    // The earlier modes are dropped so that the next check sees this one call.
    pinyin.modes.clear();
    // A long name switches the helper from mode 2 to mode 3. The fake capitalises in mode 2 only,
    // so the spelling here is zhong in lower case.
    const std::u16string longName = u"中" + std::u16string(19, u'a');  // 20 characters
    EXPECT_EQ(Text(compiler.MakeAsciiIdentifier(longName.c_str(), out)), "zhong" + std::string(19, 'a'));
    EXPECT_EQ(pinyin.modes, std::vector<int>{3});

    // Neither character has a spelling, so nothing is left and the fallback name is used.
    EXPECT_EQ(Text(compiler.MakeAsciiIdentifier(u"★☆", out)), "UnknownName");
    // é is U+00E9, or 233, and is kept; the star is dropped, and as the result is not empty the
    // fallback is not needed.
    EXPECT_EQ(Text(compiler.MakeAsciiIdentifier(u"é★", out)), "é") << "characters up to 255 stay";
}

TEST_F(AndroidCompileHelper, MessagesAreCountedShownOnceAndLocated) {
    // Only the first document is entered in the compiler's list below; the second stands for an
    // element whose document is not part of the build.
    auto* inside = new CPrgDocData(kPrgDocKindText);
    auto* outside = new CPrgDocData(kPrgDocKindText);
    CPrgElement* element = inside->GetTopGroup().InsertNewElement(kPrgKindClass, 0);
    CPrgElement* stranger = outside->GetTopGroup().InsertNewElement(kPrgKindClass, 0);
    const std::u16string path = folder.File("main.tsq");
    Prepare();
    CPrgDocDataGroupEntry entry;
    entry.data = inside;
    // The entry holds a pointer into path, which therefore has to stay alive and unchanged.
    entry.path = path.c_str();
    compiler.GetDocuments().AddEntry(entry, false);

    compiler.OutputMessage(element, 3, u"same");
    compiler.OutputMessage(element, 3, u"same");
    EXPECT_EQ(compiler.GetErrorCount(), 1);
    compiler.OutputMessage(nullptr, 2, u"other");
    // Another message came in between, and this repeat is still recognised: repeats are remembered
    // across the build, not just next to each other.
    compiler.OutputMessage(element, 3, u"same");
    compiler.OutputMessage(stranger, 0, u"outside");
    compiler.OutputMessage(nullptr, 3, nullptr);
    // The two errors are the first "same" and the message without text; the repeats add nothing,
    // and kind 0 does not count as an error.
    EXPECT_EQ(compiler.GetErrorCount(), 2);
    EXPECT_EQ(compiler.GetWarningCount(), 1);
    ASSERT_EQ(caller.messages.size(), 4u) << Messages();
    EXPECT_EQ(caller.messages[0].document, Utf8(path));
    const CPrgElement* located = element->FindNearestWithSourceLine();
    // A message points at the nearest element that has a source line, and at the element itself
    // when there is none.
    EXPECT_EQ(caller.messages[0].element, static_cast<std::int64_t>((located ? located : element)->GetId()));
    EXPECT_EQ(caller.messages[1].document, "");
    EXPECT_EQ(caller.messages[3].document, "") << "a document outside the build gives no file";
    EXPECT_EQ(caller.messages[3].element, 0);

    // Suppressed: counted, never queued.
    request.words[2] = 1;
    // The changed request takes effect through a new Prepare, which also starts the counts again,
    // so the next error makes 1 and not 3.
    Prepare();
    compiler.OutputMessage(nullptr, 3, u"quiet");
    EXPECT_EQ(compiler.GetErrorCount(), 1);
    EXPECT_TRUE(caller.messages.empty());
    // The compiler's list was given this document, so the compiler is reset before the documents
    // are released.
    compiler.ResetState();
    inside->Release();
    outside->Release();
}
