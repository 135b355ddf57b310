// The fixed element and attribute names and the special "@" words, all hashed at compile time.
#include "base/attr_words.h"

#include "base/wstring.h"
#include "port/wide_crt.h"

// The extern declarations in the header give these constants external linkage; without that
// include, constexpr would make them private to this file. They are constant-initialised, so
// static initialisers elsewhere may use them in any order.
constexpr HASHED_TEXT kStartClassName = MakeHashedText(u"启动类");
constexpr HASHED_TEXT kStartMethodName = MakeHashedText(u"启动方法");
constexpr HASHED_TEXT kClassInitMethodName = MakeHashedText(u"类_初始化");
constexpr HASHED_TEXT kClassCleanupMethodName = MakeHashedText(u"类_清理");

// Each text in this group repeats the name of a row in AttributeInfoTable, "@" included, so a
// renamed attribute has to be changed in both places.
constexpr HASHED_TEXT kAttrNameExternalPackages = MakeHashedText(u"@外部包");
constexpr HASHED_TEXT kAttrNameConstantClass = MakeHashedText(u"@常量类");
// This text is also the beginning of the next one, so comparisons must cover the whole name, not a
// prefix.
constexpr HASHED_TEXT kAttrNameAlias = MakeHashedText(u"@别名");
constexpr HASHED_TEXT kAttrNameAliasType = MakeHashedText(u"@别名类型");
constexpr HASHED_TEXT kAttrNameValidRange = MakeHashedText(u"@有效值范围");
constexpr HASHED_TEXT kAttrNameTemplateBaseClass = MakeHashedText(u"@模板基础类");
constexpr HASHED_TEXT kAttrNameOutputName = MakeHashedText(u"@输出名");
constexpr HASHED_TEXT kAttrNameOutputToComponent = MakeHashedText(u"@输出到部件");
constexpr HASHED_TEXT kAttrNameDefaultValue = MakeHashedText(u"@默认值");
constexpr HASHED_TEXT kAttrNameInlineMethod = MakeHashedText(u"@嵌入式方法");
constexpr HASHED_TEXT kAttrNameExternalBaseClass = MakeHashedText(u"@外部基础类");
constexpr HASHED_TEXT kAttrNameDocument = MakeHashedText(u"@文档");
constexpr HASHED_TEXT kAttrNameMatchType = MakeHashedText(u"@匹配类型");
constexpr HASHED_TEXT kAttrNameMatchMethod = MakeHashedText(u"@匹配方法");
constexpr HASHED_TEXT kAttrNameRequiredType = MakeHashedText(u"@需求类型");
constexpr HASHED_TEXT kAttrNameExtensible = MakeHashedText(u"@可扩展");
constexpr HASHED_TEXT kAttrNameReturnValueType = MakeHashedText(u"@返回值类型");
constexpr HASHED_TEXT kAttrNameExtensionTable = MakeHashedText(u"@扩展属性表");
constexpr HASHED_TEXT kAttrNameCompileCondition = MakeHashedText(u"@编译条件");
constexpr HASHED_TEXT kAttrNameExclusiveId = MakeHashedText(u"@独有标识");
constexpr HASHED_TEXT kAttrNameTemplateImplClass = MakeHashedText(u"@模板实现类");
constexpr HASHED_TEXT kAttrNameNativeClass = MakeHashedText(u"@本地类");
constexpr HASHED_TEXT kAttrNameInsertableProgram = MakeHashedText(u"@可插入程序类");
constexpr HASHED_TEXT kAttrNameTypeConversion = MakeHashedText(u"@类型转换");
constexpr HASHED_TEXT kAttrNameVirtualMethod = MakeHashedText(u"@虚拟方法");
constexpr HASHED_TEXT kAttrNameGlobalClass = MakeHashedText(u"@全局类");
constexpr HASHED_TEXT kAttrNamePropertyVariable = MakeHashedText(u"@属性变量");

// The length counts the three characters without the terminator.
static_assert(kStartClassName.hash == 676443 && kStartClassName.length == 3);

// The only row has id 0, which is why a failed match is reported as -1.
constexpr KEYWORD_INFO SpecialAttrWordTable[kSpecialAttrWordCount] = {
    {.id = kSpecialAttrDefMacro,
     .name = u"@def_macro",
     .length = WideLength(u"@def_macro"),
     .hash = HashWideText(u"@def_macro"),
     .precedence = -1,
     .resultType = kEmptyText,
     .description = kEmptyText},
};

static_assert(SpecialAttrWordTable[0].hash == 173927157 && SpecialAttrWordTable[0].length == 10);

namespace {

// Whether the unit after a special word ends it: digits, letters, '_' and units from 128 up (after
// folding full-width forms to ASCII) continue a name; the ideographic space ends it.
bool EndsSpecialWord(WCHAR unit) {
    if (unit >= u'0' && unit <= u'9') return false;
    // Must come before the test for units from 128 up, which would take this space for part of a
    // name.
    if (unit == 0x3000) return true;
    // For example, full-width "A" (0xFF21) becomes 0x41 and continues the name, while full-width
    // "(" (0xFF08) becomes 0x28 and ends it.
    if (unit >= 0xFF01 && unit <= 0xFF5E) unit = static_cast<WCHAR>(unit - 0xFEE0);
    if (unit >= 128) return false;
    // Among the units that end a word here are the terminator, the space and ASCII punctuation, so
    // a special word may stand at the very end of the text.
    return !((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'_');
}

}  // namespace

int MatchSpecialAttrPrefix(const WCHAR* text, const WCHAR** outEnd) {
    // Set first, so that every failing return already leaves the end at the start of the text.
    if (outEnd) *outEnd = text;
    if (!text || text[0] != u'@') return -1;
    for (const KEYWORD_INFO& row : SpecialAttrWordTable) {
        std::size_t n = static_cast<std::size_t>(row.length);
        // wcsncmp stops at the text's terminator, so text[n] is only read when the first n units matched.
        if (wcsncmp(row.name, text, n) != 0 || !EndsSpecialWord(text[n])) continue;
        // For "@def_macro(x)" n is 10 and text[10] is "(", so the end points at the bracket.
        // "@def_macros" fails, as the "s" continues the name.
        if (outEnd) *outEnd = text + n;
        // The id may be 0, so callers must compare the result with -1 rather than test it for
        // truth.
        return row.id;
    }
    return -1;
}
