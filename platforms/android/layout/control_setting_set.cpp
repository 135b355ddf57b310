// The designer's settings of the project's window component classes, read from their tables without a
// compile context, and the runtime-class test that needs no compiled data.
#include "platforms/android/layout/control_setting_set.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "base/attr_words.h"
#include "base/file_path.h"
#include "base/ptr_array.h"
#include "model/compile/compiling_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/android_name_tables.h"
#include "platforms/android/layout/layout_config_parser.h"

namespace {

// Turns the project's window component classes into the designer's settings and answers lookups
// among them. LoadControlSettings offers the public top-level classes of each document to
// BuildControlSetting, which screens a class, parses its table and adds the result to the set.
// Base settings are linked in a second pass, once the set is full. Both that pass and the
// runtime-class test follow base classes by name through one shared walk. The set owns the
// settings; the other pointers to them are borrowed.
constexpr WCHAR kLayoutConfigAttribute[] = u"@安卓.窗口组件.布局配置";

// The package name a class reference names: the first element of the class's document.
const WCHAR* PackageNameOf(const CPrgElement* cls) {
    // A missing document or package element gives empty text instead of null, so the comparison in
    // FindByClassRef needs no null test of its own.
    const CPrgDocData* document = cls->GetDocument();
    const CPrgElement* package = document ? document->GetPackageElement() : nullptr;
    return package ? package->GetName() : u"";
}

// Calls visit for the class and then each base class found by name until it answers true; a class met
// again ends the walk.
template <typename Visit>
bool AnyOnNamedBaseChain(const CPrgDocDataGroup& documents, CPrgElement* cls, Visit visit) {
    // This loop only reads chain; the guard against circular bases rests on ResolveBaseClass
    // recording in it the classes already passed.
    CMPtrArray chain;
    for (; cls && chain.IndexOfPtr(cls) < 0; cls = documents.ResolveBaseClass(cls, chain))
        if (visit(cls)) return true;
    return false;
}

}  // namespace

// upper_bound relies on the items being sorted already, so a setting's category must not change
// once it is in. Later insertions move the unique_ptrs but not the settings, so the returned
// pointer holds until RemoveAll.
CWinControlSetting* CAutoDestroyWinControlSettingArray::Add(std::unique_ptr<CWinControlSetting> setting) {
    const auto place = std::upper_bound(m_items.begin(), m_items.end(), setting,
                                        [](const auto& a, const auto& b) { return CompareByCategory(*a, *b) < 0; });
    return m_items.insert(place, std::move(setting))->get();
}

void CAutoDestroyWinControlSettingArray::RemoveAll() {
    m_items.clear();
    // Both point at settings owned by m_items and would dangle after the clear.
    linearLayout = frameLayout = nullptr;
}

const CWinControlSetting* CAutoDestroyWinControlSettingArray::FindByClassRef(const std::u16string& package,
                                                                             const std::u16string& className) const {
    // The hash is computed once for the whole search. With several matches the first in category
    // order wins.
    const std::uint32_t classHash = DesignNameHash(className);
    for (const auto& setting : m_items) {
        const CPrgElement* cls = setting->classElement;
        if (cls && cls->HasName(className.c_str(), classHash) && package == PackageNameOf(cls)) return setting.get();
    }
    return nullptr;
}

// The path is a by-value copy, so it can be normalised in place: "D:/ClassLib/Sys/a" becomes
// "d:\classlib\sys\a" and matches.
bool IsBasicModulePath(std::u16string path) {
    std::replace(path.begin(), path.end(), u'/', u'\\');
    for (char16_t& c : path)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return path.find(u"classlib\\sys\\") != std::u16string::npos;
}

bool DerivesFromRuntimeClass(const CPrgDocDataGroup& documents, CPrgElement* cls, int runtimeIndex) {
    if (!cls || cls->GetKind() != kPrgKindClass || runtimeIndex < 0 || runtimeIndex >= kAndroidRuntimeNameCount)
        return false;
    const std::u16string_view wanted = RuntimeName(runtimeIndex);
    return AnyOnNamedBaseChain(documents, cls, [wanted](const CPrgElement* c) {
        CWString value;
        // A class without the attribute answers false, which sends the walk on to its base class.
        if (!c->GetAttributeValueText(kAttrNameOutputName.text, kAttrNameOutputName.hash, value)) return false;
        const WCHAR* text = value.GetText();
        return wanted == (*text == u'@' ? text + 1 : text);
    });
}

bool BuildControlSetting(CPrgElement* cls, const ControlSettingLoad& load, CAutoDestroyWinControlSettingArray& set) {
    CWString table;
    if (!cls->GetAttributeValueTextByName(kLayoutConfigAttribute, table) || table.IsEmpty() ||
        !DerivesFromRuntimeClass(*load.documents, cls, kRtAndroidView))
        return false;
    const CPrgDocDataGroupEntry* entry = load.documents->FindEntryByDocData(cls->GetDocument());
    const std::u16string path = entry && entry->path ? entry->path : u"";
    CWString folder;
    ExtractFolderPath(path.c_str(), folder);
    // context stays null here, so a native class written as "@name" is not looked up but replaced
    // by a fixed Android class in the parser.
    LayoutConfigInput input;
    input.iconFolder = folder.GetText();
    input.basic = IsBasicModulePath(path);
    input.container = DerivesFromRuntimeClass(*load.documents, cls, kRtAndroidViewGroup);
    input.helpers = load.helpers;
    input.helperCount = load.helperCount;
    // Parsing goes into a local setting first, so a table that fails leaves nothing in the set.
    CWinControlSetting parsed;
    CWString error;
    if (!ParseLayoutConfig(parsed, input, table.GetText(), cls, &error)) {
        OutputCatalogueMessage(load.outer, cls, kPaMsgControlSettingParseFailed, cls->GetName(), error.GetText());
        return false;
    }
    auto setting = std::make_unique<CWinControlSetting>();
    setting->Swap(parsed);
    // With several classes of the same native class, the one loaded last is remembered.
    const CWinControlSetting* added = set.Add(std::move(setting));
    if (added->nativeClass == u"LinearLayout")
        set.linearLayout = added;
    else if (added->nativeClass == u"FrameLayout")
        set.frameLayout = added;
    return true;
}

void LoadControlSettings(const ControlSettingLoad& load, CAutoDestroyWinControlSettingArray& set) {
    const CPrgDocDataGroup& documents = *load.documents;
    for (std::int64_t i = 0; i < documents.GetCount(); ++i) {
        const CPrgElementGroup& top = documents.GetAt(i).data->GetTopGroup();
        for (std::int64_t j = 0; j < top.GetCount(); ++j) {
            CPrgElement* cls = top.GetAt(j);
            const CPrgElementCompilingData* data = cls->GetCompilingData();
            // A class without compiling data is accepted; the template test applies only where
            // such data exists.
            if (cls->GetKind() == kPrgKindClass && cls->IsPublic() && !(data && data->IsTemplateBase()))
                BuildControlSetting(cls, load, set);
        }
    }
    // Linking waits until every class is loaded, as a base class may stand in a later document
    // than the class derived from it.
    std::unordered_map<const CPrgElement*, CWinControlSetting*> byClass;
    for (const auto& setting : set.Items()) byClass.emplace(setting->classElement, setting.get());
    for (const auto& setting : set.Items()) {
        CPrgElement* const own = setting->classElement;
        AnyOnNamedBaseChain(documents, own, [&](const CPrgElement* c) {
            // The class itself is passed over, or each setting would become its own base. Bases
            // without a setting are skipped too: if A derives from B and B from C, and only A and
            // C have settings, A is linked to C.
            const auto found = c == own ? byClass.end() : byClass.find(c);
            if (found == byClass.end()) return false;
            setting->baseSetting = found->second;
            return true;
        });
    }
}
