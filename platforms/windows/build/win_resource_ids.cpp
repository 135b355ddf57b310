// Resource identifiers of a Windows build: string and file resources declared through the runtime's
// resource classes, and the value files of text and byte-set variables, numbered from 500 in walk order
// and recorded for the resource script; the program model then holds the numbers.
#include <algorithm>
#include <string>

#include "base/folder_files.h"
#include "base/prg_element_kind.h"
#include "base/string_sort_array.h"
#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/number_parse.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/cppgen/cpp_names.h"
#include "platforms/windows/cppgen/runtime_class_tests.h"
#include "platforms/windows/cppgen/win_attribute_table.h"
#include "platforms/windows/cppgen/win_compile_info.h"
#include "platforms/windows/cppgen/win_name_tables.h"
#include "port/os_path.h"

namespace {

constexpr int kAttrResourceType = 25;
// Compared with the count of UTF-16 units after unquoting: 4097 units still pass, 4098 are
// reported.
constexpr std::int64_t kMaxStringResource = 4097;
constexpr WCHAR kDefaultResourceType[] = u"RCDATA";

// The value trimmed and, when it is a quoted literal, unquoted.
std::u16string UnquotedValue(const WCHAR* text) {
    const std::u16string written = TrimmedControls(text ? text : u"");
    // Text without a leading quote, such as @12, comes back trimmed but otherwise unchanged, and
    // null is handled as empty text.
    if (written.empty() || written[0] != u'"') return written;
    CWString value;
    UnquoteTextLiteral(written.c_str(), static_cast<std::int64_t>(written.size()), value);
    return value.GetText();
}

// The nearest class of the chain that is one of the two resource classes: 1 string, 2 file, 0 none;
// found receives that class.
int FindResourceClass(const CPrgElement* cls, const CPrgElement*& found) {
    // The step limit ends the walk should the base classes form a cycle. A class without compiling
    // data ends it too, and found is then left as the caller set it.
    for (std::size_t steps = 0; cls && steps < 4096; ++steps) {
        const std::u16string_view name(OutNameOf(cls));
        if (name == RuntimeNameTable[kRtWinStrRes].text || name == RuntimeNameTable[kRtWinFileRes].text) {
            found = cls;
            return name == RuntimeNameTable[kRtWinStrRes].text ? 1 : 2;
        }
        cls = cls->GetCompilingData() ? cls->GetCompilingData()->Declaration().baseClass : nullptr;
    }
    return 0;
}

// The first non-empty "@视窗.资源类型" from the class up to the file-resource class; RCDATA without one.
std::u16string ResourceTypeOf(const CPrgElement* cls, const CPrgElement* resourceClass) {
    for (std::size_t steps = 0; cls && steps < 4096; ++steps) {
        if (const CPrgAttribute* attribute = FindPlatformAttribute(cls, kAttrResourceType)) {
            const std::u16string type = UnquotedValue(attribute->GetValue());
            if (!type.empty()) return type;
        }
        // Tested after the attribute lookup, so the resource class's own attribute still counts,
        // but nothing above it does. If a derived class has an empty attribute and its base says
        // "PNG", the result is PNG.
        if (cls == resourceClass) break;
        cls = cls->GetCompilingData() ? cls->GetCompilingData()->Declaration().baseClass : nullptr;
    }
    return kDefaultResourceType;
}

// A value written out in the element: a quoted literal or "@" and a number, not a name of another constant.
bool IsWrittenValue(const WCHAR* text) {
    const std::u16string value = TrimmedControls(text ? text : u"");
    return !value.empty() && (value[0] == u'"' || value[0] == u'@');
}

bool TakesResourceValue(const CPrgElement* element) {
    const int category = element->GetMemberCategory();
    if (element->GetKind() == kPrgKindConstant) return true;
    if (category == kPrgCatMemberVariable) return true;
    // Reads the compiling data without a test; AssignResourceIds has already returned for elements
    // that have none.
    return category == kPrgCatLocalVariable && element->GetCompilingData()->dataType.classElement;
}

CWString DecimalText(std::int32_t number) {
    CWString text;
    text.Format(u"%d", number);
    return text;
}

}  // namespace

const WCHAR* CPWCompiler::CheckFileExists(const WCHAR* path, CPrgElement* element) {
    // A missing file is reported, yet the path is returned all the same, so the caller goes on and
    // the file still gets a number.
    if (!PathExists(path)) OutputCatalogueMessage(this, element, kPwMsgFileNotFound, ToOsPathText(path).c_str());
    return path;
}

// Replaces written values by their numbers in place, first the element's own value, then those of
// its attributes. Run it once per element: a value that has become 500 no longer passes
// IsWrittenValue, but attributes have no such test, and their number would be taken for new text.
void CPWCompiler::AssignResourceIds(CPrgElement* element) {
    CPrgElementCompilingData* data = element->GetCompilingData();
    if (!data) return;
    std::int32_t identifier = 0;
    // AssignResourceId stands last in the condition because it uses up numbers and adds to the
    // lists; it must not run for an element that one of the other tests rules out.
    if (TakesResourceValue(element) && !(data->flags2 & PECD2_EMBEDDED_VALUE_TEXT) &&
        IsWrittenValue(element->GetValueText()) && data->dataType.GetPlainClass() &&
        AssignResourceId(element, UnquotedValue(element->GetValueText()), data->dataType.GetPlainClass(), identifier))
        element->SetValueText(DecimalText(identifier).GetText());
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        CPrgAttribute* attribute = element->GetAttributeAt(i);
        const auto* parsed = dynamic_cast<const CAttrCompilingData*>(attribute->GetParsedValue());
        // An attribute that refers to a constant keeps its text and takes no number here.
        if (!parsed || !parsed->valueClass || parsed->referencedConstant) continue;
        if (AssignResourceId(element, UnquotedValue(attribute->GetValue()), parsed->valueClass, identifier))
            attribute->SetValue(DecimalText(identifier).GetText());
    }
}

// The result says whether cls is a resource class, not whether a number was found. After a
// reported error it is still true with identifier 0, so the caller writes 0 in place of the text.
// On false, identifier is untouched.
bool CPWCompiler::AssignResourceId(CPrgElement* element, const std::u16string& value, const CPrgElement* cls,
                                   std::int32_t& identifier) {
    const CPrgElement* resourceClass = nullptr;
    const int kind = FindResourceClass(cls, resourceClass);
    if (kind == 0) return false;
    identifier = 0;
    // A number given by hand is taken over as it is: "@ 620" gives 620. It neither enters the
    // resource lists nor moves nextResourceId.
    if (!value.empty() && value[0] == u'@') {
        std::int64_t number = 0;
        ParseInt64Text(TrimmedControls(std::u16string_view(value).substr(1)).c_str(), number, nullptr);
        identifier = static_cast<std::int32_t>(number);
        return true;
    }
    if (kind == 1) {
        // Empty text keeps identifier 0 and adds no entry to the string list.
        if (value.empty()) return true;
        if (static_cast<std::int64_t>(value.size()) > kMaxStringResource) {
            OutputCatalogueMessage(this, element, kPwMsgStringResourceTooLong, static_cast<int>(value.size()));
            return true;
        }
        // Strings are not shared: the same text used twice gets two numbers and two entries,
        // unlike files, which FileResourceId looks up first.
        identifier = m_lists.nextResourceId++;
        m_lists.resourceStrings.push_back({identifier, value});
        return true;
    }
    // The search starts at the declared class cls, not at resourceClass, so a derived class can
    // set its own type.
    const std::u16string type = ResourceTypeOf(cls, resourceClass);
    CWString resolved;
    const std::u16string path = CheckFileExists(ResolvePath(element, value.c_str(), resolved), element);
    identifier = FileResourceId(element, path, type);
    return true;
}

// Returns the number of a file, giving a new one only for a path not yet listed. If a.png got 500
// and b.png 501, A.PNG gets 500 again, provided the type is the same. 0 means that the types
// conflict.
std::int32_t CPWCompiler::FileResourceId(CPrgElement* element, const std::u16string& path, const std::u16string& type) {
    auto& files = m_lists.fileResources;
    // The binary search needs the list sorted by CompareTextNoCase; inserting at place below keeps
    // it so. Entries added elsewhere or by another comparison would make it miss known files.
    auto place = std::lower_bound(files.begin(), files.end(), path, [](const WinFileResource& entry, const std::u16string& p) {
        return CompareTextNoCase(entry.path.c_str(), p.c_str()) < 0;
    });
    if (place != files.end() && CompareTextNoCase(place->path.c_str(), path.c_str()) == 0) {
        // Unlike paths, type names are compared exactly, so PNG and png count as different types.
        if (place->typeName == type) return place->id;
        const std::u16string shown = ToOsPathText(path.c_str());
        // Two messages are given, one at the current element and one at the element that listed
        // the file first, so that both places can be found.
        OutputCatalogueMessage(this, element, kPwMsgResourceTypeDiffers, shown.c_str());
        OutputCatalogueMessage(this, place->element, kPwMsgResourceFirstDefined, shown.c_str());
        return 0;
    }
    const std::int32_t identifier = m_lists.nextResourceId++;
    // The element pointer is kept for the conflict message above, so the element must live as long
    // as the list is searched.
    files.insert(place, {identifier, type, path, element});
    return identifier;
}

void CPWCompiler::CollectValueFile(CPrgElement* element, const CPrgAttribute& attribute) {
    CPrgElementCompilingData* data = element->GetCompilingData();
    const CDataTypeRef& type = data->dataType;
    // Arrays are ruled out for both kinds, so a value file fills a single text or a single byte
    // set.
    const bool isText = type.basicTypeId == 9 && !type.IsArray();
    const bool isBytes = !type.IsArray() && HasNativeRuntimeName(type.classElement, kRtQuarrMem);
    if (element->GetKind() != kPrgKindVariable || element->IsParameter() ||
        (element->GetModifiers() & PRG_MOD_REFERENCE) || (!isText && !isBytes)) {
        OutputCatalogueMessage(this, element, kPwMsgValueFilePlacement);
        return;
    }
    // The file supplies the initial value, so a variable with a written value as well is reported
    // and its file is not recorded.
    if (!TrimmedControls(element->GetValueText()).empty()) {
        OutputCatalogueMessage(this, element, kPwMsgValueFileWithValue);
        return;
    }
    const std::u16string_view name(attribute.GetName());
    const std::size_t baseLength = std::u16string_view(u"@视窗.值文件").size();
    bool utf8 = false;
    // Whatever follows the dot is the modifier, and only utf8 in exactly this case is accepted, on
    // text variables alone. Without a dot after the base name, utf8 stays false.
    if (name.size() > baseLength && name[baseLength] == u'.') {
        const std::u16string suffix(name.substr(baseLength + 1));
        if (suffix != u"utf8") {
            OutputCatalogueMessage(this, element, kPwMsgUnknownModifier, suffix.c_str());
            return;
        }
        if (!isText) {
            OutputCatalogueMessage(this, element, kPwMsgUtf8OnlyOnText);
            return;
        }
        utf8 = true;
    }
    CWString expanded, resolved;
    const std::u16string value = UnquotedValue(attribute.GetValue());
    const WCHAR* path = ResolvePath(element, ExpandPathVariables(value.c_str(), expanded), resolved);
    // The value is tested as well as the path, so an empty attribute is dropped even if resolving
    // it yields some path.
    if (value.empty() || !*path) return;
    CheckFileExists(path, element);
    // Value files share the list with file resources and are always RCDATA. A file already listed
    // under another type, say PNG, is therefore reported as a conflict and returns 0.
    const std::int32_t identifier = FileResourceId(element, path, kDefaultResourceType);
    if (identifier == 0) return;
    // An info object already attached is reused, so whatever else it holds is kept. It is created
    // only after a number has been obtained.
    auto* info = dynamic_cast<CWinCompileInfo*>(data->GetAttachedObject());
    if (!info) {
        info = new CWinCompileInfo;
        data->SetAttachedObject(info);
    }
    // The sign carries the encoding: file 503 is stored as -503 with utf8 and as 503 without. This
    // works because 0, which has no sign, has already been turned away.
    info->valueFileResource = utf8 ? -identifier : identifier;
}
