// The startup class "启动类" and startup method "启动方法" of a compile, the per-declaration work of the
// same walk (instance depths, pruned bodies, attributes only earlier passes needed), and the document
// clean-up with the package-name rule of the Go target.
#include <map>
#include <utility>

#include "base/hashed_text.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/compile_output.h"
#include "compiler/element_helpers.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

// One walk over the declarations and one loop over the documents prepare the program for the back
// ends. In the walk, FindStartupElements recognises the startup class and method by name and keeps
// them in the CCompileOutput passed through the callback, which is also how a later call notices a
// duplicate. The same visit then trims method bodies and attributes. CheckServerPackageNames works
// on whole documents instead: it removes macro lines and marks library classes for every target,
// and compares package names for Go only.
constexpr HASHED_TEXT kStartupClassName = MakeHashedText(u"启动类");
constexpr HASHED_TEXT kStartupMethodName = MakeHashedText(u"启动方法");

// Attribute identifiers the back ends never read: the front end's own, from 0x80000000 up to 0xC0000000,
// except "@独有标识", which the member-conflict check still needs.
constexpr std::uint32_t kFrontEndAttributeFirst = 0x80000000;
constexpr std::uint32_t kFrontEndAttributeEnd = 0xC0000000;
constexpr std::uint32_t kExclusiveIdAttribute = 0x80000007;
// A definition flag of attributes a component build passes on.
constexpr std::uint32_t kAttrDefComponentKept = 0x400;

void MakeStartupElementPublic(CPrgCompileContext& context, CPrgElement* element) {
    // An element that is already public passes without a message; otherwise the bit is added and
    // the other modifiers stay.
    if (element->IsPublic()) return;
    ReportCompileMessage(context, element, kCompileMsgStartupMadePublic);
    element->SetModifiers(element->GetModifiers() | PRG_MOD_PUBLIC);
}

bool IsValidStartupMethod(const CPrgElement* method, const CPrgElementCompilingData& data) {
    // The basic type alone does not decide: an array or a type with a class element is refused
    // even when its basicTypeId is kLangIdInt.
    return method->GetChildGroupCount(0) == 0 && !method->IsStatic() && !data.dataType.IsArray() &&
           data.dataType.basicTypeId == kLangIdInt && !data.dataType.classElement;
}

void DropFrontEndAttributes(CPrgCompileContext& context, CPrgElement* element) {
    // Runs from the back because a removal shifts only the later records, which have been handled
    // already. With three records, removing number 1 moves number 2 into its place, and the loop
    // goes on with number 0.
    for (std::int64_t i = element->GetAttributeCount() - 1; i >= 0; --i) {
        const CPrgAttribute* record = element->GetAttributeAt(i);
        const auto id = static_cast<std::uint32_t>(record->GetId());
        // The upper bound is exclusive: 0x80000000 and 0xBFFFFFFF are candidates for removal,
        // while 0x7FFFFFFF and 0xC0000000 stay.
        if (id < kFrontEndAttributeFirst || id >= kFrontEndAttributeEnd || id == kExclusiveIdAttribute)
            continue;
        const auto* value = static_cast<const CAttrCompilingData*>(record->GetParsedValue());
        // In a component build the flag is read from the parsed value, so an attribute without one
        // is dropped like the rest.
        if (context.environment->componentBuild && value && (value->definitionFlags & kAttrDefComponentKept))
            continue;
        element->RemoveAttributes(i, 1);
    }
}

int FindStartupElementsCallback(CPrgCompileContext& context, CPrgElement* element,
                                CPrgElementCompilingData* data, std::int64_t, std::int64_t*, void* user1,
                                void*) {
    // An element without compiling data is passed over entirely, so it also keeps its body and
    // attributes.
    if (data) context.FindStartupElements(element, data, *static_cast<CCompileOutput*>(user1));
    return kWalkContinue;
}

}  // namespace

void CPrgCompileContext::FindStartupElements(CPrgElement* element, CPrgElementCompilingData* data,
                                             CCompileOutput& output) {
    const int kind = element->GetKind();
    if (kind == kPrgKindClass) {
        CClassStack stack;
        ComputeInstanceTypeDepth(element, stack, 1);
        if (element->IsSameName(kStartupClassName)) {
            // The latest class wins, and each duplicate is reported together with the one before
            // it. With A, B and C in walk order, B is reported against A, then C against B, and C
            // remains in the output.
            if (output.startupClass) {
                ReportCompileMessage(*this, element, kCompileMsgDuplicateStartupClass);
                ReportCompileMessage(*this, output.startupClass, kCompileMsgOtherStartupClass);
            }
            MakeStartupElementPublic(*this, element);
            output.startupClass = element;
            // Set for the startup class whatever its PECD_NO_CREATION flag says; other classes get
            // it only without that flag and when the helper asks for it.
            data->flags |= PECD_KEPT_UNUSED;
        } else if (!(data->flags & PECD_NO_CREATION) && GetHelper()->IsClassAlwaysKept(element)) {
            data->flags |= PECD_KEPT_UNUSED;
        }
    } else if (kind == kPrgKindMethod && element->IsSameName(kStartupMethodName)) {
        // Tested before the signature, so an embedded method gets this one message only. A method
        // refused here or by the next test is neither made public nor recorded, and an earlier
        // valid one stays in place.
        if (data->IsEmbeddedMethod()) {
            ReportCompileMessage(*this, element, kCompileMsgStartupMethodEmbedded);
        } else if (!IsValidStartupMethod(element, *data)) {
            ReportCompileMessage(*this, element, kCompileMsgBadStartupMethod);
        } else {
            if (output.startupMethod) {
                ReportCompileMessage(*this, element, kCompileMsgDuplicateStartupMethod);
                ReportCompileMessage(*this, output.startupMethod, kCompileMsgOtherStartupMethod);
            }
            MakeStartupElementPublic(*this, element);
            output.startupMethod = element;
        }
    }
    // With a source-information list, bodies and attributes must survive, because collecting the
    // library names reads the children and the parsed attribute values of the compiled elements.
    if (environment->sourceInfoList) return;
    if (kind == kPrgKindMethod) PruneMethodBody(element);
    DropFrontEndAttributes(*this, element);
}

void CPrgCompileContext::FindAllStartupElements(CCompileOutput& output) {
    walker.ForEachElement(kPrgKindAny, WALK_ALLOW_REMOVAL | WALK_DECLARATIONS_ONLY,
                          &FindStartupElementsCallback, &output, nullptr);
}

namespace {

bool HasPublicClass(const CPrgDocData& document) {
    const CPrgElementGroup& top = document.GetTopGroup();
    // Only classes at the top level of the document are looked at.
    for (std::int64_t i = 0; i < top.GetCount(); ++i)
        if (top.GetAt(i)->GetKind() == kPrgKindClass && top.GetAt(i)->IsPublic()) return true;
    return false;
}

// The macro-defining lines leave the program (their text was expanded where used) and the list of the
// documents whose macros were used is emptied.
void RemoveMacroDefinitions(CDocCompilingData& docData) {
    // The lines are detached while macroList still points to them; freeing the list first would
    // leave nothing to find them by.
    for (std::int64_t i = 0; i < docData.macroList.GetCount(); ++i)
        static_cast<CPrgElement*>(docData.macroList.GetAt(i))->RemoveFromGroup();
    docData.macroList.Free();
    docData.usedDocuments.FreeStorage();
}

void MarkLibraryClasses(CPrgDocData& document) {
    CPrgElementGroup& top = document.GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i) {
        CPrgElementCompilingData* data = top.GetAt(i)->GetCompilingData();
        if (top.GetAt(i)->GetKind() == kPrgKindClass && data) data->flags2 |= PECD2_LIBRARY_CLASS;
    }
}

}  // namespace

void CPrgCompileContext::CheckServerPackageNames() {
    macros.Clear();  // the defining lines go now
    // First package of each group (document group number, library flag) with a public class.
    std::map<std::pair<std::int64_t, bool>, CPrgElement*> firstPackages;
    for (std::int64_t d = 0; d < documents->GetCount(); ++d) {
        const CPrgDocDataGroupEntry& entry = documents->GetAt(d);
        CDocCompilingData* docData = entry.data->GetCompilingData();
        if (!docData) continue;
        RemoveMacroDefinitions(*docData);
        if (docData->IsLibrary()) MarkLibraryClasses(*entry.data);
        if (GetTargetLanguage() != kTargetLanguageGo) continue;
        CPrgElement* package = entry.data->GetPackageElement();
        // A package skipped here does not become the first of its group either, so it never serves
        // as the name others are compared with.
        if (!package || (GetCompilingFlags2(package) & PECD2_PACKAGE_NAMES_MAY_DIFFER) ||
            !HasPublicClass(*entry.data))
            continue;
        // try_emplace leaves an existing entry alone, so every package is compared with the first
        // of its group. For the names a, b, b in one group, the second and third are both reported
        // against a. Library and other documents with the same group number are compared
        // separately.
        auto [slot, isFirst] = firstPackages.try_emplace({entry.groupNumber, docData->IsLibrary()}, package);
        if (isFirst || package->IsSameName(slot->second)) continue;
        ReportCompileMessage(*this, package, kCompileMsgServerPackageNameDiffers, package->GetName(),
                             slot->second->GetName());
        ReportCompileMessage(*this, slot->second, kCompileMsgPreviousPackageNameLocation,
                             slot->second->GetName());
    }
}
