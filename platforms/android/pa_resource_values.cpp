// Resource values: constants, variables and attribute values whose type is one of the platform's
// resource classes become Android resources (immediate values in the value tables, ids in the id set,
// files imported into their resource folder); their program value becomes the Java reference.
#include "base/prg_element_kind.h"
#include "compiler/compile_doc_walker.h"
#include "model/compile/compiling_data.h"
#include "model/literal_classify.h"
#include "model/prg_attribute.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/text_scan.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/android_qualifiers.h"
#include "platforms/android/imm_value_res_table.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/platform_attribute_records.h"

namespace {

// Both bounds are inclusive and the kinds between them are used as consecutive numbers: 17 - 4 + 1
// = 14, the number of names in ResourceTypeName. A new kind needs a name at the matching position
// there.
constexpr int kFirstResourceKind = kRtAndroidResAnimator;  // 4
constexpr int kLastResourceKind = kRtAndroidResArray;      // 17
constexpr WCHAR kValueResourceAttribute[] = u"@安卓.值资源";
// Counted in UTF-16 units without the terminator: "@", "安", "卓", ".", "值", "资", "源". Change it
// together with the text above, because AddValueResource cuts the qualifier out by this length.
constexpr std::size_t kValueResourceAttributeLength = 7;

// The Android resource type of a kind 4 ... 17.
const char16_t* ResourceTypeName(int kind) {
    static constexpr const char16_t* kNames[] = {u"animator", u"anim",  u"color",   u"drawable", u"menu",
                                                 u"raw",      u"xml",   u"string",  u"bool",     u"color",
                                                 u"dimen",    u"integer", u"id",    u"array"};
    // Kind 4 gives index 0, "animator", and kind 17 gives index 13, "array". The index is not
    // checked here, so the caller must test the range first, as ResolveResourceValue does. Kinds 6
    // and 13 both give "color", so a kind cannot be recovered from its name.
    return kNames[kind - kFirstResourceKind];
}

// An ASCII name of 1 to 64 units: a letter or "_" first, then letters, digits or "_", not ending in "_".
bool IsResourceName(std::u16string_view name) {
    if (name.empty() || name.size() > 64 || name.back() == u'_') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        // The i == 0 test refuses a leading digit: "a9" passes and "9a" does not. Non-ASCII
        // letters fail as well, so an element with a Chinese name gets a generated name in
        // ResourceNameOf.
        if (!letter && (i == 0 || c < u'0' || c > u'9')) return false;
    }
    return true;
}

// One name token of at most 64 units, as a reference after "@".
bool IsReferencedName(const std::u16string& name) {
    return !name.empty() && name.size() <= 64 && name.find(u'.') == std::u16string::npos &&
           IsValidNameText(name.c_str());
}

int ResolveResourceMembersOf(CPrgCompileContext&, CPrgElement* element, CPrgElementCompilingData*, std::int64_t,
                             std::int64_t*, void* compiler, void*) {
    // The untyped pointer is the "this" that RunResourceMembersPass hands to the walker, so the
    // two must keep agreeing on the type. The walk continues whatever the outcome, so one bad
    // value does not hide messages about later elements.
    static_cast<CPACompiler*>(compiler)->ResolveResourceMembers(element);
    return kWalkContinue;
}

}  // namespace

void CPACompiler::RunResourceMembersPass() {
    CCompileDocWalker walker(m_documents.get(), m_compileContext);
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, ResolveResourceMembersOf, this, nullptr);
}

// Handles the element's own value first, then its attribute values. A value that cannot be
// resolved keeps its old text, and the remaining attributes are still tried.
void CPACompiler::ResolveResourceMembers(CPrgElement* element) {
    if (OutNameOf(element)[0] == u'_') OutputCatalogueMessage(this, element, kPaMsgLeadingUnderscore);
    const CPrgElementCompilingData* data = element->GetCompilingData();
    const int category = element->GetMemberCategory();
    const bool valueHolder = category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
                             category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
    // DeclaredClassOf reads the compiling data without a null check, so data has to be tested
    // before the call.
    const CPrgElement* typeClass = valueHolder && data ? DeclaredClassOf(element) : nullptr;
    if (typeClass && !data->resolvedElement && !(data->flags2 & PECD2_EMBEDDED_VALUE_TEXT)) {
        const int kind = RuntimeClassIndexOf(typeClass);
        std::u16string java;
        if (kind >= kFirstResourceKind && kind <= kLastResourceKind &&
            ResolveResourceValue(element, element->GetName(), DecodedValueText(element->GetValueText()), kind, &java, nullptr,
                                 true)) {
            m_generatedResources.insert(element);
            element->SetValueText(java.c_str());
        }
    }
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        CPrgAttribute* record = element->GetAttributeAt(i);
        const auto* attr = dynamic_cast<const CAttrCompilingData*>(record->GetParsedValue());
        // An attribute without a parsed value or value class gets -1, which falls outside 4 ... 17
        // and is skipped below.
        const int kind = attr && attr->valueClass ? RuntimeClassIndexOf(attr->valueClass) : -1;
        if (kind < kFirstResourceKind || kind > kLastResourceKind) continue;
        std::u16string java;
        // The false keeps immediate attribute values from taking the element's name, which its own
        // value may already use; they get a generated "rp_" name instead.
        if (ResolveResourceValue(element, record->GetName(), AttributeValueOf(record), kind, &java, nullptr, false))
            record->SetValue(java.c_str());
    }
}

const CPrgElement* CPACompiler::DeclaredClassOf(const CPrgElement* element) const {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    if (data->dataType.IsArray()) return nullptr;
    if (const CPrgElement* cls = data->dataType.GetPlainClass()) return cls;
    // A constant class stands for its basic type in the compiled type; its name is in the type text.
    return m_documents->FindClassByTypeText(PackageOf(element), element->GetDataTypeText(), false, nullptr, true);
}

const CPrgElement* CPACompiler::PackageOf(const CPrgElement* element) const {
    const CPrgDocDataGroupEntry* entry = element ? m_documents->FindEntryByDocData(element->GetDocument()) : nullptr;
    const CPrgElementGroup* top = entry ? &entry->data->GetTopGroup() : nullptr;
    const CPrgElement* package = top && top->GetCount() ? top->GetAt(0) : nullptr;
    return package && package->GetKind() == kPrgKindPackage ? package : nullptr;
}

// Turns one value into a resource name and then into references: "@title" with the string kind
// gives "R.string.title" in Java form and "@string/title" in XML form. Either output pointer may
// be null, and neither output is written when the result is false. A "@" reference is accepted for
// each kind in range, and is not checked here for existence.
bool CPACompiler::ResolveResourceValue(CPrgElement* element, const WCHAR* caption, const std::u16string& value,
                                       int kind, std::u16string* javaReference, std::u16string* xmlReference,
                                       bool nameFromElement) {
    if (kind < kFirstResourceKind || kind > kLastResourceKind) return false;
    const std::u16string shownCaption = !IsEmptyText(caption) ? caption : element ? u"未知" : u"项目设置选项";
    std::u16string name;
    if (!value.empty() && value[0] == u'@') {
        name = value.substr(1);
        if (!IsReferencedName(name)) {
            OutputCatalogueMessage(this, element, kPaMsgValueInvalid, shownCaption.c_str(), value.c_str());
            return false;
        }
    } else if (kind >= kImmString && kind <= kImmInteger) {
        // The first argument supplies the name and the qualified values and may be null; the last
        // is always the element itself, passed as the owner.
        if (!AddValueResource(nameFromElement ? element : nullptr, value, kind, name, element)) return false;
    } else if (kind == kRtAndroidResID) {
        if (!value.empty()) {
            OutputCatalogueMessage(this, element, kPaMsgIdResourceNeedsReference, shownCaption.c_str(), value.c_str());
            return false;
        }
        name = ResourceNameOf(element);
        // A negative result means the name is already in the set. ResourceNameOf lower-cases
        // names, so "btnOk" and "BTNOK" collide here.
        if (m_idSet.InsertUnique(name.c_str(), nullptr) < 0) {
            OutputCatalogueMessage(this, element, kPaMsgResourceNameExists, name.c_str());
            return false;
        }
    } else if (kind == kRtAndroidResArray) {
        OutputCatalogueMessage(this, element, kPaMsgValueResourceNeedsReference, shownCaption.c_str(), value.c_str());
        return false;
    } else if (!ImportResourceFile(element, shownCaption.c_str(), value, kImportResource, ResourceTypeName(kind),
                                   &name, false)) {
        return false;
    }
    const std::u16string type = ResourceTypeName(kind);
    if (javaReference) *javaReference = MakeJavaResourceReference(element, type, name);
    if (xmlReference) *xmlReference = u"@" + type + u"/" + name;
    return true;
}

// Stores one value per valid qualifier attribute and then the unqualified value, all under the
// same name. An attribute with a missing or invalid qualifier is reported and skipped.
bool CPACompiler::AddValueResource(CPrgElement* element, const std::u16string& value, int kind, std::u16string& name,
                                   CPrgElement* owner) {
    name = ResourceNameOf(element);
    bool qualified = false;
    for (std::int64_t i = 0; element && i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* record = element->GetAttributeAt(i);
        const std::u16string attrName = record->GetName();
        // Accepts the exact name or the name followed by "."; a longer name that merely starts
        // with the same seven units is another attribute.
        if (attrName.compare(0, kValueResourceAttributeLength, kValueResourceAttribute) != 0 ||
            (attrName.size() > kValueResourceAttributeLength && attrName[kValueResourceAttributeLength] != u'.'))
            continue;
        if (attrName.size() <= kValueResourceAttributeLength + 1) {
            OutputCatalogueMessage(this, element, kPaMsgValueResourceNeedsQualifier);
            continue;
        }
        CQualifierParts parts;
        const std::u16string error = ParseQualifierText(parts, attrName.substr(kValueResourceAttributeLength + 1));
        if (!error.empty()) {
            OutputCatalogueMessage(this, element, kPaMsgValueResourceQualifierInvalid, attrName.c_str(), error.c_str());
            continue;
        }
        m_valueTables.AddValue(kind, parts.Compose(), name, AttributeValueOf(record), this, owner);
        qualified = true;
    }
    // An empty value with no qualified one creates no resource for a variable. A constant, or a
    // call without an element, still gets an empty default entry.
    if (!qualified && value.empty() && element && element->GetKind() != kPrgKindConstant) return false;
    m_valueTables.AddValue(kind, u"", name, value, this, owner);
    return true;
}

std::u16string CPACompiler::ResourceNameOf(const CPrgElement* element) {
    // The name the program gave: "@输出名" when set, else the element's own name (the front end's output
    // name of a member carries its decorations).
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    std::u16string name = !element ? u"" : data && (data->flags2 & PECD2_EXPLICIT_OUT_NAME) ? OutNameOf(element)
                                                                                          : element->GetName();
    // Each generated name uses up a number, so a second call for the same unsuitable name returns
    // a different result. Call once and pass the name on.
    if (!IsResourceName(name)) name = u"rp_" + std::u16string(CWString().Format(u"%d", m_resourceNameCounter++).GetText());
    // Only ASCII letters can reach this point, so adding 32 is enough: "A" is 65 and becomes 97,
    // "a".
    for (char16_t& c : name)
        if (c >= u'A' && c <= u'Z') c += 32;
    return name;
}

// Code inside the application's own package can use the short "R.type.name"; elsewhere, or when no
// package is found, the application package name is put in front.
std::u16string CPACompiler::MakeJavaResourceReference(const CPrgElement* element, const std::u16string& type,
                                                      const std::u16string& name) const {
    const std::u16string local = u"R." + type + u"." + name;
    const CPrgElement* package = PackageOf(element);
    if (package && m_appPackageName.GetText() == std::u16string(OutNameOf(package))) return local;
    return std::u16string(m_appPackageName.GetText()) + u"." + local;
}

// There is no element behind a project setting, so null is passed and messages use the caption.
// The setting "@logo" gives "@drawable/logo"; on failure the reference keeps its previous text.
// The setting pointer must not be null, as a string is built from it.
void CPACompiler::ResolveIconResource(const WCHAR* setting, CWString& reference) {
    std::u16string xml;
    if (ResolveResourceValue(nullptr, u"项目程序图标设置选项", setting, kRtAndroidResDrawable, nullptr, &xml, false))
        reference.Assign(xml.c_str());
}

// Call this after the steps that add values, since a value added later is not in the files this
// call writes.
void CPACompiler::WriteValueFiles() { m_valueTables.WriteValueFiles(m_activeFolders[kActiveResource].GetText(), this); }
