// The program attribute passes: the Gradle dependencies (before the build folders, so that the Gradle
// route is known), and the platform attributes of every compiled element, which fill the permission
// set, the API and Java levels, the Gradle script additions, the main-DEX list and the imports of
// libraries, resources, assets and Java sources.
#include <cmath>

#include "base/prg_element_kind.h"
#include "compiler/compile_doc_walker.h"
#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/text_scan.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_imports.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/platform_attribute_records.h"

namespace {

// Reads the platform attributes of the program elements and turns them into build settings, script
// additions and imports. RunGradleDependencyPass has to come first: it settles m_useGradle and
// m_androidX, which RunAttributePass needs to choose between library routes and between AndroidX
// variants. In the second pass each record goes through ApplyPlatformAttribute, whose answer tells
// whether it stays on the element or is used up and removed. Records that stay can be read again
// later, as the search for android.jar does with the API levels.
enum AndroidAttributeId : int {
    kAttrJavaImport = 1,
    kAttrPermissions = 2,
    kAttrSystemNeeds = 3,
    kAttrCompileSystemNeeds = 4,
    kAttrLibrary = 5,
    kAttrExternalJavaSource = 6,
    kAttrExternalAssets = 7,
    kAttrExternalResources = 8,
    kAttrFirstResourceFile = 9,  // 9 ... 16: animator, anim, color, drawable, menu, raw, xml, values
    kAttrLastResourceFile = 16,
    kAttrValueResource = 17,
    kAttrWindowLayout = 18,
    kAttrSynchronized = 19,
    kAttrJavaPrefix = 20,
    kAttrJavaSuffix = 21,
    kAttrControlSetting = 22,
    kAttrManifest = 23,
    kAttrMainDex = 24,
    kAttrJavaNeeds = 25,
    kAttrUseD8 = 26,
    kAttrGradleDependency = 27,
    kAttrGradleScript = 28,
    kAttrNoAndroidX = 29,
};

// The order must follow the attribute ids from kAttrFirstResourceFile on, because the id minus 9
// is the index: 12 gives "drawable".
constexpr const WCHAR* kResourceFolderKinds[] = {u"animator", u"anim", u"color", u"drawable",
                                                  u"menu",     u"raw",  u"xml",   u"values"};
constexpr std::size_t kLibraryAttributeLength = 7;  // "@安卓.外部库"
// Both names are eight units long, so one constant cuts the suffix from either; that suffix still
// starts with its dot.
constexpr std::size_t kSuffixedAttributeLength = 8;  // "@java.导入", "@安卓.附加清单"

bool IsPackageClassOrMethod(const CPrgElement* element) {
    const int kind = element->GetKind();
    return kind == kPrgKindPackage || kind == kPrgKindClass || kind == kPrgKindMethod;
}

// Signs, blanks and the empty text are refused, so a text that passes can go to std::stoi once its
// length is checked.
bool IsDecimalDigits(const std::u16string& text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Everything up to the space character is cut at both ends, tabs and line ends included; a blank
// text becomes empty.
std::u16string Trimmed(std::u16string_view text) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    return std::u16string(text);
}

std::u16string ExtensionOf(const std::u16string& path) {
    const std::size_t dot = path.rfind(u'.');
    const std::size_t separator = path.find_last_of(u"\\/");
    // A dot before the last separator belongs to a folder: "lib.v2\core" has no extension,
    // "lib.v2\Core.JAR" has "jar".
    if (dot == std::u16string::npos || (separator != std::u16string::npos && dot < separator)) return {};
    std::u16string ext = path.substr(dot + 1);
    for (char16_t& c : ext)
        if (c >= u'A' && c <= u'Z') c += 32;
    return ext;
}

int CollectGradleDependenciesOf(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                                std::int64_t*, void* compiler, void*) {
    // The walker carries the compiler as an untyped pointer; it must be the object that the pass
    // handed to ForEachElement.
    static_cast<CPACompiler*>(compiler)->CollectGradleDependencies(element);
    return kWalkContinue;
}

int ApplyPlatformAttributesOf(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                              std::int64_t*, void* compiler, void*) {
    static_cast<CPACompiler*>(compiler)->ApplyPlatformAttributes(element);
    return kWalkContinue;
}

}  // namespace

void CPACompiler::RunGradleDependencyPass() {
    CCompileDocWalker walker(m_documents.get(), m_compileContext);
    // The contents of methods are left out here, whereas the attribute pass below does enter them.
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY | WALK_NOT_INTO_METHODS, CollectGradleDependenciesOf,
                          this, nullptr);
    // The pass can only switch Gradle on; a choice made earlier stays when no dependency is found.
    if (m_gradleRequired) m_useGradle = true;
}

void CPACompiler::RunAttributePass() {
    CCompileDocWalker walker(m_documents.get(), m_compileContext);
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, ApplyPlatformAttributesOf, this, nullptr);
}

void CPACompiler::CollectGradleDependencies(CPrgElement* element) {
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* record = element->GetAttributeAt(i);
        if (AttributeIdOf(record) != kAttrGradleDependency) continue;
        if (!IsPackageClassOrMethod(element)) {
            OutputCatalogueMessage(this, element, kPaMsgOnlyOnPackageClassMethod, record->GetName());
            continue;
        }
        // Any correctly placed record makes Gradle necessary, even one whose value names no
        // dependency.
        m_gradleRequired = true;
        const std::u16string value = AttributeValueOf(record);
        std::size_t start = 0;
        // The limit is inclusive so that the piece after the last line end is handled too; start
        // then becomes size + 1 and ends the loop. A "\r\n" pair yields an empty piece between its
        // two characters, which is skipped.
        while (start <= value.size()) {
            std::size_t end = value.find_first_of(u"\r\n", start);
            if (end == std::u16string::npos) end = value.size();
            const std::u16string item = Trimmed(std::u16string_view(value).substr(start, end - start));
            start = end + 1;
            if (item.empty()) continue;
            // Items starting with "@" are switches and do not reach the dependency list;
            // "@androidx" is the one with an effect here.
            if (item == u"@androidx") m_androidX = true;
            if (item[0] != u'@') m_gradleDependencies.push_back(item);
        }
        OutputCatalogueMessage(this, element, m_androidX ? kPaMsgAndroidXOn : kPaMsgAndroidXOff);
        // Removal moves the next record to this index, and i-- lets the loop's increment come back
        // to it. The record must not be used after this call.
        element->RemoveAttributes(i--, 1);
    }
}

void CPACompiler::ApplyPlatformAttributes(CPrgElement* element) {
    // The indexes are only noted during the loop, so the records keep their places while they are
    // being applied.
    std::vector<std::int64_t> dropped;
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i)
        if (!ApplyPlatformAttribute(element, element->GetAttributeAt(i))) dropped.push_back(i);
    // Removal runs from the highest index down, since removing 1 first would turn a noted 3 into
    // 2.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) element->RemoveAttributes(*it, 1);
}

// True keeps the record on the element, false lets ApplyPlatformAttributes remove it. The first
// switch holds the attributes with placement rules of their own or none; those after it need a
// package, class or method.
bool CPACompiler::ApplyPlatformAttribute(CPrgElement* element, const CPrgAttribute* record) {
    const int id = AttributeIdOf(record);
    const std::u16string name = record->GetName();
    const int kind = element->GetKind();
    switch (id) {
    case 0:
    case kAttrValueResource:
    case kAttrSynchronized:
    // A Gradle dependency still present here is one that the earlier pass did not take.
    case kAttrGradleDependency:
        return true;
    case kAttrJavaImport:
    case kAttrManifest: {
        if (!IsPackageClassOrMethod(element)) {
            OutputCatalogueMessage(this, element, kPaMsgOnlyOnPackageClassMethod, record->GetName());
            return false;
        }
        const std::u16string suffix = name.size() > kSuffixedAttributeLength ? name.substr(kSuffixedAttributeLength) : u"";
        // The first suffix means "ignore with AndroidX", the second "only with AndroidX", so
        // exactly one of the two is dropped in any build. A record without a suffix or with a
        // different one is kept.
        return !(m_androidX ? suffix == u".安卓X忽略" : suffix == u".安卓X");
    }
    case kAttrWindowLayout: {
        // The layout is accepted on a window or layout class itself, or on a component member
        // variable whose parent is such a class.
        const CPrgElement* owner = element->GetParent();
        const bool onWindow = kind == kPrgKindClass && IsWindowOrLayoutClass(element);
        const bool onMember = kind == kPrgKindVariable && element->GetMemberCategory() == kPrgCatMemberVariable &&
                              IsWindowComponentMember(element) && owner && IsWindowOrLayoutClass(owner);
        if (onWindow || onMember) return true;
        OutputCatalogueMessage(this, element, kPaMsgWindowLayoutMisplaced);
        return false;
    }
    case kAttrJavaPrefix:
    case kAttrJavaSuffix:
        if (kind == kPrgKindClass || kind == kPrgKindMethod) return true;
        OutputCatalogueMessage(this, element, kPaMsgJavaTextOnlyOnClassMethod);
        return false;
    case kAttrControlSetting:
        ApplyLayoutConfiguration(element, AttributeValueOf(record), *m_documents);
        return false;
    case kAttrMainDex:
        // A false value adds nothing. CollectMainDexClasses later starts from this list and adds
        // the classes these elements need.
        if (record->GetBoolValue()) m_mainDexClasses.push_back(element);
        return true;
    default:
        break;
    }
    if (!IsPackageClassOrMethod(element)) {
        OutputCatalogueMessage(this, element, kPaMsgOnlyOnPackageClassMethod, record->GetName());
        // A misplaced record is reported and has no effect, but it stays on the element.
        return true;
    }
    const std::u16string value = AttributeValueOf(record);
    switch (id) {
    case kAttrPermissions:
        AddPermissions(element, value);
        return false;
    case kAttrSystemNeeds:
    case kAttrCompileSystemNeeds:
        ApplyApiLevel(element, id == kAttrSystemNeeds, name, value);
        // The record is kept because ListApiLevelElements reads the level from it again when no
        // fitting platform is installed.
        return true;
    case kAttrJavaNeeds: {
        double version = 0;
        // The finite test matters because the version is compared and stored as a double, and an
        // infinite one could be met by no JDK.
        if (!ParseDoubleLiteralText(value.c_str(), static_cast<std::int64_t>(value.size()), version) ||
            !std::isfinite(version)) {
            OutputCatalogueMessage(this, element, kPaMsgValueInvalid, name.c_str(), value.c_str());
            return false;
        }
        if (m_listJavaSdk) OutputCatalogueMessage(this, element, kPaMsgMemberNeedsJdkVersion, element->GetName(), version);
        RaiseRequiredJdkVersion(version);
        return false;
    }
    case kAttrUseD8:
        // The last record visited decides, so a later false switches D8 off again; the JDK version
        // raised by an earlier true stays raised. BuildApk may still switch D8 on through the
        // project option.
        m_useD8 = record->GetBoolValue();
        if (m_useD8) RaiseRequiredJdkVersion(1.8);
        return false;
    case kAttrGradleScript:
        AddGradleScript(element, value);
        return false;
    case kAttrNoAndroidX:
        if (m_androidX) {
            if (value.empty())
                OutputCatalogueMessage(this, element, kPaMsgNotForAndroidX);
            else
                OutputCatalogueMessage(this, element, kPaMsgNotForAndroidXUse, value.c_str());
        }
        return false;
    default:
        break;
    }
    // The ids from 5 to 16 must stay one unbroken range, because this test selects everything that
    // names files to import.
    if (id >= kAttrLibrary && id <= kAttrLastResourceFile) {
        ImportAttributeFiles(element, id, name, value);
        return false;
    }
    return true;
}

void CPACompiler::AddPermissions(CPrgElement* element, const std::u16string& value) {
    std::u16string listed;
    for (const std::u16string& item : SplitImportItems(value.c_str())) {
        if (!IsDottedIdentifier(item.data(), item.data() + item.size())) {
            OutputCatalogueMessage(this, element, kPaMsgPermissionNameInvalid, item.c_str());
            // A bad name loses only itself; the other items of the same attribute are still added.
            continue;
        }
        // A name without a dot is taken as one of Android's own: "INTERNET" becomes
        // "android.permission.INTERNET", while "com.demo.permission.SYNC" stays as written.
        const std::u16string permission =
            item.find(u'.') == std::u16string::npos ? u"android.permission." + item : item;
        m_permissions.insert(permission);
        if (!listed.empty()) listed += u", ";
        listed += permission;
    }
    if (m_listPermissions && !listed.empty())
        OutputCatalogueMessage(this, element, kPaMsgMemberNeedsPermissions, element->GetName(), listed.c_str());
}

void CPACompiler::ApplyApiLevel(CPrgElement* element, bool runtime, const std::u16string& name,
                                const std::u16string& value) {
    // Nine digits reach at most 999,999,999, which fits an int; without this test std::stoi could
    // throw on an empty, non-numeric or larger value.
    if (!IsDecimalDigits(value) || value.size() > 9) {
        OutputCatalogueMessage(this, element, kPaMsgValueInvalid, name.c_str(), value.c_str());
        return;
    }
    const int level = std::stoi(std::string(value.begin(), value.end()));
    // A runtime need raises the minimum level and, through the last line, the compile level too; a
    // compile need raises only the latter. A runtime need of 26 with a compile level of 24 thus
    // moves compilation to 26.
    if (runtime) {
        RaiseMinRuntimeApiLevel(level);
        if (m_listRuntimeSdk || m_listCompileSdk)
            OutputCatalogueMessage(this, element, kPaMsgMemberNeedsApiLevel, element->GetName(), level);
    } else if (m_listCompileSdk) {
        OutputCatalogueMessage(this, element, kPaMsgMemberNeedsCompileApiLevel, element->GetName(), level);
    }
    if (level > m_compileApiLevel) m_compileApiLevel = level;
}

void CPACompiler::RaiseRequiredJdkVersion(double version) {
    // The requirement only rises, and the tolerance makes a repeated version such as 1.8 count as
    // equal.
    if (version > m_requiredJdkVersion + 0.00001) m_requiredJdkVersion = version;
}

void CPACompiler::AddGradleScript(CPrgElement* element, const std::u16string& value) {
    const std::size_t first = value.find(u',');
    // Only the first two commas separate, so the content may have its own:
    // "build.gradle,android,f(1,2)" keeps "f(1,2)" whole. With fewer than two commas all three
    // parts stay empty and the value is refused below.
    const std::size_t second = first == std::u16string::npos ? first : value.find(u',', first + 1);
    std::u16string file, label, content;
    if (second != std::u16string::npos) {
        file = Trimmed(std::u16string_view(value).substr(0, first));
        label = Trimmed(std::u16string_view(value).substr(first + 1, second - first - 1));
        content = Trimmed(std::u16string_view(value).substr(second + 1));
    }
    if (file.empty() || label.empty() || content.empty()) {
        OutputCatalogueMessage(this, element, kPaMsgGradleScriptInvalid, value.c_str());
        return;
    }
    // Only the file name is put in lower case, so "Build.gradle" and "build.gradle" meet in the
    // duplicate test; label and content still differ by case.
    for (char16_t& c : file)
        if (c >= u'A' && c <= u'Z') c += 32;
    const std::u16string text = file + u"," + label + u"," + content;
    for (const std::u16string& known : m_gradleScripts)
        if (known == text) return;
    m_gradleScripts.push_back(text);
}

void CPACompiler::ImportAttributeFiles(CPrgElement* element, int id, const std::u16string& name,
                                       const std::u16string& value) {
    bool doNotPackage = false;
    if (id == kAttrLibrary && name.size() > kLibraryAttributeLength) {
        // "@安卓.外部库" "." suffixes joined by "_".
        std::u16string_view suffixes = std::u16string_view(name).substr(kLibraryAttributeLength + 1);
        while (!suffixes.empty()) {
            // Without a further "_" the search gives npos, and the minimum turns it into the rest
            // of the text.
            const std::size_t end = std::min(suffixes.find(u'_'), suffixes.size());
            const std::u16string suffix(suffixes.substr(0, end));
            // The separator is skipped as well, limited to the remaining size because
            // remove_prefix must not go past the end.
            suffixes.remove_prefix(std::min(end + 1, suffixes.size()));
            if (suffix == u"不打包") {
                doNotPackage = true;
            } else if (suffix == u"安卓X忽略" || suffix == u"安卓X") {
                // The comparison leaves out the whole attribute in two cases: the ignore suffix
                // with AndroidX on, and the AndroidX suffix with it off.
                if (m_androidX == (suffix == u"安卓X忽略")) return;
            } else {
                OutputCatalogueMessage(this, element, kPaMsgLibrarySuffixUnknown, suffix.c_str());
                // An unknown suffix drops all items, since it is unclear under which condition
                // they should be imported.
                return;
            }
        }
    }
    for (const std::u16string& item : SplitImportItems(value.c_str())) {
        switch (id) {
        case kAttrExternalAssets:
            ImportAssets(element, item);
            break;
        case kAttrExternalResources:
            ImportResourceFolder(element, item);
            break;
        case kAttrExternalJavaSource:
            ImportExternalJavaSource(element, item.c_str());
            break;
        case kAttrLibrary:
            ImportLibraryItem(element, name, item, doNotPackage);
            break;
        default:
            // Only ids 9 to 16 arrive here, because the caller limits the range and the cases
            // above take 5 to 8; id 14 gives index 5, "raw".
            ImportResourceFile(element, name.c_str(), item, kImportResource,
                               kResourceFolderKinds[id - kAttrFirstResourceFile], nullptr, false);
            break;
        }
    }
}

void CPACompiler::ImportLibraryItem(CPrgElement* element, const std::u16string& caption, const std::u16string& item,
                                    bool doNotPackage) {
    const std::u16string ext = ExtensionOf(item);
    if (ext == u"jar") {
        ImportResourceFile(element, caption.c_str(), item, kImportJar, u"jar", nullptr, doNotPackage);
    } else if (ext == u"aar") {
        // Gradle takes an AAR as it is. The SDK tools route needs it processed, so it is put aside
        // with its element until BuildWithSdkTools calls ProcessAarLibraries.
        if (m_useGradle)
            ImportResourceFile(element, caption.c_str(), item, kImportAar, u"aar", nullptr, doNotPackage);
        else
            m_aarLibraries.push_back({item, element});
    } else if (doNotPackage) {
        // The do-not-package suffix is refused for other file types, and the item is not imported.
        OutputCatalogueMessage(this, element, kPaMsgNotPackagedNeedsJar, item.c_str());
    } else {
        // Whatever is neither a JAR nor an AAR counts as a native library, a name without an
        // extension included.
        ImportResourceFile(element, caption.c_str(), item, kImportNativeLibrary, u"so", nullptr, false);
    }
}
