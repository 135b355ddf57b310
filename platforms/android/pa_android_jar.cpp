// The platform's android.jar a build compiles against: the level the program needs (or the project's
// explicit level) found among the SDK's platforms; when none fits, the elements that ask for that level.
#include <algorithm>
#include <string>
#include <vector>

#include "base/prg_element_kind.h"
#include "base/string_sort_array.h"
#include "model/compile/compiling_data.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/android_tool_paths.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/platform_attribute_records.h"
#include "port/file_system.h"
#include "port/os_path.h"

// Turns the level collected in m_compileApiLevel, or a higher one set in the project, into the
// path of an existing android.jar. FindAndroidJar checks the project option first, then tries
// either that exact platform folder or the installed folders in name order. On a failed search it
// empties the path and hands the wanted level to ListApiLevelElements, which walks the
// declarations and lists those asking for at least that level. The walk reads the level attributes
// from the elements themselves, so these must still be attached when it runs.
const WCHAR* GetMemberCategoryWord(int category);

namespace {

// These two ids repeat the values that the attribute pass uses for the same attributes; both
// places must change together.
constexpr int kAttrSystemNeeds = 3;
constexpr int kAttrCompileSystemNeeds = 4;

// "android-" (any case) and digits only: the level; -1 otherwise.
std::int64_t PlatformFolderLevel(const std::string& name) {
    constexpr std::size_t kPrefix = 8;
    // At least one and at most nine digits may follow the prefix, so the level stays below
    // 1,000,000,000 and the later casts to int lose nothing.
    if (name.size() <= kPrefix || name.size() > kPrefix + 9) return -1;
    std::string prefix = name.substr(0, kPrefix);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    if (prefix != "android-") return -1;
    std::int64_t level = 0;
    for (std::size_t i = kPrefix; i < name.size(); ++i) {
        // One other character refuses the whole name: "android-34-ext8" gives -1, not 34.
        if (name[i] < '0' || name[i] > '9') return -1;
        level = level * 10 + (name[i] - '0');
    }
    return level;
}

// The leading decimal integer of the first attribute of the id (0 without one).
std::int64_t FirstAttributeLevel(const CPrgElement* element, int id) {
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* record = element->GetAttributeAt(i);
        // The first record of the id decides, even when its value gives 0; later records of the
        // same id are not read.
        if (AttributeIdOf(record) != id) continue;
        const std::u16string value = AttributeValueOf(record);
        std::int64_t level = 0;
        // Reading stops at the first non-digit or after nine digits: "21a" gives 21, "a21" gives
        // 0.
        for (std::size_t k = 0; k < value.size() && k < 9 && value[k] >= u'0' && value[k] <= u'9'; ++k)
            level = level * 10 + (value[k] - u'0');
        return level;
    }
    return 0;
}

// Calls visit for every declaration of the group and below, in reading order; template bases are left
// out with their members, statements' operands are not entered.
template <typename Visit>
void ForEachDeclaration(CPrgElementGroup& group, const Visit& visit) {
    for (std::int64_t k = 0; k < group.GetCount(); ++k) {
        CPrgElement* element = group.GetAt(k);
        const int kind = element->GetKind();
        const CPrgElementCompilingData* data = element->GetCompilingData();
        // Skipping before the descent is what leaves the members of a template base out as well.
        if (kind == kPrgKindClass && data && data->IsTemplateBase()) continue;
        if (IsPrgDeclarationKind(kind)) visit(element);
        // A statement is entered at group 1 only, every other element at groups 0 and 1.
        for (int which = kind == kPrgKindStatement ? 1 : 0; which < 2; ++which)
            if (element->GetChildGroupCount(which)) ForEachDeclaration(*element->GetChildGroup(which), visit);
    }
}

}  // namespace

bool CPACompiler::FindAndroidJar(CWString& path) {
    path.Free();
    std::int64_t required = m_compileApiLevel;
    std::int64_t explicitLevel = 0;
    const WCHAR* setting = GetProjectOption(u"project.adk_ver_while_compile");
    if (*setting) {
        explicitLevel = ParseApiLevelText(setting);
        if (explicitLevel < 1) {
            OutputCatalogueMessage(this, nullptr, kPaMsgApiLevelOptionInvalid, setting);
            return false;
        }
        // An explicit level may raise the requirement but not lower it: with 30 required, 28 stops
        // the build and 33 makes 33 the level searched for.
        if (explicitLevel < required) {
            OutputCatalogueMessage(this, nullptr, kPaMsgCompileApiLevelConflict, setting, static_cast<int>(required));
            return false;
        }
        required = explicitLevel;
    }
    // BuildApk has already reported a missing SDK folder, so this exit is silent.
    if (m_sdkFolder.IsEmpty()) return false;
    CWString platforms(m_sdkFolder.GetText());
    if (!platforms.EndsWithChar(u'\\')) platforms.AppendBackslash();
    platforms.Append(u"platforms\\");
    auto found = [&](std::int64_t level) {
        OutputCatalogueMessage(this, nullptr, kPaMsgApiLevelsInUse, static_cast<int>(required), static_cast<int>(level),
                               static_cast<int>(m_minRuntimeApiLevel));
        return true;
    };
    // An explicit level accepts no substitute: if 33 is set and only 34 is installed, the search
    // fails.
    if (explicitLevel > 0) {
        path.Format(u"%sandroid-%d\\android.jar", platforms.GetText(), static_cast<int>(explicitLevel));
        if (IsExistingFile(path.GetText())) return found(explicitLevel);
    } else {
        std::vector<FolderEntry> entries;
        ListFolder(ToOsPath(platforms.GetText()), entries);
        std::vector<std::u16string> names;
        for (const FolderEntry& entry : entries)
            if (entry.kind == FileKind::Folder) names.push_back(FromOsPath(entry.name));
        // Sorting makes the choice independent of the listing order. Among levels with equally
        // many digits the lowest fitting one wins: 30 required with 28, 31 and 34 installed gives
        // 31.
        std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
            return CompareTextNoCase(a.c_str(), b.c_str()) < 0;
        });
        for (const std::u16string& name : names) {
            const std::int64_t level = PlatformFolderLevel(ToOsPath(name.c_str()));
            // The -1 of a folder that is no platform drops out here too, because
            // RaiseApiLevelForJdk has lifted the level to 7 or more.
            if (level < required) continue;
            path.Format(u"%s%s\\android.jar", platforms.GetText(), name.c_str());
            if (IsExistingFile(path.GetText())) return found(level);
        }
    }
    // The path may still hold the last candidate tried, which does not exist; callers get an empty
    // path with the false answer.
    path.Free();
    const std::u16string sdk = ToOsFolderText(m_sdkFolder.GetText());
    OutputCatalogueMessage(this, nullptr, explicitLevel > 0 ? kPaMsgPlatformLevelMissing : kPaMsgPlatformMinimumMissing,
                           sdk.c_str(), static_cast<int>(required));
    ListApiLevelElements(required);
    return false;
}

void CPACompiler::CollectApiLevelElements(CPrgElement* element, std::int64_t level,
                                          std::vector<std::pair<CPrgElement*, std::int64_t>>& found) {
    // An element without either attribute yields 0 and so stays below any positive level.
    const std::int64_t own = std::max(FirstAttributeLevel(element, kAttrSystemNeeds),
                                      FirstAttributeLevel(element, kAttrCompileSystemNeeds));
    if (own >= level) found.emplace_back(element, own);
}

// Every declaration of the compiled documents (template bases and their members left out) that asks
// for the level, listed with messages 73 and 74 at their elements.
void CPACompiler::ListApiLevelElements(std::int64_t level) {
    // The elements are gathered before anything is written because the heading message carries
    // their count.
    std::vector<std::pair<CPrgElement*, std::int64_t>> found;
    for (std::int64_t i = 0; i < m_documents->GetCount(); ++i) {
        CPrgDocData* document = m_documents->GetAt(i).data;
        if (!document || (document->GetFlags() & PRG_DOC_FLAG_NOT_COMPILED)) continue;
        ForEachDeclaration(document->GetTopGroup(), [&](CPrgElement* element) {
            CollectApiLevelElements(element, level, found);
        });
    }
    if (found.empty()) return;
    OutputCatalogueMessage(this, nullptr, kPaMsgApiLevelElementList, static_cast<int>(level),
                           static_cast<int>(found.size()));
    int number = 0;
    for (const auto& [element, own] : found)
        OutputCatalogueMessage(this, element, kPaMsgApiLevelElementItem, ++number,
                               GetMemberCategoryWord(element->GetMemberCategory()), static_cast<int>(own),
                               element->GetName());
}
