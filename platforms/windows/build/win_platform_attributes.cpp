// The walk over a program's "@视窗." attributes before generation: external headers, sources, scripts,
// libraries, folders and attached files into the build's lists, tool parameters, requirements,
// imports and exports, and the marks the C++ generators read. What it consumed leaves the element.
#include <algorithm>
#include <string>

#include "base/file_name_parts.h"
#include "base/folder_files.h"
#include "base/prg_element_kind.h"
#include "base/string_sort_array.h"
#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/number_parse.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/build/win_project_options.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/cpp_type_helpers.h"
#include "platforms/windows/cppgen/runtime_class_tests.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_build_flags.h"
#include "platforms/windows/cppgen/win_name_tables.h"
#include "port/os_path.h"

namespace {

// The attribute identifiers the walk acts on.
enum WinAttr : int {
    // The values serve as indexes: kBaseLength has one entry per id, and CollectListItem finds its
    // extension rule by the distance from kAttrSources. A renumbering has to change both tables
    // with it.
    kAttrHeaders = 1,
    kAttrSources = 2,
    kAttrResourceScripts = 3,
    kAttrManifests = 4,
    kAttrLibraries = 5,
    kAttrAttachedFiles = 6,
    kAttrLibraryFolders = 7,
    kAttrIncludeFolders = 8,
    kAttrPrefixText = 9,
    kAttrSuffixText = 10,
    kAttrValueFile = 11,
    kAttrMacros = 12,
    kAttrExtraParameters = 13,
    kAttrReturnsReference = 14,
    kAttrVsVersion = 15,
    kAttrTargetPlatform = 16,
    kAttrSystemHeader = 17,
    kAttrLayout = 18,
    kAttrSetTime = 19,
    kAttrStructClass = 20,
    kAttrImport = 21,
    kAttrExport = 22,
    kAttrOutputParameter = 23,
    kAttrWinControl = 24,
    kAttrResourceType = 25,
    kAttrStaticRuntime = 26,
    kAttrCompileInfo = 27,
};

// The length of each attribute's own name; a longer name continues with "." and a condition. 0 for the
// attributes that take no condition.
constexpr int kBaseLength[kWinAttributeCount + 1] = {0, 9,  9,  10, 10, 7, 8, 11, 11, 0, 0, 7, 8, 10,
                                                     0, 10, 10, 11, 0,  0, 0, 6,  0,  0, 0, 0, 12, 8};

// A method may end with at most one of these; CollectImportExport enforces this, and an output
// parameter requires that its method has one.
constexpr std::uint64_t kImportExportFlags =
    kWinFlagStaticLibraryImport | kWinFlagLinkedImport | kWinFlagDllImport | kWinFlagDllExport;

bool IsContainerKind(int kind) { return kind == kPrgKindPackage || kind == kPrgKindClass || kind == kPrgKindMethod; }

// Gives a reference, so callers set bits in place. The element must have compiling data, which
// CollectPlatformAttributes checks before any attribute is handled.
std::uint64_t& BuildFlags(CPrgElement* element) {
    return element->GetCompilingData()->MakeDeclaration().workingWords[0];
}

// The value as a list item source: trimmed and, when quoted, unquoted with its escapes resolved.
std::u16string AttributeValue(const CPrgAttribute& attribute) {
    const std::u16string written = TrimmedControls(attribute.GetValue());
    if (written.empty() || written[0] != u'"') return written;
    CWString value;
    UnquoteTextLiteral(written.c_str(), static_cast<std::int64_t>(written.size()), value);
    return value.GetText();
}

// The parse result is not checked, so the number starts at 0 for a text that sets nothing.
std::int64_t IntegerValue(const std::u16string& value) {
    std::int64_t number = 0;
    ParseInt64Text(value.c_str(), number, nullptr);
    return number;
}

// The extension of a stored path in lower case, without its dot; empty without one.
std::u16string LowerExtension(const WCHAR* path) {
    const WCHAR* dot = FindFileExt(path);
    std::u16string ext = dot ? dot + 1 : u"";
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return ext;
}

bool ExtensionIn(const std::u16string& ext, std::initializer_list<std::u16string_view> allowed) {
    return std::find(allowed.begin(), allowed.end(), ext) != allowed.end();
}

// Only the text is folded to lower case, and only its letters A to Z, so the prefix has to be
// given in lower case.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The file name without folder and extension, for the comparison of source names.
std::u16string SourceTitle(const WCHAR* path) {
    // Only the last extension is cut: "a.b.cpp" gives "a.b".
    std::u16string name = GetFileNamePart(path);
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

// A parameter or result type an imported or exported function can pass.
bool IsPassableClass(const CPrgElement* cls, int lowestKind) {
    const int kind = GetClassPassKind(cls);
    return kind >= lowestKind && kind <= kPassNativeReference;
}

// The attribute's name in the table, without a condition.
const WCHAR* AttributeName(int id) {
    for (const CPrgAttrDef& row : WinAttributeTable)
        if (row.id == id) return row.name;
    return u"";
}

bool IsStructClass(const CPrgElement* cls) { return cls && FindPlatformAttribute(cls, kAttrStructClass); }

}  // namespace

// Handles each attribute that was parsed to an id of the Windows table and removes those that
// ProcessPlatformAttribute reports as consumed. Others, such as attributes without parsed data,
// stay untouched.
void CPWCompiler::CollectPlatformAttributes(CPrgElement* element) {
    if (!element->GetCompilingData()) return;
    // Goes from the last to the first, so that removing entry i shifts only entries already
    // visited. CollectExtraParameters also depends on this direction.
    for (std::int64_t i = element->GetAttributeCount() - 1; i >= 0 && !IsAborted(); --i) {
        CPrgAttribute* attribute = element->GetAttributeAt(i);
        const auto* parsed = dynamic_cast<const CAttrCompilingData*>(attribute->GetParsedValue());
        const int id = parsed ? parsed->attributeId : 0;
        // Besides skipping foreign attributes, this keeps the id within kBaseLength.
        if (id < 1 || id > kWinAttributeCount) continue;
        if (!ProcessPlatformAttribute(element, *attribute, id)) element->RemoveAttributes(i, 1);
    }
}

// Returns true to keep the attribute on the element and false to have it removed, also when it was
// misplaced and only a message was given. The first switch settles the attributes with rules of
// their own; the rest go on to the common checks for container, condition and value, and then to
// the second switch.
bool CPWCompiler::ProcessPlatformAttribute(CPrgElement* element, CPrgAttribute& attribute, int id) {
    const int kind = element->GetKind();
    const WCHAR* name = attribute.GetName();
    switch (id) {
    case kAttrMacros:
    case kAttrStructClass:
        return true;
    case kAttrPrefixText:
    case kAttrSuffixText:
        if (kind == kPrgKindClass || kind == kPrgKindConstant || kind == kPrgKindVariable || kind == kPrgKindMethod)
            return true;
        OutputCatalogueMessage(this, element, kPwMsgPrefixTextPlacement);
        return false;
    case kAttrValueFile:
        CollectValueFile(element, attribute);
        return false;
    case kAttrReturnsReference:
        if (kind != kPrgKindMethod || element->GetCompilingData()->dataType.IsNone())
            OutputCatalogueMessage(this, element, kPwMsgReturnReferencePlacement);
        else if (attribute.GetBoolValue())
            BuildFlags(element) |= kWinFlagReturnsReference;
        return false;
    case kAttrLayout:
        if (IsValidLayoutPlace(element)) return true;
        OutputCatalogueMessage(this, element, kPwMsgLayoutPlacement);
        return false;
    case kAttrSetTime: {
        const CPrgElement* owner = element->GetOwnerClass();
        if (kind != kPrgKindMethod || !element->IsPropertySetter() || !IsKindOfRuntimeClass(owner, kRtWinControl)) {
            OutputCatalogueMessage(this, element, kPwMsgSetTimePlacement);
            return false;
        }
        // Only 1 and 2 set the flag; any other number is consumed without effect.
        const std::int64_t choice = IntegerValue(AttributeValue(attribute));
        if (choice == 1 || choice == 2) BuildFlags(element) |= kWinFlagSettableBeforeCreation;
        return false;
    }
    case kAttrImport:
    case kAttrExport:
        return CollectImportExport(element, attribute, id == kAttrImport);
    case kAttrOutputParameter:
        CollectOutputParameter(element, attribute);
        return false;
    case kAttrWinControl:
        if (kind == kPrgKindClass && ((element->GetCompilingData()->flags & PECD_NO_CREATION) ||
                                      !IsKindOfRuntimeClass(element, kRtWinControl)))
            OutputCatalogueMessage(this, element, kPwMsgWinControlPlacement, element->GetName());
        return false;
    case kAttrResourceType:
        if (kind != kPrgKindClass || !element->IsConstantClass())
            OutputCatalogueMessage(this, element, kPwMsgResourceTypePlacement);
        return true;
    case kAttrStaticRuntime:
        // A disagreement is only reported; the project's setting stays as it is.
        if (attribute.GetBoolValue() != m_settings.staticRuntime)
            OutputCatalogueMessage(this, element, kPwMsgStaticRuntimeRequired, m_settings.staticRuntime ? u"真" : u"假",
                                   attribute.GetBoolValue() ? u"真" : u"假");
        return false;
    default:
        break;
    }
    // The attributes of packages, classes and methods, each with its condition.
    if (!IsContainerKind(kind)) {
        OutputCatalogueMessage(this, element, kPwMsgAttributeNeedsContainer, name);
        return false;
    }
    // INT32_MIN stands for "no order given" and sends a header to the unordered list in
    // AddExternalHeader. Only the header attribute can receive an order from its suffix.
    std::int32_t order = INT32_MIN;
    // An attribute whose condition does not hold is dropped here before its value is read.
    if (!MatchAttributeSuffix(element, name, kBaseLength[id], id == kAttrHeaders ? &order : nullptr)) return false;
    const std::u16string value = AttributeValue(attribute);
    switch (id) {
    case kAttrExtraParameters:
        CollectExtraParameters(element, value);
        break;
    case kAttrVsVersion:
        if (!MatchVsVersion(value.c_str(), u'-'))
            OutputCatalogueMessage(this, element, kPwMsgVsVersionRequired, m_vsVersion, value.c_str());
        break;
    case kAttrTargetPlatform: {
        // 1 asks for x64 and 2 for Win32; other numbers ask for nothing.
        const std::int64_t required = IntegerValue(value);
        if (required == 1 && m_settings.targetPlatform != kWinPlatformX64)
            OutputCatalogueMessage(this, element, kPwMsgNeedsX64);
        if (required == 2 && m_settings.targetPlatform != kWinPlatformWin32)
            OutputCatalogueMessage(this, element, kPwMsgNeedsWin32);
        break;
    }
    case kAttrSystemHeader:
        CollectSystemHeader(element, value);
        break;
    case kAttrCompileInfo:
        ReportCompileInfo(element, value);
        break;
    default:
        // Ids 1 to 8 arrive here, the list attributes; each item is collected on its own, so a bad
        // item does not stop the others.
        for (const std::u16string& item : SplitListItems(value, u",\n")) CollectListItem(element, id, item, order);
        break;
    }
    return false;
}

// Accepts a class whose base class is a window container, or a non-parameter variable of a control
// type, forms excepted, in such a class. The test starts at the base class, so the container class
// does not qualify by itself.
bool CPWCompiler::IsValidLayoutPlace(const CPrgElement* element) const {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    if (element->GetKind() == kPrgKindClass)
        return IsKindOfRuntimeClass(data->Declaration().baseClass, kRtWinContainer);
    if (element->GetKind() != kPrgKindVariable || element->IsParameter()) return false;
    const CPrgElement* owner = element->GetOwnerClass();
    // The owner is tested first, since a variable without an owner class has no base class to look
    // at.
    return owner && IsOfRuntimeClassType(element, kRtWinControl) &&
           !IsOfRuntimeClassType(element, kRtWinForm) &&
           IsKindOfRuntimeClass(owner->GetCompilingData()->Declaration().baseClass, kRtWinContainer);
}

// Expands path variables first, for every kind of item, and then sorts the item into its list.
// Headers and attached files leave before the common path resolution because MakeIncludeSpec and
// CollectAttachedFile resolve the path themselves.
void CPWCompiler::CollectListItem(CPrgElement* element, int id, const std::u16string& item, std::int32_t order) {
    CWString expanded, resolvedBuffer;
    const WCHAR* itemText = ExpandPathVariables(item.c_str(), expanded);
    if (id == kAttrHeaders) {
        CWString spec;
        MakeIncludeSpec(element, itemText, spec);
        if (!spec.IsEmpty()) AddExternalHeader(spec.GetText(), order);
        return;
    }
    if (id == kAttrAttachedFiles) {
        CollectAttachedFile(element, itemText);
        return;
    }
    const WCHAR* resolved = ResolvePath(element, itemText, resolvedBuffer);
    if (id == kAttrLibraryFolders || id == kAttrIncludeFolders) {
        AddExistingFolder(resolved, id == kAttrLibraryFolders ? m_libraryFolders : m_includeFolders);
        return;
    }
    const std::u16string ext = LowerExtension(itemText);
    struct Rule {
        std::initializer_list<std::u16string_view> extensions;
        const WCHAR* shown;
    };
    static const Rule kRules[] = {{{u"c", u"cc", u"cpp", u"cxx", u"asm"}, u"c cc cpp cxx asm"},
                                  {{u"rc"}, u"rc"},
                                  {{u"manifest"}, u"manifest"},
                                  {{u"lib", u"obj"}, u"lib obj"}};
    // The rules stand in id order: sources (2) take entry 0, libraries (5) entry 3. The ids
    // outside 2 to 5 must have returned above, or the index would leave the array.
    const Rule& rule = kRules[id - kAttrSources];
    if (!ExtensionIn(ext, rule.extensions)) {
        OutputCatalogueMessage(this, element, kPwMsgUnsupportedExtension, AttributeName(id), ext.c_str(), rule.shown);
        return;
    }
    if (id == kAttrLibraries) {
        // A library that is not found is no error here; it is listed as written, so that the
        // linker can look for it in its library folders.
        m_lists.libraries.Add(PathExists(resolved) ? resolved : itemText);
        return;
    }
    // Sources, scripts and manifests, unlike libraries, have to exist at the resolved path.
    if (!PathExists(resolved)) {
        OutputCatalogueMessage(this, element, kPwMsgFileNotFound, ToOsPathText(resolved).c_str());
        return;
    }
    if (id == kAttrSources)
        AddExternalSource(element, resolved);
    else if (id == kAttrManifests)
        m_lists.manifests.Add(resolved);
    else if (std::none_of(m_lists.resourceScripts.begin(), m_lists.resourceScripts.end(),
                          [&](const std::u16string& s) { return CompareTextNoCase(s.c_str(), resolved) == 0; }))
        m_lists.resourceScripts.push_back(resolved);
}

// Keeps two lists, one sorted by order and one in the sequence of arrival, each without duplicates
// regardless of case. A header may stand in both; MergeExternalHeaders settles that.
void CPWCompiler::AddExternalHeader(const std::u16string& spec, std::int32_t order) {
    auto same = [&](const std::u16string& other) { return CompareTextNoCase(other.c_str(), spec.c_str()) == 0; };
    if (order == INT32_MIN) {
        if (std::none_of(m_lists.otherHeaders.begin(), m_lists.otherHeaders.end(), same))
            m_lists.otherHeaders.push_back(spec);
        return;
    }
    auto& global = m_lists.globalHeaders;
    auto present = std::find_if(global.begin(), global.end(), [&](const auto& entry) { return same(entry.second); });
    if (present != global.end()) {
        // The lowest order wins: a header listed with 5 moves when it comes again with 2, but
        // stays when it comes with 5 or 8.
        if (order >= present->first) return;
        global.erase(present);
    }
    // upper_bound places a header behind those of equal order, so equals keep their arrival
    // sequence: c with order 1 added to a (1) and b (5) gives a, c, b.
    auto place = std::upper_bound(global.begin(), global.end(), order,
                                  [](std::int32_t value, const auto& entry) { return value < entry.first; });
    global.insert(place, {order, spec});
}

// Puts the ordered headers first and then the others that are not yet present, so a header in both
// lists appears once, at its ordered place. It appends without clearing the result, so it belongs
// after the collection, and once: a second call would repeat the ordered headers.
void CPWCompiler::MergeExternalHeaders() {
    std::vector<std::u16string>& merged = m_lists.externalHeaders;
    for (const auto& [order, spec] : m_lists.globalHeaders) merged.push_back(spec);
    for (const std::u16string& spec : m_lists.otherHeaders)
        if (std::none_of(merged.begin(), merged.end(),
                         [&](const std::u16string& other) { return CompareTextNoCase(other.c_str(), spec.c_str()) == 0; }))
            merged.push_back(spec);
}

void CPWCompiler::AddExternalSource(CPrgElement* element, const WCHAR* path) {
    auto& sources = m_lists.externalSources;
    // This test has to precede the title comparison, where a file listed twice would clash with
    // itself.
    for (const WinElementFile& listed : sources)
        if (CompareTextNoCase(listed.path.c_str(), path) == 0) return;
    const std::u16string title = SourceTitle(path);
    // This title is refused in any case of letters and with any extension.
    if (CompareTextNoCase(title.c_str(), u"stdafx") == 0) {
        OutputCatalogueMessage(this, element, kPwMsgSourceNamedStdafx, ToOsPathText(path).c_str());
        return;
    }
    for (const WinElementFile& listed : sources) {
        if (CompareTextNoCase(SourceTitle(listed.path.c_str()).c_str(), title.c_str()) != 0) continue;
        const std::u16string other = ToOsPathText(listed.path.c_str());
        OutputCatalogueMessage(this, element, kPwMsgSourceNameClash, ToOsPathText(path).c_str(), title.c_str(),
                               other.c_str());
        OutputCatalogueMessage(this, listed.element, kPwMsgSourceNameClashOther, other.c_str());
        return;
    }
    sources.push_back({path, element});
}

// Builds the "source>folder" entry that CopyExtraFiles splits again. With "a.txt > \data\" the
// source is resolved and the folder becomes "data".
void CPWCompiler::CollectAttachedFile(CPrgElement* element, const WCHAR* item) {
    const std::u16string text(item);
    const std::size_t arrow = text.find(u'>');
    CWString resolvedBuffer;
    // Without an arrow the position is npos, and the whole item is the source.
    const std::u16string source = TrimmedControls(std::u16string_view(text).substr(0, arrow));
    std::u16string spec = ResolvePath(element, source.c_str(), resolvedBuffer);
    if (arrow != std::u16string::npos) {
        std::u16string_view destination = std::u16string_view(text).substr(arrow + 1);
        auto skipBlanks = [&] {
            while (!destination.empty() && (destination[0] == u' ' || destination[0] == u'\t')) destination.remove_prefix(1);
        };
        skipBlanks();
        // CopyExtraFiles appends the folder to a base that ends in a backslash, so a leading one
        // would be doubled. Blanks may stand on both sides of it.
        if (!destination.empty() && destination[0] == u'\\') {
            destination.remove_prefix(1);
            skipBlanks();
        }
        if (!destination.empty() && destination.back() == u'\\') destination.remove_suffix(1);
        spec += u">";
        spec += destination;
    }
    // Compares whole entries, so one source may be listed several times with different
    // destinations.
    for (const WinElementFile& listed : m_lists.attachedFiles)
        if (CompareTextNoCase(listed.path.c_str(), spec.c_str()) == 0) return;
    m_lists.attachedFiles.push_back({spec, element});
}

// Reads "word : parameters", where the word names the tool whose setting is extended: "cpp: /W4"
// adds "/W4" to the C++ parameters. Blanks around the colon are ignored.
void CPWCompiler::CollectExtraParameters(CPrgElement* element, const std::u16string& value) {
    static const struct {
        std::u16string_view word;
        CWString CWinBuildSettings::*params;
    } kTools[] = {{u"cpp", &CWinBuildSettings::cppCompileParams},
                  {u"asm", &CWinBuildSettings::asmCompileParams},
                  {u"link", &CWinBuildSettings::linkParams}};
    for (const auto& tool : kTools) {
        if (!StartsWithNoCase(value, tool.word)) continue;
        std::size_t at = tool.word.size();
        while (at < value.size() && (value[at] == u' ' || value[at] == u'\t')) ++at;
        // Leaves the loop for the message at the end, so "cppx: /W4" is reported as invalid.
        if (at >= value.size() || value[at] != u':') break;
        ++at;
        while (at < value.size() && (value[at] == u' ' || value[at] == u'\t')) ++at;
        const std::u16string params = value.substr(at);
        int isStatic = 0;
        // A runtime library switch that disagrees with the project is reported, but the parameters
        // are still added.
        if (tool.word == u"cpp" && FindRuntimeLibrarySwitch(params.c_str(), isStatic) &&
            (isStatic != 0) != m_settings.staticRuntime)
            OutputCatalogueMessage(this, element, kPwMsgRuntimeSwitchDisagrees, params.c_str());
        CWString& target = m_settings.*tool.params;
        if (params.empty()) return;
        std::u16string joined = params;
        // New parameters go in front. An element's attributes are visited from last to first, so
        // this restores their written order: with "link: /X" before "link: /Y", "/Y" is stored
        // first and then becomes "/X /Y".
        if (!target.IsEmpty()) joined += u" " + std::u16string(target.GetText());
        target.Assign(joined.c_str());
        return;
    }
    OutputCatalogueMessage(this, element, kPwMsgExtraParametersInvalid, value.c_str());
}

// Reads "header|message", the message being optional. CheckRequiredHeaders later looks for the
// header and shows the message when it is missing.
void CPWCompiler::CollectSystemHeader(CPrgElement* element, const std::u16string& value) {
    const std::size_t bar = value.find(u'|');
    CWString expanded;
    const std::u16string header =
        TrimmedControls(ExpandPathVariables(TrimmedControls(std::u16string_view(value).substr(0, bar)).c_str(), expanded));
    if (header.empty()) return;
    // The first entry of a header wins; the message of a later one is dropped.
    for (const WinRequiredHeader& listed : m_lists.requiredSystemHeaders)
        if (CompareTextNoCase(listed.name.c_str(), header.c_str()) == 0) return;
    std::u16string errorText;
    if (bar != std::u16string::npos) {
        errorText = value.substr(bar + 1);
        // For a text of blanks only, the search gives npos and everything is erased. The empty
        // message then makes CheckRequiredHeaders use its general text.
        errorText.erase(0, errorText.find_first_not_of(u" \t"));
        if (errorText.find_first_not_of(u" \t") == std::u16string::npos) errorText.clear();
    }
    m_lists.requiredSystemHeaders.push_back({header, errorText, element});
}

// The prefix chooses the kind, with the same numbers as GetWinMessageKind: "err:No SDK" is shown
// as the error "No SDK", "wrn:" gives a warning, and a text without either is information.
void CPWCompiler::ReportCompileInfo(CPrgElement* element, const std::u16string& value) {
    if (value.empty()) return;
    int kind = 0;
    std::u16string text = value;
    if (StartsWithNoCase(value, u"err:") || StartsWithNoCase(value, u"wrn:")) {
        kind = StartsWithNoCase(value, u"err:") ? 3 : 2;
        // Both prefixes have 4 units, so one cut serves them.
        text = value.substr(4);
    }
    OutputMessage(element, kind, text.c_str());
}

// Checks the method, its result and its parameters before setting any flag, so a refused method
// keeps the flags it had. Every failed check gives a message and consumes the attribute.
bool CPWCompiler::CollectImportExport(CPrgElement* method, CPrgAttribute& attribute, bool import) {
    const WCHAR* name = attribute.GetName();
    // An import whose condition does not hold stays on the element and is not checked further.
    if (import && !MatchAttributeSuffix(method, name, kBaseLength[kAttrImport], nullptr)) return true;
    const CPrgElementCompilingData* data = method->GetCompilingData();
    // Only an ordinary public static method qualifies, neither virtual nor embedded.
    if (method->GetKind() != kPrgKindMethod || method->GetMethodType() != kPrgMethodTypeNone || !method->IsPublic() ||
        !method->IsStatic() || (data->flags & (PECD_VIRTUAL | PECD_EMBEDDED_METHOD))) {
        OutputCatalogueMessage(this, method, kPwMsgImportExportPlacement, name);
        return false;
    }
    const CDataTypeRef& result = data->dataType;
    if (result.IsArray() || result.basicTypeId == 9 || (result.classElement && !IsPassableClass(result.classElement, kPassNativeInteger))) {
        OutputCatalogueMessage(this, method, kPwMsgImportExportResult, name);
        return false;
    }
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0; parameters && i < parameters->GetCount(); ++i) {
        CPrgElement* parameter = parameters->GetAt(i);
        const CPrgElementCompilingData* parameterData = parameter->GetCompilingData();
        // Children of the group that are not parameters do not take part in the check.
        if (!parameterData || !parameter->IsParameter()) continue;
        const CDataTypeRef& type = parameterData->dataType;
        const CPrgElement* cls = type.classElement;
        // A parameter without a class passes unless it is an array; a class must be the named
        // runtime class, a structure class or within the pass kinds.
        const bool passable = !type.IsArray() && (!cls || HasNativeRuntimeName(cls, kRtQuarrMem) ||
                                                   IsStructClass(cls) || IsPassableClass(cls, kPassNativeClass));
        if (!passable) {
            OutputCatalogueMessage(this, parameter, kPwMsgImportExportParameter, name);
            return false;
        }
    }
    // A reference to the method's flag word: what CollectImport sets through it is seen by the
    // test below.
    std::uint64_t& flags = BuildFlags(method);
    if (import)
        CollectImport(method, AttributeValue(attribute), flags);
    else if (!(data->flags2 & PECD2_EXPLICIT_OUT_NAME))
        OutputCatalogueMessage(this, method, kPwMsgExportNeedsOutName, name);
    else if (attribute.GetBoolValue())
        flags |= kWinFlagDllExport;
    const std::uint64_t set = flags & kImportExportFlags;
    // set & (set - 1) removes the lowest bit, so a rest means two or more flags: binary 101 leaves
    // 100, while 100 leaves 0. It runs after each attribute and so also finds an import and an
    // export given separately.
    if (set & (set - 1)) {
        OutputCatalogueMessage(this, method, kPwMsgImportAndExport);
        // Clears all of them, because nothing tells which one was meant.
        flags &= ~kImportExportFlags;
    }
    return false;
}

// Splits "library?name", with an optional "@" in front for a static library, and sets one import
// flag. A library ending in "lib" or "obj" goes to the linker's list, and any other name is
// recorded as a DLL with its function. On an error it returns with the flags unchanged.
void CPWCompiler::CollectImport(CPrgElement* method, const std::u16string& written, std::uint64_t& flags) {
    std::u16string value = written;
    const bool staticLibrary = !value.empty() && value[0] == u'@';
    if (staticLibrary) value = TrimmedControls(std::u16string_view(value).substr(1));
    std::u16string library = value, importName;
    const std::size_t question = value.find(u'?');
    if (question != std::u16string::npos) {
        // With a question mark both sides must be given; "?f" and "a.dll?" are refused.
        if (question == 0 || question + 1 == value.size()) {
            OutputCatalogueMessage(this, method, kPwMsgImportFormatInvalid);
            return;
        }
        library = TrimmedControls(std::u16string_view(value).substr(0, question));
        importName = TrimmedControls(std::u16string_view(value).substr(question + 1));
        std::int64_t ordinal = 0;
        // A number is an ordinal and is marked with "@": "a.dll?5" gives the import name "@5".
        if (ParseInt64Text(importName.c_str(), ordinal, nullptr)) importName = u"@" + importName;
    }
    // Without an import name, the method's own output name has to serve, so it must have been
    // given explicitly.
    if (importName.empty() && !(method->GetCompilingData()->flags2 & PECD2_EXPLICIT_OUT_NAME)) {
        OutputCatalogueMessage(this, method, kPwMsgImportNameMissing);
        return;
    }
    const std::uint64_t libraryFlag = staticLibrary ? kWinFlagStaticLibraryImport : kWinFlagLinkedImport;
    // No library named: the method is marked as linked, and nothing is added to the library list.
    if (library.empty()) {
        flags |= libraryFlag;
        return;
    }
    CWString expanded, resolvedBuffer;
    const WCHAR* expandedText = ExpandPathVariables(library.c_str(), expanded);
    const std::u16string ext = LowerExtension(expandedText);
    if (!ExtensionIn(ext, {u"lib", u"obj"})) {
        auto& imports = m_lists.importedFunctions;
        // Keeps the list sorted by DLL without regard to case, so that the functions of one DLL
        // stand together, in the sequence in which they came.
        auto place = std::upper_bound(imports.begin(), imports.end(), std::u16string(expandedText),
                                      [](const std::u16string& dll, const WinImportedFunction& entry) {
                                          return CompareTextNoCase(dll.c_str(), entry.dll.c_str()) < 0;
                                      });
        imports.insert(place, {expandedText, method, importName});
        flags |= kWinFlagDllImport;
        return;
    }
    // A separate import name is recorded only with a DLL; the library list has no place for it.
    if (!importName.empty()) {
        OutputCatalogueMessage(this, method, kPwMsgLibraryWithImportName);
        return;
    }
    const WCHAR* resolved = ResolvePath(method, expandedText, resolvedBuffer);
    m_lists.libraries.Add(PathExists(resolved) ? resolved : expandedText);
    flags |= libraryFlag;
}

// Depends on the flags that CollectImportExport sets, so the method's attributes have to be
// collected before those of its parameters; otherwise the placement message appears.
void CPWCompiler::CollectOutputParameter(CPrgElement* parameter, CPrgAttribute& attribute) {
    const CPrgElement* method = parameter->IsParameter() ? parameter->GetOwnerMethod(true) : nullptr;
    if (!method || !(GetWinBuildFlags(method) & kImportExportFlags)) {
        OutputCatalogueMessage(this, parameter, kPwMsgOutputParameterPlacement);
        return;
    }
    const CDataTypeRef& type = parameter->GetCompilingData()->dataType;
    // IsStructClass accepts a null class and answers no, so a parameter of a basic type is refused
    // here as well.
    if (type.IsArray() || !IsStructClass(type.classElement)) {
        OutputCatalogueMessage(this, parameter, kPwMsgOutputParameterType);
        return;
    }
    if (attribute.GetBoolValue()) BuildFlags(parameter) |= kWinFlagOutputParameter;
}
