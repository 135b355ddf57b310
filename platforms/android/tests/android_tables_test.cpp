// The Android plug-in's fixed tables: the Java keyword rows, reserved words and debugger type names,
// the runtime, layout-root and palette names, the qualifier values, the attribute rows, the native
// language block, and every hash by the hashed-text rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/literal_classify.h"
#include "platforms/android/android_attribute_table.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/android_qualifier_values.h"
#include "platforms/android/java_name_tables.h"
#include "platforms/android/wc_helpers.h"

namespace {

// h = 5h + c over the units, then (h | 1) & 0x7FFFFFFF; 0 for an empty text: written out here so that the
// tables are checked against the rule, not against the function that built them.
std::uint32_t RuleHash(const std::u16string& text) {
    // Only an empty text gives 0, since the low bit is set for the others. For example "." is 46
    // and becomes 47, while "if" is 105 * 5 + 102 = 627, already odd, and stays 627.
    if (text.empty()) return 0;
    std::uint32_t h = 0;
    // Unsigned arithmetic wraps on overflow, so long names are well defined; the final mask then
    // clears the top bit, and the result also fits a positive 32-bit signed integer.
    for (char16_t c : text) h = h * 5 + c;
    return (h | 1) & 0x7FFFFFFF;
}

// The length counts UTF-16 units without the terminating zero. The table label is printed because
// a bare hash mismatch would not tell which table holds the row.
void ExpectHashed(const HASHED_TEXT& row, const char* table) {
    EXPECT_EQ(row.hash, RuleHash(row.text)) << table;
    EXPECT_EQ(row.length, static_cast<std::int64_t>(std::u16string(row.text).size())) << table;
}

}  // namespace

TEST(AndroidTables, EveryHashFollowsTheHashedTextRule) {
    for (const HASHED_TEXT& row : JavaDebuggerTypeNames) ExpectHashed(row, "debugger types");
    for (const HASHED_TEXT& row : AndroidLayoutRootNames) ExpectHashed(row, "layout roots");
    for (const HASHED_TEXT& row : ViewIconNameTable) ExpectHashed(row, "palette");
    // These rows are checked for their hash only, unlike the tables above that go through
    // ExpectHashed.
    for (const NAME_TABLE_ENTRY& row : AndroidRuntimeNames)
        EXPECT_EQ(row.hash, RuleHash(row.text)) << "runtime";
    // This table is walked to its end row, the one with an empty text. The hash sits in the
    // general data field, so it is cast before the comparison.
    for (const TARGET_RESERVED_WORD* row = JavaReservedWords; row->text[0]; ++row)
        EXPECT_EQ(static_cast<std::uint32_t>(row->data), RuleHash(row->text)) << "reserved words";
    // Parts without a fixed list hold a null pointer, so the inner loop tests the row pointer
    // before it reads the text.
    for (const AndroidQualifierValue* list : AndroidQualifierValueLists)
        for (const AndroidQualifierValue* row = list; row && row->text[0]; ++row)
            EXPECT_EQ(row->hash, RuleHash(row->text)) << "qualifiers";
    for (const CPrgAttrDef* row = AndroidAttributeTable; row->name[0]; ++row)
        EXPECT_EQ(row->hash, RuleHash(row->name)) << "attributes";
    // The helper names are bounded by their stored count, not by an empty end row, so a count that
    // is too large would read past the names.
    for (const CWinControlHelperId& id : BuiltInHelperIds)
        for (std::int64_t i = 0; i < id.attributeCount; ++i) ExpectHashed(id.attributeNames[i], "helpers");
}

TEST(AndroidTables, JavaKeywordRows) {
    // Lower precedence numbers bind tighter, as in Java: "%" is 3, "-" is 4, "&&" is 11, "||" is
    // 12 and "=" is 14. The rows here that are no operators carry -1. Flags are compared as a
    // whole value, so 3 means that bits 1 and 2 are both set.
    const struct {
        int id;
        const char16_t* text;
        std::int64_t precedence;
        std::int64_t flags;
    } rows[] = {
        {0, u"byte", -1, 0},       {3, u"int", -1, 0},       {4, u"int", -1, 0},    {8, u"boolean", -1, 0},
        {9, u"String", -1, 0},     {18, u"this", -1, 0},     {22, u"null", -1, 0},  {23, u".", 1, 0},
        {24, u"", 1, 0},           {26, u"", 2, 0},          {29, u"%", 3, 0},      {31, u"-", 4, 0},
        {36, u"instanceof", 6, 0}, {38, u"!=", 7, 0},        {39, u"&&", 11, 0},    {40, u"||", 12, 0},
        {41, u"=", 14, 0},         {42, u"while", -1, 1},    {43, u"", -1, 1},      {44, u"if", -1, 1},
        {45, u"", -1, 3},          {46, u"continue", -1, 2}, {47, u"break", -1, 2}, {48, u"return", -1, 2},
        {49, u"!", 2, 0},          {51, u"&", 8, 0},         {52, u"|", 10, 0},     {53, u"^", 9, 0},
        {54, u"<<", 5, 0},         {55, u">>>", 5, 0},       {56, u"", -1, 0},      {60, u"", -1, 0},
    };
    for (const auto& r : rows) {
        const JavaKeywordRow* row = FindJavaKeyword(r.id);
        // Rows with an empty text, such as 24 or 56, must still be found; null is expected only
        // for ids outside the table. The check is fatal because the row is dereferenced next.
        ASSERT_NE(row, nullptr) << r.id;
        EXPECT_EQ(std::u16string(row->text), r.text) << r.id;
        EXPECT_EQ(row->precedence, r.precedence) << r.id;
        EXPECT_EQ(row->flags, r.flags) << r.id;
    }
    // Template types reach no Java text; no row writes ">>".
    for (int id = 10; id <= 17; ++id) EXPECT_EQ(std::u16string(FindJavaKeyword(id)->text), u"") << id;
    // In Java ">>" copies the sign bit and ">>>" fills with zeros: -1 >> 28 is -1, but -1 >>> 28
    // is 15. Row 55 has to stay the unsigned form.
    for (const JavaKeywordRow& row : JavaKeywordTable) EXPECT_NE(std::u16string(row.text), u">>");
    // Both ends are tested: one below the first id and the count itself, which is one past the
    // last.
    EXPECT_EQ(FindJavaKeyword(-1), nullptr);
    EXPECT_EQ(FindJavaKeyword(kJavaKeywordCount), nullptr);
}

TEST(AndroidTables, ReservedWordsAndDebuggerTypes) {
    // The set drops duplicates while the counter does not, so 53 from both proves that no word is
    // listed twice.
    std::set<std::u16string> words;
    int count = 0;
    for (const TARGET_RESERVED_WORD* row = JavaReservedWords; row->text[0]; ++row, ++count)
        words.insert(row->text);
    EXPECT_EQ(count, 53);
    EXPECT_EQ(words.size(), 53u);
    // The length is printed as a hint to the failing word, since a UTF-16 string cannot be
    // streamed directly.
    for (const char16_t* word : {u"do", u"if", u"null", u"true", u"false", u"synchronized", u"strictfp"})
        EXPECT_EQ(words.count(word), 1u) << std::u16string(word).size();
    // The constant must index the empty end row, so adding a word means raising the constant with
    // it.
    EXPECT_EQ(std::u16string(JavaReservedWords[kJavaReservedWordCount].text), u"");

    // The first of the two "int" rows answers.
    const struct {
        const char16_t* name;
        int type;
    } types[] = {{u"byte", 0}, {u"int", 3}, {u"boolean", 8}, {u"String", 9}, {u"string", -1}, {u"", -1}};
    // The match is case-sensitive: "String" gives 9, "string" gives -1. An empty name finds
    // nothing either, so the end of a table is never taken for a hit.
    for (const auto& t : types) EXPECT_EQ(FindJavaDebuggerType(t.name), t.type);
    EXPECT_EQ(FindJavaDebuggerType(nullptr), -1);
}

TEST(AndroidTables, NativeLanguageBlock) {
    const TARGET_LANGUAGE_INFO& java = AndroidNativeLanguage.language;
    EXPECT_EQ(java.languageCode, kTargetLanguageJava);
    // Compares addresses, not contents: the block has to point at the shared table itself.
    EXPECT_EQ(java.reservedWords, JavaReservedWords);
    for (const WCHAR* separator : java.separators) EXPECT_EQ(std::u16string(separator), u".");
    EXPECT_EQ(std::u16string(java.lineComments[0]), u"//");
    // A null pointer follows the single comment marker.
    EXPECT_EQ(java.lineComments[1], nullptr);
    // Thirty names make the valid indexes 0 to 29; the last of them is checked by name in the next
    // test.
    EXPECT_EQ(AndroidNativeLanguage.runtimeNames.count, 30);
    EXPECT_EQ(AndroidNativeLanguage.runtimeNames.entries, AndroidRuntimeNames);
}

TEST(AndroidTables, RuntimeNamesAndLayoutRoots) {
    const struct {
        int index;
        const char16_t* name;
    } names[] = {{0, u"AndroidResBase"},  {17, u"AndroidResArray"}, {18, u"AndComApplication"},
                 {19, u"AndComActivity"}, {24, u"AndroidLayout"},   {25, u"onInitAndroidActivity"},
                 {29, u"m_context"}};
    // Each name is checked both ways, index to text and text to index. The positions therefore
    // matter, and inserting a name in the middle shifts the ones behind it.
    for (const auto& n : names) {
        EXPECT_EQ(std::u16string(AndroidRuntimeNames[n.index].text), n.name) << n.index;
        EXPECT_EQ(FindAndroidRuntimeName(n.name), n.index) << n.index;
    }
    EXPECT_EQ(AndroidRuntimeNameTable.count, kAndroidRuntimeNameCount);
    // Differs from entry 19 only in its first letter, which shows that case counts.
    EXPECT_EQ(FindAndroidRuntimeName(u"andComActivity"), -1);
    EXPECT_EQ(FindAndroidRuntimeName(u""), -1);
    // The order of the root names is fixed as well, with LinearLayout first.
    EXPECT_EQ(std::u16string(AndroidLayoutRootNames[0].text), u"LinearLayout");
    EXPECT_EQ(std::u16string(AndroidLayoutRootNames[1].text), u"FrameLayout");
}

TEST(AndroidTables, PaletteLookUp) {
    // Names must match exactly: "TextView" gives 2, while "textView" and "TEXTVIEW" give -1, the
    // answer for an unknown, empty or null name.
    const struct {
        const char16_t* name;
        int icon;
    } cases[] = {{u"TextView", 2},     {u"EditText", 3},      {u"GridView", 76},
                 {u"requesFocus", 69}, {u"requestFocus", -1}, {u"textView", -1},
                 {u"TEXTVIEW", -1},    {u"include", 66},      {u"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(LookUpViewIconName(c.name), c.icon) << std::u16string(c.name).size();
    EXPECT_EQ(LookUpViewIconName(nullptr), -1);
}

TEST(AndroidTables, QualifierValueLists) {
    // These parts have no fixed choice of values, which the table shows with a null pointer, not
    // with an empty list.
    for (int part : {0, 1, 3, 4, 5, 17}) EXPECT_EQ(AndroidQualifierValueLists[part], nullptr) << part;
    // Texts and captions are compared as whole vectors, so a changed order, a missing row or an
    // extra row fails too. The processor names in part 18 serve as their own captions.
    const struct {
        int part;
        std::vector<std::u16string> texts;
        std::vector<std::u16string> captions;
    } lists[] = {
        {2, {u"ldrtl", u"ldltr"}, {u"右到左", u"左到右"}},
        {6, {u"small", u"normal", u"large", u"xlarge"}, {u"小", u"通常", u"大", u"很大"}},
        {11,
         {u"ldpi", u"mdpi", u"hdpi", u"xhdpi", u"xxhdpi", u"xxxhdpi", u"nodpi", u"tvdpi", u"anydpi"},
         {u"低精度", u"中等精度", u"高精度", u"超高精度", u"极高精度", u"最高精度", u"精度无关",
          u"电视屏幕精度", u"任意精度"}},
        {14, {u"nokeys", u"qwerty", u"12key"}, {u"无键盘", u"qwerty键盘", u"12键键盘"}},
        {16,
         {u"nonav", u"dpad", u"trackball", u"wheel"},
         {u"无导航", u"方向键导航", u"轨迹球导航", u"滚轮导航"}},
        {18,
         {u"arm64-v8a", u"armeabi", u"armeabi-v7a", u"mips", u"mips64", u"x86", u"x86_64"},
         {u"arm64-v8a", u"armeabi", u"armeabi-v7a", u"mips", u"mips64", u"x86", u"x86_64"}},
    };
    for (const auto& l : lists) {
        std::vector<std::u16string> texts, captions;
        // The list pointer is not tested here, so a part may be added above only if it has a list.
        for (const AndroidQualifierValue* row = AndroidQualifierValueLists[l.part]; row->text[0]; ++row) {
            texts.push_back(row->text);
            captions.push_back(row->caption);
        }
        EXPECT_EQ(texts, l.texts) << l.part;
        EXPECT_EQ(captions, l.captions) << l.part;
    }
}

TEST(AndroidTables, AttributeRows) {
    // Row 12 is left out and checked separately at the end. A null filter means the attribute
    // takes no file list; an empty one, as in rows 7 and 14, means it takes files but has no
    // filter text. Filters pair a caption with its patterns, separated by bars, and semicolons
    // divide the patterns.
    const struct {
        std::uint32_t id;
        const char16_t* name;
        std::int32_t kind;
        bool suffixed;
        const char16_t* filter;  // null: no file list
    } rows[] = {
        {1, u"@java.导入", kAttrValueText, true, nullptr},
        {2, u"@安卓.权限需求", kAttrValueText, false, nullptr},
        {3, u"@安卓.系统需求", kAttrValueInt, false, nullptr},
        {4, u"@安卓.编译时系统需求", kAttrValueInt, false, nullptr},
        {5, u"@安卓.外部库", kAttrValueText, true, u"外部库文件(*.aar;*.jar;*.so)|*.aar;*.jar;*.so|"},
        {6, u"@java.外部源文件", kAttrValueText, false, u"外部源文件(*.java)|*.java|"},
        {7, u"@安卓.外部资产", kAttrValueText, false, u""},
        {8, u"@安卓.外部资源", kAttrValueText, false, nullptr},
        {9, u"@安卓.外部资源.属性动画", kAttrValueText, false, u"属性动画定义文件(*.xml)|*.xml|"},
        {10, u"@安卓.外部资源.居间动画", kAttrValueText, false, u"居间动画定义文件(*.xml)|*.xml|"},
        {11, u"@安卓.外部资源.颜色表", kAttrValueText, false, u"颜色列表定义文件(*.xml)|*.xml|"},
        {13, u"@安卓.外部资源.菜单", kAttrValueText, false, u"菜单资源定义文件(*.xml)|*.xml|"},
        {14, u"@安卓.外部资源.原始数据", kAttrValueText, false, u""},
        {15, u"@安卓.外部资源.XML数据", kAttrValueText, false, u"XML文件(*.xml)|*.xml|"},
        {16, u"@安卓.外部资源.值", kAttrValueText, false, u"值资源XML文件(*.xml)|*.xml|"},
        {17, u"@安卓.值资源", kAttrValueText, true, nullptr},
        {18, u"@安卓.窗口.布局", kAttrValueText, true, nullptr},
        {19, u"@java.同步", kAttrValueBool, false, nullptr},
        {20, u"@java.前缀文本", kAttrValueText, false, nullptr},
        {21, u"@java.后缀文本", kAttrValueText, false, nullptr},
        {22, u"@安卓.窗口组件.布局配置", kAttrValueText, false, nullptr},
        {23, u"@安卓.附加清单", kAttrValueText, true, nullptr},
        {24, u"@安卓.强制分配到主包", kAttrValueBool, false, nullptr},
        {25, u"@java.系统需求", kLiteralDouble, false, nullptr},
        {26, u"@安卓.使用D8生成DEX", kAttrValueBool, false, nullptr},
        {27, u"@安卓.Gradle依赖", kAttrValueText, false, nullptr},
        {28, u"@安卓.Gradle附加脚本", kAttrValueText, false, nullptr},
        {29, u"@安卓.不支持安卓X", kAttrValueText, false, nullptr},
    };
    int count = 0;
    for (const CPrgAttrDef* row = AndroidAttributeTable; row->name[0]; ++row) ++count;
    // One more than the rows listed above, because of the missing row 12. The count also guards
    // the direct indexing below.
    EXPECT_EQ(count, 29);
    for (const auto& r : rows) {
        // Ids start at 1 and array positions at 0, so row 18 is element 17. The id check that
        // follows fails if a row is moved or inserted without renumbering.
        const CPrgAttrDef& row = AndroidAttributeTable[r.id - 1];
        EXPECT_EQ(row.id, r.id);
        EXPECT_EQ(std::u16string(row.name), r.name) << r.id;
        EXPECT_EQ(row.valueKind, r.kind) << r.id;
        EXPECT_TRUE(row.IsWellFormed()) << r.id;
        // The mask result is turned into a bool first; comparing the raw bit with true would fail
        // for a flag other than 1.
        EXPECT_EQ((row.flags & PRG_ATTR_SUFFIXED_NAME) != 0, r.suffixed) << r.id;
        EXPECT_EQ(row.reserved1 == kAndroidAttrFileList, r.filter != nullptr) << r.id;
        // The filter field is read as text only where one is expected, since building a string
        // from a null pointer is undefined.
        if (r.filter) {
            EXPECT_EQ(std::u16string(row.reserved2), r.filter) << r.id;
        }
        EXPECT_FALSE(std::u16string(row.description).empty()) << r.id;
    }
    // The drawable row lists image files; a suffixed name finds its row, a longer exact name its own.
    EXPECT_NE(std::u16string(AndroidAttributeTable[11].reserved2).find(u"*.png"), std::u16string::npos);
    // Element 17 is row 18, which allows a suffix, so the name with ".land" added still belongs to
    // it. The hash passed is that of the whole name including the suffix, not the row's own.
    EXPECT_EQ(AndroidAttributeTable[17].MatchName(u"@安卓.窗口.布局.land", RuleHash(u"@安卓.窗口.布局.land")),
              1);
    // Element 7 is row 8, which allows no suffix. The name begins with that row's name but is
    // exactly row 16's, so row 8 must answer 0 and leave it to the other.
    EXPECT_EQ(AndroidAttributeTable[7].MatchName(u"@安卓.外部资源.值", RuleHash(u"@安卓.外部资源.值")), 0);
}
