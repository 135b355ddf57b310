// AndroidManifest.xml: the compiler's own part (package, versions, SDK levels, permissions, the
// application with icon and label, one entry per component class, the launcher of the startup window)
// in the XML model, with the XML the program adds through "@安卓.附加清单" merged in.
#include <algorithm>

#include "base/prg_element_kind.h"
#include "compiler/compile_doc_walker.h"
#include "compiler/compile_output.h"
#include "compiler/type_helpers.h"
#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/platform_attribute_records.h"
#include "platforms/android/resource_text.h"
#include "platforms/android/xml_model.h"

namespace {

// Builds the manifest as an XML tree in memory and writes it out once complete. WriteManifest
// first merges the compiler's own text, then the XML attached to program elements, then one entry
// per component class; the exported flags come last because they depend on what the earlier steps
// put in. Fragments pass through MergeManifestText, which records a source for them, and
// ResolveManifestAttribute uses those sources to rank two values of one attribute. Component
// classes are visited twice: once for XML placed by absolute path and once for XML relative to
// their own entry.
constexpr int kManifestAttributeId = 23;
// Gradle builds never get a lower target than this; see ResolveTargetApiLevel.
constexpr std::int64_t kGradleMinTargetLevel = 33;
// Above this target the startup window's exported flag is written along with its other attributes,
// so from 31 on. Android 12 requires the flag on components that have an intent filter.
constexpr std::int64_t kExportedOnStartupAbove = 30;
constexpr char16_t kDefaultLabel[] = u"Quarr程序";
constexpr char16_t kApplicationPath[] = u"\\@manifest\\@application";
// Indexed by component list number, so the order here must follow the numbering of the lists, with
// activity at kComponentWindows.
constexpr const char16_t* kComponentPaths[kComponentListCount] = {u"\\@manifest\\@application\\service",
                                                                   u"\\@manifest\\@application\\receiver",
                                                                   u"\\@manifest\\@application\\activity"};
constexpr char16_t kCurrentClassMark[] = u"@sn<current_class>";
constexpr char16_t kStartupPackageMark[] = u"@sn<startup_package>";

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// Attribute values keep their quotes in the tree, so they are stripped before a comparison. Only
// one matching pair goes: "a" in quotes becomes a, while a value with different marks at its ends,
// or a lone quote, stays as it is.
std::u16string Unquoted(std::u16string_view value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::u16string(value);
}

// Decimal digits and the minus sign have the same codes in UTF-16, so widening each char is exact.
std::u16string Number(std::int64_t value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

bool IsManifestAttribute(const CPrgAttribute* record) { return AttributeIdOf(record) == kManifestAttributeId; }

// The comma-separated names of a "tools:replace" value, trimmed, into the set.
void AddReplaceNames(std::u16string_view list, std::vector<std::u16string>& names) {
    list = Unquoted(std::u16string(list));
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = std::min(list.find(u',', start), list.size());
        std::u16string_view item = list.substr(start, end - start);
        while (!item.empty() && item.front() <= u' ') item.remove_prefix(1);
        while (!item.empty() && item.back() <= u' ') item.remove_suffix(1);
        if (!item.empty()) names.emplace_back(item);
        start = end + 1;
    }
}

// A source can also be null, for XML from outside a class, or the compiler's marker. Neither may
// be treated as a class, so this test precedes any question about inheritance.
bool IsClassOwner(const CPrgElement* owner) { return owner && owner != kXmlSourceCompiler; }

// Adapts the walker's callback to a method. The two untyped pointers must be the compiler and the
// model root, in the order WriteManifest passes them.
int ApplyManifestAttributesOf(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                              std::int64_t*, void* compiler, void* model) {
    static_cast<CPACompiler*>(compiler)->ApplyManifestAttributes(*static_cast<CMXmlNode*>(model), element);
    return kWalkContinue;
}

}  // namespace

// Ranks two values of one attribute: 2 leaves the existing one standing, 0 prefers the incoming
// one, 1 means neither outranks the other. Program XML beats the compiler's, and a subclass beats
// its base. If B derives from A, then A existing with B incoming gives 0, and the reverse gives 2.
// Two unrelated classes give 1, as does a class against XML from a package.
int ResolveManifestAttribute(CMXmlAttr& existing, const CMXmlAttr& incoming) {
    if (existing.name == u"tools:replace") {
        std::vector<std::u16string> names;
        AddReplaceNames(existing.value, names);
        AddReplaceNames(incoming.value, names);
        // std::unique drops only neighbouring repeats, so the names are sorted first.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::u16string joined;
        for (const std::u16string& name : names) joined += (joined.empty() ? u"" : u", ") + name;
        existing.value = Quoted(joined);
        return 2;
    }
    // The compiler's marker is dealt with before the class tests, because it is not an element
    // whose bases could be examined.
    if (existing.source == kXmlSourceCompiler) return 0;
    if (incoming.source == kXmlSourceCompiler) return 2;
    if (!IsClassOwner(existing.source) || !IsClassOwner(incoming.source)) return 1;
    // A repeat within the same class counts like an override, so the later value is preferred.
    if (incoming.source == existing.source || DerivesFrom(incoming.source, existing.source)) return 0;
    if (!DerivesFrom(existing.source, incoming.source)) return 1;
    return 2;
}

// Replaces the two marks a program may write in its XML. In a class whose output name is
// com.abc.Sync, the current class mark becomes com.abc.Sync; the startup package mark becomes the
// application's package name. Without a class, the first mark is reported and replaced by nothing.
std::u16string CPACompiler::ExpandManifestMarks(CPrgElement* element, const CPrgElement* cls,
                                                const std::u16string& text) {
    std::u16string out = text;
    CWString scoped;
    const std::u16string className = cls ? GetScopedOutName(cls, nullptr, u".", false, scoped) : u"";
    // Each pass searches from the start and takes out one mark. The replacement has to happen even
    // when cls is null, or the same mark would be found again without end.
    for (std::size_t at; (at = out.find(kCurrentClassMark)) != std::u16string::npos;) {
        if (!cls) OutputCatalogueMessage(this, element, kPaMsgManifestOutsideClass);
        out.replace(at, std::char_traits<char16_t>::length(kCurrentClassMark), className);
    }
    for (std::size_t at; (at = out.find(kStartupPackageMark)) != std::u16string::npos;)
        out.replace(at, std::char_traits<char16_t>::length(kStartupPackageMark), m_appPackageName.GetText());
    return out;
}

// The element is used only for the error message and may be null, as it is for the compiler's own
// text. The owner is recorded as the source of what is merged, and current is the node that a
// relative fragment starts from.
bool CPACompiler::MergeManifestText(CMXmlNode& model, CPrgElement* element, const std::u16string& text,
                                    CMXmlNode* current, CPrgElement* owner, int mode, CMXmlNode** firstNode) {
    std::u16string error;
    if (ParseXmlFragment(model, text, current, mode, owner, ResolveManifestAttribute, firstNode, &error)) return true;
    OutputCatalogueMessage(this, element, kPaMsgErrorText, error.c_str());
    return false;
}

// Handles packages, classes and methods; other kinds are ignored. For a component class and its
// methods, relative fragments are skipped here, because their entry may not exist yet;
// AddComponentEntry merges them later and skips the absolute ones in turn. Dropping either mode
// would apply the same XML twice.
void CPACompiler::ApplyManifestAttributes(CMXmlNode& model, CPrgElement* element) {
    const int kind = element->GetKind();
    if (kind != kPrgKindPackage && kind != kPrgKindClass && kind != kPrgKindMethod) return;
    CPrgElement* owner = kind == kPrgKindClass ? element : kind == kPrgKindMethod ? element->GetOwnerClass() : nullptr;
    const int mode = owner && IsComponentClass(owner) ? kXmlSkipRelative : kXmlStoreAll;
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* record = element->GetAttributeAt(i);
        if (!IsManifestAttribute(record)) continue;
        MergeManifestText(model, element, ExpandManifestMarks(element, owner, AttributeValueOf(record)), nullptr, owner, mode,
                          nullptr);
    }
}

// Gives the name as written in the manifest, or an empty text after reporting a class that is not
// public. With the application package com.abc.app, the class com.abc.app.Main becomes ".Main",
// while com.other.Main keeps its full name.
std::u16string CPACompiler::ComponentName(const CPrgElement* cls) {
    if (!cls->IsPublic()) {
        OutputCatalogueMessage(this, const_cast<CPrgElement*>(cls), kPaMsgComponentClassNotPublic, cls->GetName());
        return {};
    }
    CWString scoped;
    std::u16string name = GetScopedOutName(cls, nullptr, u".", false, scoped);
    const std::u16string prefix = std::u16string(m_appPackageName.GetText()) + u".";
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name.find(u'.') == std::u16string::npos ? u"." + name : name;
}

// Creates the entry, or finds the one at that path, and then merges the class's own relative XML
// into it. Returns null if the class has no usable name or the entry could not be merged.
CMXmlNode* CPACompiler::AddComponentEntry(CMXmlNode& model, CPrgElement* cls, const std::u16string& path) {
    const std::u16string name = ComponentName(cls);
    if (name.empty()) return nullptr;
    CMXmlNode* node = nullptr;
    if (!MergeManifestText(model, cls, u"<" + path + u" android:name=" + Quoted(name) + u" />", nullptr, nullptr,
                           kXmlStoreAll, &node))
        return nullptr;
    // Climbs from the class to its bases for as long as they are component classes. The subclass
    // is merged first, so a base's value arrives as the incoming one and ResolveManifestAttribute
    // leaves the subclass's in place. Marks expand to the class being visited, not to the one the
    // entry is for.
    for (CPrgElement* owner = cls; owner && IsComponentClass(owner);) {
        auto mergeOwn = [&](CPrgElement* element) {
            for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i)
                if (IsManifestAttribute(element->GetAttributeAt(i)))
                    MergeManifestText(model, element,
                                      ExpandManifestMarks(element, owner, AttributeValueOf(element->GetAttributeAt(i))), node,
                                      owner, kXmlSkipAbsolute, nullptr);
        };
        mergeOwn(owner);
        // The group may be missing for a class without members, hence the null test in the loop.
        // Of the members, only methods are searched for XML.
        const CPrgElementGroup* members = owner->GetChildGroupIfAny(1);
        for (std::int64_t i = 0; members && i < members->GetCount(); ++i)
            if (members->GetAt(i)->GetKind() == kPrgKindMethod) mergeOwn(members->GetAt(i));
        const CPrgElementCompilingData* data = owner->GetCompilingData();
        owner = data ? data->Declaration().baseClass : nullptr;
    }
    return node;
}

// Services and receivers get just their entry; the rest of this method concerns windows. It runs
// after the class's own XML is merged and uses the compiler as source, so any of these attributes
// the class has already set stays as the class wrote it.
void CPACompiler::AddCompilerComponentAttributes(CMXmlNode& model, int list, CPrgElement* cls,
                                                 std::int64_t targetLevel, const std::u16string& label) {
    CMXmlNode* node = AddComponentEntry(model, cls, kComponentPaths[list]);
    if (!node || list != kComponentWindows) return;
    const std::u16string line = u"\r\n        ";
    std::u16string text = u"<. android:configChanges=\"keyboardHidden|orientation|screenSize\"" + line +
                          u"android:screenOrientation=\"portrait\"";
    const bool startup = cls == m_output->startupClass;
    if (startup) {
        // Only the startup window gets a label here. With target 33 it also gets exported="true";
        // with target 30 the flag is left to AddExportedAttributes, which arrives at "true" as
        // well.
        text += line + u"android:label=" + Quoted(label);
        if (targetLevel > kExportedOnStartupAbove) text += line + u"android:exported=\"true\"";
    }
    text += u">\r\n";
    // The MAIN action together with the LAUNCHER category is what makes Android show the window as
    // the program's start icon.
    if (startup)
        text += u"<@intent-filter><action android:name=\"android.intent.action.MAIN\" />"
                u"<category android:name=\"android.intent.category.LAUNCHER\" /></@intent-filter>";
    text += u"</.>";
    MergeManifestText(model, cls, text, node, kXmlSourceCompiler, kXmlStoreAll, nullptr);
}

// Every activity, service and receiver entry that states no android:exported of its own gets the
// compiler's: "true" for the startup window and for entries with an intent filter, else "false".
void CPACompiler::AddExportedAttributes(CMXmlNode& model) {
    CMXmlNode* manifest = model.FindChild(u"@manifest");
    CMXmlNode* application = manifest ? manifest->FindChild(u"@application") : nullptr;
    if (!application) return;
    std::u16string startupName;
    // The public test comes first because ComponentName would otherwise report the class a second
    // time. The name has the same shortened form as in the entries, so it can be compared with
    // them directly.
    if (m_output->startupClass && m_output->startupClass->IsPublic()) startupName = ComponentName(m_output->startupClass);
    for (const auto& entry : application->children) {
        if (entry->name != u"activity" && entry->name != u"service" && entry->name != u"receiver") continue;
        // A value stated by the program, or written with the startup window's attributes, is kept.
        if (entry->FindAttr(u"android:exported")) continue;
        const CMXmlAttr* name = entry->FindAttr(u"android:name");
        // A filter is looked up under both spellings, since the compiler's own text writes its tag
        // with a leading @. A receiver with a filter thus gets "true", and a service with none
        // gets "false".
        const bool exported = (entry->name == u"activity" && name && Unquoted(name->value) == startupName) ||
                              entry->FindChild(u"intent-filter") || entry->FindChild(u"@intent-filter");
        entry->AddAttr(std::make_unique<CMXmlAttr>(u"android:exported", exported ? u"\"true\"" : u"\"false\"",
                                                   kXmlSourceCompiler));
    }
}

// Finds the constant by name and turns it into a label: a reference for a generated resource, the
// decoded text otherwise. On failure a message is given, false is returned and label is left
// unchanged.
bool CPACompiler::ResolveCaptionResource(const std::u16string& constantName, std::u16string& label,
                                         const WCHAR* caption) {
    // The walker takes a plain function with an untyped pointer, so the lambda cannot capture; the
    // wanted name and the result travel through this struct.
    struct Search {
        const std::u16string* name;
        CPrgElement* found = nullptr;
    } search{&constantName};
    CCompileDocWalker walker(m_documents.get(), m_compileContext);
    walker.ForEachElement(
        kPrgKindConstant, WALK_DECLARATIONS_ONLY,
        [](CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t, std::int64_t*, void* s,
           void*) {
            auto* wanted = static_cast<Search*>(s);
            // Constants with another name are passed over, and the first match ends the walk.
            if (*wanted->name != element->GetName()) return kWalkSkipChildren;
            wanted->found = element;
            return kWalkStop;
        },
        &search, nullptr);
    CPrgElement* constant = search.found;
    if (!constant) {
        OutputCatalogueMessage(this, nullptr, kPaMsgTextConstantMissing, caption, constantName.c_str());
        return false;
    }
    const CPrgElement* type = DeclaredClassOf(constant);
    if (!type || !HasRuntimeClassName(type, kRtAndroidResImmString)) {
        OutputCatalogueMessage(this, constant, kPaMsgConstantNotTextResource, caption, constantName.c_str());
        return false;
    }
    const std::u16string value = constant->GetValueText();
    if (!IsGeneratedResource(constant)) {
        label = DecodedValueText(constant->GetValueText());
        return true;
    }
    // Only the part behind the last dot is the resource's name: a value ending in ".title" gives
    // "@string/title".
    const std::size_t dot = value.rfind(u'.');
    if (dot == std::u16string::npos) {
        OutputCatalogueMessage(this, constant, kPaMsgInternalError, 4);
        return false;
    }
    label = u"@string/" + value.substr(dot + 1);
    return true;
}

// The steps depend on their order: the application node must exist before components are placed in
// it, and entries must be complete before the exported flags are judged. If the compiler's own
// text cannot be merged, no file is written.
void CPACompiler::WriteManifest() {
    const std::u16string caption = GetProjectOption(u"project.app_caption");
    std::u16string label = kDefaultLabel;
    // A leading @ refers to a text constant, so "@Title" looks up Title. Any other caption is
    // stored as a string resource, and the manifest holds only a reference to it. An empty caption
    // leaves the default label.
    if (!caption.empty() && caption[0] == u'@') {
        if (!ResolveCaptionResource(caption.substr(1), label, u"程序标题")) label = kDefaultLabel;
    } else if (!caption.empty()) {
        m_valueTables.AddValue(kImmString, u"", u"quarr_app_name", caption, this, nullptr);
        label = u"@string/quarr_app_name";
    }
    // This call also reports a bad option and stores the level in m_targetApiLevel, so it is made
    // once and the result passed on.
    const std::int64_t target = ResolveTargetApiLevel();
    const std::int64_t minimum = m_minRuntimeApiLevel;

    std::u16string text = u"<\\@manifest xmlns:android=\"http://schemas.android.com/apk/res/android\"\r\n"
                          u"xmlns:tools=\"http://schemas.android.com/tools\"\r\n"
                          u"android:versionCode=" + Quoted(Number(m_versionNumber)) + u"\r\n"
                          u"android:versionName=" + Quoted(m_versionName.GetText()) + (m_useGradle ? u">" : u"") + u"\r\n";
    // The opening tag must be closed exactly once: behind versionName in a Gradle build, which
    // leaves the package out, or here behind the package.
    if (!m_useGradle) text += u"package=" + Quoted(m_appPackageName.GetText()) + u">\r\n";
    // Levels of 1 are not written, nor is a target equal to the minimum, which Android assumes
    // anyway. Minimum 21 with target 33 writes both; 21 with 21 writes only the minimum.
    if (minimum > 1 || target > 1) {
        text += u"<uses-sdk";
        if (minimum > 1) text += u" android:minSdkVersion=" + Quoted(Number(minimum));
        if (target > 1 && target != minimum) text += u" android:targetSdkVersion=" + Quoted(Number(target));
        text += u" />\r\n";
    }
    for (const std::u16string& permission : m_permissions)
        text += u"<uses-permission android:name=" + Quoted(permission) + u" />\r\n";
    text += u"<@application";
    if (!m_iconReference.IsEmpty()) text += u" android:icon=" + Quoted(m_iconReference.GetText());
    if (!IsRelease()) text += u" android:debuggable=\"true\"";
    text += u" android:label=" + Quoted(label) + u">\r\n</@application>\r\n</@manifest>\r\n";

    CMXmlNode model(u"_root");
    if (!MergeManifestText(model, nullptr, text, nullptr, nullptr, kXmlStoreAll, nullptr)) return;
    CCompileDocWalker walker(m_documents.get(), m_compileContext);
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, ApplyManifestAttributesOf, this, &model);
    // The path leads to the application node merged above, so the class's name and XML are added
    // to it.
    if (m_applicationClass && !ComponentName(m_applicationClass).empty())
        AddComponentEntry(model, m_applicationClass, kApplicationPath);
    for (int list = 0; list < kComponentListCount; ++list)
        for (CPrgElement* cls : m_components[list]) AddCompilerComponentAttributes(model, list, cls, target, label);
    AddExportedAttributes(model);

    // Has to wait until all merging is done, so that entries from every source are compared.
    model.RemoveDuplicateChildren();
    std::u16string out = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    out += kGeneratedXmlComment;
    for (const auto& node : model.children) node->WriteText(out, true, 0);
    out += u"\r\n";
    std::u16string path = GetFolder(kBuildFolderProjectOutput);
    // Gradle expects the manifest in the module's main source folder; other builds keep it at the
    // top of the output folder.
    if (m_useGradle) path += u"app\\src\\main\\";
    path += u"AndroidManifest.xml";
    WriteGeneratedFile(out.c_str(), path.c_str(), nullptr);
}

// Starts from the minimum level and lets the project option replace it. An invalid option is
// reported and the minimum stays; one below the minimum is reported but still used. Option 28
// gives 28, or 33 in a Gradle build, while a minimum of 34 with no option gives 34 in both.
std::int64_t CPACompiler::ResolveTargetApiLevel() {
    const WCHAR* setting = GetProjectOption(u"project.target_adk_ver");
    std::int64_t target = m_minRuntimeApiLevel;
    if (*setting) {
        const std::int64_t level = ParseApiLevelText(setting);
        if (level < 1) {
            OutputCatalogueMessage(this, nullptr, kPaMsgApiLevelOptionInvalid, setting);
        } else {
            if (level < m_minRuntimeApiLevel)
                OutputCatalogueMessage(this, nullptr, kPaMsgTargetBelowMinimum, setting, static_cast<int>(m_minRuntimeApiLevel));
            target = level;
        }
    }
    // Applied last, so it raises the option's level as well as the minimum used in its place.
    if (m_useGradle && target < kGradleMinTargetLevel) target = kGradleMinTargetLevel;
    m_targetApiLevel = target;
    return target;
}
