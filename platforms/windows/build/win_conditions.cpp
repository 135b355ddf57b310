// Compile conditions and predefined macros of a Windows build: the "-"-joined modifier words that say
// in which builds an attribute applies, Visual Studio version lists, macro tests, and the build's macro
// table filled from the project options, the built-in rules and "@视窗.预定义宏" attributes.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "model/literal_classify.h"
#include "model/name_text.h"
#include "model/number_parse.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/project_options.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

// Versions are parsed from decimal text into doubles, so they are compared with this slack instead
// of exact equality; it has to stay far below the smallest step between two versions.
constexpr double kVersionSlack = 0.000001;
constexpr WCHAR kMacroAttribute[] = u"@视窗.预定义宏";

// The value starts at 0, so the result is defined even if the parser writes nothing. Blanks and
// control characters around the number are trimmed first.
double ReadVersion(const std::u16string& text) {
    double value = 0;
    ParseDoubleText(TrimmedControls(text).c_str(), value);
    return value;
}

// The row indexes the table unchecked, so a placeholder such as the -1 in kResultMacros must not
// get here.
const WCHAR* Macro(int row) { return RuntimeNameTable[row].text; }

}  // namespace

// Items are alternatives: the first one that fits decides, and a null or empty list fits every
// version. With '~' as the range character, "15~17,19" accepts 16 through its first item and 19
// through its second, but refuses 18.
bool CPWCompiler::MatchVsVersion(const WCHAR* list, WCHAR rangeChar) const {
    const std::vector<std::u16string> items = SplitListItems(list ? list : u"", u",");
    if (items.empty()) return true;
    const double version = m_vsVersion;
    for (const std::u16string& item : items) {
        const std::size_t range = item.find(rangeChar);
        if (range == std::u16string::npos) {
            if (std::fabs(version - ReadVersion(item)) <= kVersionSlack) return true;
            continue;
        }
        // A side left empty leaves the range open: "17~" accepts 17 and later, "~15" accepts 15
        // and earlier. The slack widens both ends, so the bounds themselves belong to the range.
        const std::u16string low = item.substr(0, range);
        const std::u16string high = TrimmedControls(item.substr(range + 1));
        const bool lowHolds = low.empty() || ReadVersion(low) <= version + kVersionSlack;
        const bool highHolds = high.empty() || version - kVersionSlack <= ReadVersion(high);
        if (lowHolds && highHolds) return true;
    }
    return false;
}

// One item that holds is enough, and an empty list holds. The answer reflects m_macros at the
// moment of the call, so macros defined later don't count.
bool CPWCompiler::TestMacroCondition(const WCHAR* list) const {
    const std::vector<std::u16string> items = SplitListItems(list ? list : u"", u",;|");
    if (items.empty()) return true;
    for (const std::u16string& item : items) {
        const bool negated = item[0] == u'!';
        const std::u16string name = negated ? TrimmedControls(std::u16string_view(item).substr(1)) : item;
        // A plain name holds when the macro is defined, a name after '!' when it isn't: for "!A"
        // with A undefined, false != true gives true.
        if ((m_macros.count(name) != 0) != negated) return true;
    }
    return false;
}

// All words must hold, and the first that fails ends the test; an empty condition holds. *order
// stays INT32_MIN unless the word 全局 occurs. For "全局-500-x64" the order becomes 500 and the result
// then depends on the target platform alone.
bool CPWCompiler::MatchCompileCondition(CPrgElement* element, const WCHAR* condition, std::int32_t* order,
                                        bool allowMacroTests) {
    if (order) *order = INT32_MIN;
    const std::vector<std::u16string> words = SplitListItems(condition ? condition : u"", u"-");
    const CWinBuildSettings& s = m_settings;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::u16string& w = words[i];
        bool holds;
        // A caller that passes no order can't use this word: it falls through to the unknown
        // modifier message and the condition fails.
        if (w == u"全局" && order) {
            std::int64_t number = 0;
            if (i + 1 < words.size() && ParseInt64Text(words[i + 1].c_str(), number, nullptr)) {
                *order = static_cast<std::int32_t>(number);
                // The number belongs to the word before it; without this step the loop would test
                // it as a modifier and report it as unknown.
                ++i;
            } else {
                *order = 1000;
            }
            holds = true;
        } else if (w == u"x64" || w == u"win32") {
            holds = s.targetPlatform == (w == u"x64" ? kWinPlatformX64 : kWinPlatformWin32);
        } else if (w == u"debug" || w == u"release") {
            // Both words share one comparison: for "debug" the right side is false, so the word
            // holds exactly when the build isn't a release. The static, dynamic and mt/md tests
            // below work the same way.
            holds = IsRelease() == (w == u"release");
        } else if (w == u"exe") {
            holds = s.resultType == kWinResultExe;
        } else if (w == u"dll") {
            holds = s.resultType == kWinResultDll || s.resultType == kWinResultComDll;
        } else if (w == u"console") {
            holds = s.resultType == kWinResultConsole;
        } else if (w == u"static" || w == u"non_static") {
            // The non_ form holds for both other link modes, so non_static covers default linking
            // as well as dynamic.
            holds = (s.linkMode == kWinLinkStatic) == (w == u"static");
        } else if (w == u"dynamic" || w == u"non_dynamic") {
            holds = (s.linkMode == kWinLinkDynamic) == (w == u"dynamic");
        } else if (w == u"default") {
            holds = s.linkMode == kWinLinkDefault;
        } else if (w.starts_with(u"vs:")) {
            // Ranges are written with '~' here because '-' has already split the condition into
            // words.
            holds = MatchVsVersion(w.c_str() + 3, u'~');
        } else if (w == u"mt" || w == u"md") {
            holds = s.staticRuntime == (w == u"mt");
        } else if (w.starts_with(u"d:") && allowMacroTests) {
            // CollectMacroAttributes forbids these tests while it is filling m_macros, where an
            // answer would depend on which elements had been collected before. The word then
            // counts as unknown.
            holds = TestMacroCondition(w.c_str() + 2);
        } else {
            OutputCatalogueMessage(this, element, kPwMsgUnknownModifier, w.c_str());
            holds = false;
        }
        if (!holds) return false;
    }
    return true;
}

// The caller must have compared the first baseLength characters itself; only what follows them is
// looked at. A name that ends there or goes on without a dot carries no condition and matches,
// with *order already reset.
bool CPWCompiler::MatchAttributeSuffix(CPrgElement* element, const WCHAR* fullName, std::int64_t baseLength,
                                       std::int32_t* order) {
    if (order) *order = INT32_MIN;
    const std::u16string_view name(fullName ? fullName : u"");
    if (static_cast<std::size_t>(baseLength) >= name.size() || name[baseLength] != u'.') return true;
    const std::u16string condition(name.substr(baseLength + 1));
    return MatchCompileCondition(element, condition.c_str(), order, true);
}

// The latest definition wins. A repeat with the same value is silent, while a different value is
// reported together with the place of the earlier one; a null element means that place is an
// option or a built-in rule.
void CPWCompiler::DefineMacro(const WCHAR* name, const WCHAR* value, CPrgElement* element) {
    if (IsEmptyText(name)) return;
    const std::u16string text(value ? value : u"");
    // An existing entry is left untouched by try_emplace, so its old value and element are still
    // there for the messages below.
    auto [entry, added] = m_macros.try_emplace(name, WinMacroEntry{text, element});
    if (added) return;
    if (entry->second.value != text) {
        OutputCatalogueMessage(this, element, kPwMsgMacroRedefined, name, entry->second.value.c_str(), text.c_str());
        if (entry->second.element)
            OutputCatalogueMessage(this, entry->second.element, kPwMsgMacroOtherDefinition, name,
                                   entry->second.value.c_str());
        else
            OutputCatalogueMessage(this, nullptr, kPwMsgMacroOptionDefinition, name, entry->second.value.c_str());
        // The old value may be replaced only now, since the messages above quote it.
        entry->second.value = text;
    }
    entry->second.element = element;
}

// Only the first '=' divides an item: "A=b=c" defines A as "b=c", and a bare "A" gets an empty
// value. An item without a name, such as "=5", is skipped silently.
void CPWCompiler::DefineMacroList(CPrgElement* element, const WCHAR* list, const WCHAR* separators) {
    for (const std::u16string& item : SplitListItems(list ? list : u"", separators)) {
        const std::size_t equals = item.find(u'=');
        const std::u16string name = TrimmedControls(std::u16string_view(item).substr(0, equals));
        const std::u16string value =
            equals == std::u16string::npos ? u"" : TrimmedControls(std::u16string_view(item).substr(equals + 1));
        if (name.empty()) continue;
        if (IsAsciiIdentifierText(name.c_str()))
            DefineMacro(name.c_str(), value.c_str(), element);
        else
            OutputCatalogueMessage(this, element, kPwMsgInvalidMacroName, name.c_str());
    }
}

// The list built from the settings goes in first, so a built-in macro of the same name but another
// value replaces it and is reported.
void CPWCompiler::DefinePredefinedMacros(bool debug) {
    DefineMacroList(nullptr, GetPredefinedMacroText(debug, &m_request.settings), u",;");
    // The index is s.resultType, so the rows must follow the order of those values. The -1 is no
    // table row; a COM DLL is singled out before the lookup.
    static const int kResultMacros[] = {kRtWinExeMacro, kRtDllMacro, kRtConsoleExeMacro, -1};
    const CWinBuildSettings& s = m_settings;
    DefineMacro(s.resultType == kWinResultComDll ? u"_QUARR_COM_DLL" : Macro(kResultMacros[s.resultType]), u"",
                nullptr);
    if (s.resultType == kWinResultComDll) DefineMacro(Macro(kRtDllMacro), u"", nullptr);
    DefineMacro(Macro(s.targetPlatform == kWinPlatformWin32 ? kRtWin32Macro : kRtX64Macro), u"", nullptr);
    if (s.linkMode == kWinLinkDynamic) DefineMacro(Macro(kRtDynamicLinkMacro), u"", nullptr);
    if (s.linkMode == kWinLinkStatic) DefineMacro(Macro(kRtStaticLinkMacro), u"", nullptr);
    if (s.autoHighDpi) DefineMacro(Macro(kRtHighDpiMacro), u"", nullptr);
    if (debug) DefineMacro(u"_QUARR_DEBUG", u"", nullptr);
}

void CPWCompiler::CollectMacroAttributes(CPrgElement* element) {
    const std::u16string_view base(kMacroAttribute);
    // Runs backwards because each removal shifts the attributes behind it. If two attributes of
    // one element define the same macro differently, the one written first is therefore applied
    // last and wins.
    for (std::int64_t i = element->GetAttributeCount() - 1; i >= 0; --i) {
        const CPrgAttribute* attribute = element->GetAttributeAt(i);
        const std::u16string_view name(attribute->GetName());
        // The base name must end here or be followed by a dot; a longer name that merely begins
        // alike is left on the element.
        if (!name.starts_with(base) || (name.size() > base.size() && name[base.size()] != u'.')) continue;
        const int kind = element->GetKind();
        if (kind != kPrgKindPackage && kind != kPrgKindClass && kind != kPrgKindMethod) {
            OutputCatalogueMessage(this, element, kPwMsgAttributeNeedsContainer, kMacroAttribute);
        } else {
            const std::u16string condition(name.size() > base.size() ? name.substr(base.size() + 1) : u"");
            if (MatchCompileCondition(element, condition.c_str(), nullptr, false)) {
                const std::u16string written = TrimmedControls(attribute->GetValue());
                CWString value;
                UnquoteTextLiteral(written.c_str(), static_cast<std::int64_t>(written.size()), value);
                // Unlike in the option list, ';' doesn't separate items here and stays part of a
                // value.
                DefineMacroList(element, value.GetText(), u",\n");
            }
        }
        // The attribute is removed even when its condition failed or the element is of the wrong
        // kind. The attribute pointer and the name view must not be used after this.
        element->RemoveAttributes(i, 1);
    }
}
