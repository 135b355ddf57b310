// The output names of packages, classes, constants, variables and methods: names from "@输出名" first
// (the startup package's before all others), generated names from the registry for the rest; packages
// of one name and a virtual method with its overrides share one name.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/attr_words.h"
#include "base/prg_element_kind.h"
#include "compiler/attribute_value.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/name_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

constexpr std::u16string_view kStartupPackageMarker = u"@sn<startup_package>";
constexpr const WCHAR* kStartupClassName = u"启动类";

// Mutually exclusive marks of the second flag word: two elements that both carry one never clash.
constexpr std::uint32_t kNoClashMarks = PECD_INTERFACE_DECLARATION | PECD2_ALIAS_MEMBER;

// An element counts as named once its compile record holds a non-empty output name. Both assigning
// steps test this first, so whichever step names an element first decides, and later ones pass
// over it.
bool HasOutName(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    return data && data->Declaration().outName.GetLength() >= 1;
}

void StoreOutName(CPrgElement* element, const WCHAR* name) {
    if (CPrgElementCompilingData* data = element->GetCompilingData()) data->SetOutName(name);
}

// Parameters are left out even when flagged static, and a constant counts only when its direct
// parent is a class. The clash test asks this for the Go target only.
bool IsStaticMember(const CPrgElement* element) {
    switch (element->GetKind()) {
        case kPrgKindConstant:
            return element->GetParent() && element->GetParent()->GetKind() == kPrgKindClass;
        case kPrgKindVariable:
            return element->IsStatic() && element->GetMemberCategory() != kPrgCatParameter;
        case kPrgKindMethod:
            return element->IsStatic();
        default:
            return false;
    }
}

// The package element of the document, or null.
CPrgElement* PackageOf(const CPrgElement* element) { return element->GetDocPackageElement(); }

}  // namespace

// The explicit-name list of one output-name pass: each name with the element that holds it last, and
// for every holder the element that held the same name before it.
struct CExplicitOutNames {
    // If A, B and C take "run" in that order, holders["run"] is C, previous[C] is B and
    // previous[B] is A. The chain thus lists all takers of a name, latest first, and ends at the
    // null that a look-up of A yields.
    std::map<std::u16string, CPrgElement*> holders;
    std::unordered_map<const CPrgElement*, CPrgElement*> previous;
};

// The package elements of the compile's documents by name, in document order, so that a package's
// same-name set is one look-up rather than a walk over every document.
struct CSameNamePackages {
    explicit CSameNamePackages(const CPrgDocDataGroup& documents) {
        for (std::int64_t d = 0; d < documents.GetCount(); ++d)
            if (const CPrgDocData* data = documents.GetAt(d).data)
                if (CPrgElement* package = data->GetPackageElement())
                    byName[package->GetName()].push_back(package);
    }
    // The packages named as the package is, itself among them.
    const std::vector<CPrgElement*>& Named(const CPrgElement& package) const {
        // One shared empty list lets the function return a reference even when no document has a
        // package of that name.
        static const std::vector<CPrgElement*> kNone;
        const auto found = byName.find(package.GetName());
        return found == byName.end() ? kNone : found->second;
    }

    // The names are the elements' own texts: no package is renamed while output names are given.
    std::unordered_map<std::u16string_view, std::vector<CPrgElement*>> byName;
};

// Leaves the element's explicit output name in text and returns text's own buffer, which is empty
// when there is none. Only packages get the marker replaced and the first letter lowered: with the
// startup package named "app", "@sn<startup_package>.util" becomes "app.util", and "Com.Demo"
// becomes "com.Demo". Other kinds keep the value as written.
const WCHAR* CPrgCompileContext::ExpandStartupPackageMarker(CPrgElement* element, CWString& text,
                                                            std::int64_t* attributeIndex,
                                                            const WCHAR* startupPackageName) {
    text.Free();
    const CPrgAttribute* record =
        element->FindAttribute(kAttrNameOutputName.text, kAttrNameOutputName.hash, attributeIndex);
    if (!record) return text.GetText();
    CWString value;
    text.Assign(GetAttributeValueText(record, value));
    if (element->GetKind() != kPrgKindPackage) return text.GetText();
    const std::u16string_view written(text.GetText(), text.GetLength());
    if (written.starts_with(kStartupPackageMarker)) {
        // Without a startup package name the marker cannot be replaced. The text is emptied after
        // the message, so callers go on as if no explicit name had been given. The startup
        // packages themselves are expanded with a null name and end here if they use the marker.
        if (IsEmptyText(startupPackageName)) {
            ReportCompileMessage(*this, element, kCompileMsgStartupPackageNotFound);
            text.Free();
            return text.GetText();
        }
        // The remainder is copied out first because written is a view into text, whose content the
        // next assignment replaces.
        const std::u16string rest(written.substr(kStartupPackageMarker.size()));
        text.Assign(startupPackageName);
        text.Append(rest.c_str());
    }
    if (text.GetLength() > 0 && text.GetText()[0] >= u'A' && text.GetText()[0] <= u'Z') {
        std::u16string lowered(text.GetText());
        lowered[0] = static_cast<char16_t>(lowered[0] - u'A' + u'a');
        text.Assign(lowered.c_str());
    }
    return text.GetText();
}

// Fills out with the elements that must share the element's output name, never the element itself.
// For a package these are the others of its name, for a virtual method the virtual methods of its
// name in its own class and the base classes. Any other kind gets an empty set.
std::int64_t CPrgCompileContext::CollectSameNameSet(CPrgElement* element, const CSameNamePackages& packages,
                                                    CMPtrArray& out) {
    out.Free();
    if (element->GetKind() == kPrgKindPackage) {
        for (CPrgElement* package : packages.Named(*element))
            if (package != element) out.Append(package);
    } else if (element->GetKind() == kPrgKindMethod && (GetCompilingFlags(element) & PECD_VIRTUAL)) {
        CClassSet passed;  // a chain that comes back to a class ends there
        // The search goes upward only. An override further down is joined from its own side: when
        // its turn comes, its set contains the methods above it, whose name it then takes or
        // replaces.
        for (CPrgElement* cls = element->GetOwnerClass(); cls && passed.insert(cls).second;
             cls = cls->GetCompilingData() ? cls->GetCompilingData()->Declaration().baseClass : nullptr) {
            const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
            for (std::int64_t i = 0; members && i < members->GetCount(); ++i) {
                CPrgElement* member = members->GetAt(i);
                if (member != element && member->GetKind() == kPrgKindMethod &&
                    (GetCompilingFlags(member) & PECD_VIRTUAL) &&
                    member->HasName(element->GetName(), element->GetNameHash()))
                    out.Append(member);
            }
        }
    }
    return out.GetCount();
}

namespace {

// The earlier holder clashes with the element taking its explicit name.
bool IsOutNameClash(CPrgCompileContext& context, const CPrgElement* element, const CPrgElement* earlier) {
    // Both elements need a compile record, which holds because AssignExplicitOutName turns away
    // elements without one before they enter the holder list.
    if (!element->IsInSamePackage(earlier)) return false;
    const bool elementIsClass = element->GetKind() == kPrgKindClass;
    if (elementIsClass != (earlier->GetKind() == kPrgKindClass)) return false;
    const std::uint32_t marks = element->GetCompilingData()->flags2 & earlier->GetCompilingData()->flags2;
    if (marks & kNoClashMarks) return false;
    // Classes clash throughout their package, other elements only under the same parent. For Go,
    // static members of different classes in one package clash too.
    if (elementIsClass || element->GetParent() == earlier->GetParent()) return true;
    return context.GetTargetLanguage() == kTargetLanguageGo && IsStaticMember(element) &&
           IsStaticMember(earlier);
}

}  // namespace

// Gives the element the name its attribute asks for, if it has one and is still unnamed. The first
// taker of a name keeps it: a later one that clashes is reported and left unnamed, and generated
// naming picks it up. A name that is accepted goes to the whole same-name set.
void CPrgCompileContext::AssignExplicitOutName(CPrgElement* element, CExplicitOutNames& names,
                                               const CSameNamePackages& packages,
                                               const WCHAR* startupPackageName) {
    CPrgElementCompilingData* data = element->GetCompilingData();
    if (!data || HasOutName(element)) return;
    CWString name;
    std::int64_t attributeIndex = -1;
    if (IsEmptyText(ExpandStartupPackageMarker(element, name, &attributeIndex, startupPackageName))) return;
    auto [slot, isNew] = names.holders.try_emplace(std::u16string(name.GetText()), element);
    if (!isNew) {
        CPrgElement* holder = slot->second;
        names.previous[element] = holder;
        slot->second = element;
        // The whole chain is searched, not just the latest holder, since that one may be harmless,
        // in another package for example, while an older one clashes. Elements with the same
        // source name may share an output name and are passed over.
        for (CPrgElement* earlier = holder; earlier; earlier = names.previous[earlier]) {
            if (earlier == element || earlier->IsSameName(element)) continue;
            if (!IsOutNameClash(*this, element, earlier)) continue;
            ReportCompileMessage(*this, element, kCompileMsgDuplicateOutputName, name.GetText());
            ReportCompileMessage(*this, earlier, kCompileMsgOtherSameOutputName, earlier->GetName());
            // With the attribute gone, the refused name is not read again when another member of a
            // same-name set expands this element's attribute.
            element->RemoveAttributes(attributeIndex, 1);
            return;
        }
    }
    CMPtrArray sameNames;
    CollectSameNameSet(element, packages, sameNames);
    for (std::int64_t i = 0; i < sameNames.GetCount(); ++i) {
        auto* other = static_cast<CPrgElement*>(sameNames.GetAt(i));
        CWString otherName;
        std::int64_t otherIndex = -1;
        ExpandStartupPackageMarker(other, otherName, &otherIndex, startupPackageName);
        // A member without an explicit name simply takes this one. A member asking for a different
        // name is reported, yet still receives this name below, so the set stays uniform.
        if (!otherName.IsEmpty() && !TextsEqual(otherName.GetText(), name.GetText())) {
            ReportCompileMessage(*this, element, kCompileMsgOutputNameDiffersFromSameName, name.GetText(),
                                 otherName.GetText());
            ReportCompileMessage(*this, other, kCompileMsgOtherSameNameMember, other->GetName());
        }
        StoreOutName(other, name.GetText());
    }
    // Generated names must steer clear of explicit ones. Entering "item7" makes the base "item"
    // known with a counter of at least 7. This comes after the clash test, so a refused name is
    // not entered here.
    outNames.AddName(name.GetText());
    data->SetOutName(name.GetText());
    // The mark goes only to the element whose attribute supplied the name, not to the others that
    // share it.
    data->flags2 |= PECD2_EXPLICIT_OUT_NAME;
}

// Names an element that is still unnamed: it takes the name of the first named member of its
// same-name set, and only if there is none is a new one generated. For a virtual method the set
// starts at its own class, so the nearest named method wins.
void CPrgCompileContext::AssignOutName(CPrgElement* element, const CSameNamePackages& packages) {
    if (!element->GetCompilingData() || HasOutName(element)) return;
    CMPtrArray sameNames;
    CollectSameNameSet(element, packages, sameNames);
    const WCHAR* name = nullptr;
    for (std::int64_t i = 0; i < sameNames.GetCount() && !name; ++i) {
        auto* other = static_cast<CPrgElement*>(sameNames.GetAt(i));
        if (HasOutName(other)) name = other->GetCompilingData()->Declaration().outName.GetText();
    }
    CWString owned;  // the shared name outlives the stores below
    CWString buffer;
    if (name) {
        owned.Assign(name);
        name = owned.GetText();
    } else {
        const CPrgDocData* document = element->GetDocument();
        // A document flagged for hidden declarations overrides the registry's naming mode for its
        // own elements.
        const bool hidden = document && (document->GetSecondFlags() & PRG_DOC_FLAG2_HIDDEN_DECLARATIONS);
        const int kind = element->GetKind();
        const int nameClass = kind == kPrgKindPackage ? kOutNamePackage
                              : kind == kPrgKindClass ? kOutNameClass
                                                      : kOutNameMember;
        const bool packageSeparator = kind == kPrgKindPackage && HasTargetTrait(TARGET_PACKAGE_NAME_NO_DOTS);
        name = outNames.MakeUniqueName(hidden ? kNamingModeHidden : outNames.GetNamingMode(), nameClass,
                                       element->GetName(), buffer, packageSeparator ? u"_" : nullptr,
                                       GetTargetLanguage() == kTargetLanguageGo);
    }
    StoreOutName(element, name);
    // Storing the name throughout the set keeps it shared and makes later calls for these members
    // return at once.
    for (std::int64_t i = 0; i < sameNames.GetCount(); ++i)
        StoreOutName(static_cast<CPrgElement*>(sameNames.GetAt(i)), name);
}

namespace {

struct ExplicitNameWalk {
    CExplicitOutNames* names;
    const CSameNamePackages* packages;
    const WCHAR* startupPackageName;
    std::vector<CPrgElement*>* declarations;  // every declaration the walk reached, in walk order
};

int NameConstructorsCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData*,
                             std::int64_t, std::int64_t*, void*, void*) {
    context.NameConstructorAndDestructor(element);
    return kWalkSkipChildren;
}

// The element is recorded whether or not it gets an explicit name, so that unnamed and refused
// ones are still there for the generated names.
int ExplicitOutNameCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData*,
                            std::int64_t, std::int64_t*, void* user1, void*) {
    const auto* walk = static_cast<const ExplicitNameWalk*>(user1);
    walk->declarations->push_back(element);
    context.AssignExplicitOutName(element, *walk->names, *walk->packages, walk->startupPackageName);
    return kWalkContinue;
}

}  // namespace

// Explicit names are all settled before names are generated for the remaining declarations,
// because a generated name can move to another number while an explicit one must stay as written.
void CPrgCompileContext::AssignAllOutNames() {
    // Names already stored are left alone by the passes below, so constructors and destructors
    // have their turn first.
    walker.ForEachElement(kPrgKindClass, WALK_DECLARATIONS_ONLY, &NameConstructorsCallback, nullptr, nullptr);
    CExplicitOutNames names;
    CSameNamePackages packages(*documents);
    CWString startupPackageName;
    if (CPrgElement* startupClass = ResolveClassByName(nullptr, kStartupClassName, nullptr)) {
        if (const CPrgElement* startupPackage = PackageOf(startupClass)) {
            const std::vector<CPrgElement*>& startupPackages = packages.Named(*startupPackage);
            // The startup packages need their final name before anything else is expanded, as the
            // marker in other packages is replaced by it. Here too the explicit names come before
            // the generated ones.
            for (CPrgElement* package : startupPackages)
                AssignExplicitOutName(package, names, packages, nullptr);
            for (CPrgElement* package : startupPackages) AssignOutName(package, packages);
            if (startupPackage->GetCompilingData())
                startupPackageName.Assign(
                    startupPackage->GetCompilingData()->Declaration().outName.GetText());
        }
    }
    // Explicit names take no element away and add none, so the generated names go to the declarations
    // the explicit-name walk reached, in its order, without a second walk of the program.
    std::vector<CPrgElement*> declarations;
    // The walk data only borrows these locals. The name's text must not change until the walk is
    // over.
    ExplicitNameWalk walk{&names, &packages, startupPackageName.GetText(), &declarations};
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, &ExplicitOutNameCallback, &walk, nullptr);
    for (CPrgElement* element : declarations) AssignOutName(element, packages);
}
