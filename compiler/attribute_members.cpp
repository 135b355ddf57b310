// The two attributes that concern members of a class beyond the element itself: "@类型转换" registers
// a conversion method (text conversions in the compile's tables, class conversions by flag) and
// "@设计内容" adds the override of the base class's design-content method that returns the content.
#include <string_view>

#include "base/attr_table.h"
#include "base/attr_words.h"
#include "base/hashed_text.h"
#include "base/prg_element_kind.h"
#include "compiler/attribute_check.h"
#include "model/literal_text.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kTypeText = 9;
constexpr std::uint32_t kAttrIdVirtual = 0x80000024;
constexpr std::u16string_view kDesignContentName = u"QuarrGetDesignContent";
constexpr const WCHAR* kVirtualAttribute = u"@虚拟方法";
constexpr const WCHAR* kOverridable = u"可覆盖";
constexpr const WCHAR* kReturnCommand = u"返回";

// Points into the element's own compiling data, so it is valid only as long as that data; null
// when there is none.
const CDataTypeRef* TypeOf(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    return data ? &data->dataType : nullptr;
}

// Accepts null and answers false, which lets ApplyConversion pass a missing parameter straight in.
bool IsScalarBasicType(const CDataTypeRef* type) {
    return type && !type->IsArray() && type->basicTypeId >= 0 && type->basicTypeId <= kTypeText;
}

bool IsOfClass(const CDataTypeRef* type, const CPrgElement* cls) {
    return type && type->GetPlainClass() == cls && type->basicTypeId == -1;
}

// The method's "@输出名", unquoted and without a leading "@", names the design-content method.
bool HasDesignContentOutputName(const CPrgElement* method) {
    CWString name;
    if (!method->GetAttributeValueText(kAttrNameOutputName.text, kAttrNameOutputName.hash, name))
        return false;
    std::u16string_view text(name.GetText());
    // Takes off one "@" at most, so the name matches with or without it.
    if (text.starts_with(u'@')) text.remove_prefix(1);
    return text == kDesignContentName;
}

// The method must belong to an object, have no parameters and return a single text. The index
// starts at -1, so only a virtual attribute that is found and set to its first choice passes.
bool IsValidDesignContentMethod(const CPrgElement* method) {
    const CDataTypeRef* type = TypeOf(method);
    int virtualIndex = -1;
    return !method->IsStatic() && method->GetMethodType() == kPrgMethodTypeNone &&
           method->GetGroup0Count() == 0 && type && !type->IsArray() && type->basicTypeId == kTypeText &&
           !type->classElement &&
           method->GetNumberAttribute(kVirtualAttribute, HashWideText(kVirtualAttribute),
                                      LookupAttrDefById(kAttrIdVirtual), &virtualIndex) &&
           virtualIndex == 0;
}

// Appends at the end of the group. The compiling data is attached here because code below writes
// the data type through GetCompilingData() without testing for null.
CPrgElement* NewElement(CPrgElementGroup* group, int kind, const WCHAR* name) {
    CPrgElement* element = group->InsertNewElement(kind, group->GetCount());
    element->SetName(name);
    element->SetCompilingData(new CPrgElementCompilingData);
    return element;
}

}  // namespace

// "@设计内容": the farthest base class that declares a valid design-content method decides its name; the
// class gets a public override returning the content, unless it has a member of that name already.
bool CAttributeCheck::ApplyDesignContent() {
    const CPrgElement* chosen = nullptr;
    // The set starts with the class itself, so a chain of base classes that leads back to it, or
    // loops further up, still ends.
    CClassSet seen{m_element};
    for (const CPrgElement* base = m_data->Declaration().baseClass; base && seen.insert(base).second;
         base = base->GetCompilingData() ? base->GetCompilingData()->Declaration().baseClass : nullptr) {
        const CPrgElementGroup* members = base->GetChildGroupIfAny(1);
        // A base class without a member group gives a count of 0 and is passed over.
        for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
            CPrgElement* member = members->GetAt(i);
            if (member->GetKind() != kPrgKindMethod || !HasDesignContentOutputName(member)) continue;
            // A later find replaces an earlier one. If C derives from B and B from A, and both
            // bases declare a valid method, the one in A is chosen.
            if (IsValidDesignContentMethod(member))
                chosen = member;
            else
                ReportCompileMessage(m_context, member, kCompileMsgBadDesignContentMethod, member->GetName());
            // One method with the output name settles a class, valid or not; an invalid one is
            // reported and the walk goes on to the next base.
            break;
        }
    }
    if (!chosen) return Refuse(kCompileMsgDesignContentMethodMissing, m_element->GetName());
    CPrgElementGroup* members = m_element->GetChildGroup(1);
    // A member of any kind with that name blocks the override. This test comes before anything is
    // inserted, so a refusal leaves the class unchanged.
    if (CPrgElement* existing =
            members->FindByName(chosen->GetName(), chosen->GetNameHash(), kPrgKindAny, false)) {
        m_context.ReportDuplicateName(existing, const_cast<CPrgElement*>(chosen));
        return false;
    }
    CPrgElement* method = NewElement(members, kPrgKindMethod, chosen->GetName());
    // The type is set twice, here as text and below as the resolved basic type, which is what
    // TypeOf hands out.
    method->SetDataTypeText(u"文本型");
    method->SetModifiers(PRG_MOD_PUBLIC);
    method->SetMethodType(kPrgMethodTypeNone);
    method->AddAttribute(kVirtualAttribute, kOverridable);
    method->GetCompilingData()->dataType.basicTypeId = kTypeText;
    // The body is a single return statement, with the attribute's value text as a leaf in the
    // statement's argument group.
    CPrgElement* statement = NewElement(method->GetChildGroup(1), kPrgKindStatement, kReturnCommand);
    statement->SetMethodType(kPrgMethodTypeNone);
    CPrgElement* value = NewElement(statement->GetChildGroup(0), kPrgKindStatement, m_text.GetText());
    value->SetMethodType(kPrgStatementLeaf);
    return true;
}

// "@类型转换" true: a public, typed, ordinary member method of a class converting to or from text, into
// its class or from its class.
bool CAttributeCheck::ApplyConversion() {
    const CPrgElement* parent = m_element->GetParent();
    // These conditions hold for every form of conversion, so they are tested before the forms are
    // told apart.
    if (IsEmptyText(m_element->GetDataTypeText()) || !m_element->IsPublic() || m_data->IsEmbeddedMethod() ||
        !parent || parent->GetKind() != kPrgKindClass)
        return Refuse(kCompileMsgBadConversionMethod, m_element->GetName());
    const CDataTypeRef& result = m_data->dataType;
    const std::int64_t count = m_element->GetGroup0Count();
    // Stays null unless there is exactly one parameter; the tests below then fail for it, so a
    // static method with none or two ends in the refusal.
    const CDataTypeRef* parameter = count == 1 ? TypeOf(m_element->GetGroup0ElementAt(0)) : nullptr;
    // Exactly one side must be text. Text to type 5 is stored in fromTextMethods[5], type 5 to
    // text in toTextMethods[5]. Text to text, or number to number, matches neither and is refused
    // further down.
    if (m_element->IsStatic() && IsScalarBasicType(parameter)) {
        const bool fromText = parameter->basicTypeId == kTypeText;
        if (fromText && IsScalarBasicType(&result) && result.basicTypeId != kTypeText)
            return RegisterTextConversion(m_context.fromTextMethods, result.basicTypeId);
        if (!fromText && IsScalarBasicType(&result) && result.basicTypeId == kTypeText)
            return RegisterTextConversion(m_context.toTextMethods, parameter->basicTypeId);
    }
    // For a static method exactly one side must be the class itself. The type on the other side is
    // passed on, as that is what two conversions of the same direction may not share.
    if (m_element->IsStatic() && parameter && IsOfClass(parameter, parent) && !IsOfClass(&result, parent)) {
        CheckClassConversion(PECD2_TO_CONVERSION, result);
    } else if (m_element->IsStatic() && parameter && !IsOfClass(parameter, parent) &&
               IsOfClass(&result, parent)) {
        CheckClassConversion(PECD2_FROM_CONVERSION, *parameter);
    } else if (!m_element->IsStatic() && count == 0) {
        // A method called on an object needs no parameter: the object is the source and the result
        // type is the target.
        CheckClassConversion(PECD2_TO_CONVERSION, result);
    } else {
        return Refuse(kCompileMsgBadConversionMethod, m_element->GetName());
    }
    // Also reached when CheckClassConversion has found a duplicate, which costs the method its
    // flag but does not fail the attribute.
    return true;
}

// The method becomes the text conversion of the type; one registered before keeps its place.
bool CAttributeCheck::RegisterTextConversion(CPrgElement** slot, int typeId) {
    // A reference into the table, so the assignment below fills the slot. Both callers pass an id
    // from 0 to 8, as they have ruled out text, which is 9.
    CPrgElement*& registered = slot[typeId];
    // Registering the same method again is not a duplicate.
    if (registered && registered != m_element) {
        ReportCompileMessage(m_context, m_element, kCompileMsgDuplicateConversionMethod, m_element->GetName(),
                             u"文本型", registered->GetName());
        ReportCompileMessage(m_context, registered, kCompileMsgOtherConversionMethod, u"文本型",
                             registered->GetName());
        // Counts as success although the method was not registered; the messages have been sent,
        // one at each of the two methods.
        return true;
    }
    registered = m_element;
    return true;
}

// A class conversion takes its bit unless a member before it converts the same way on the same type.
void CAttributeCheck::CheckClassConversion(std::uint32_t bit, const CDataTypeRef& basedOn) {
    // Set before the search, so that later members with the same conversion find this one when
    // their turn comes.
    m_data->flags2 |= bit;
    const CPrgElementGroup* members = m_element->GetGroup();
    // Only members placed before this one are compared, so of two equal conversions the first
    // keeps its bit and the second is the one reported as the duplicate.
    for (std::int64_t i = 0, n = members->IndexOf(m_element); i < n; ++i) {
        CPrgElement* other = members->GetAt(i);
        const CPrgElementCompilingData* data = other->GetCompilingData();
        if (other->GetKind() != kPrgKindMethod || !data || !(data->flags2 & bit)) continue;
        // Compares the type that is not the class: the single parameter for a conversion into the
        // class, the result for one out of it.
        const CDataTypeRef* otherBase =
            bit == PECD2_FROM_CONVERSION
                ? (other->GetGroup0Count() == 1 ? TypeOf(other->GetGroup0ElementAt(0)) : nullptr)
                : &data->dataType;
        if (!otherBase || !otherBase->IsSameType(basedOn)) continue;
        CWString typeName;
        basedOn.GetName(typeName);
        ReportCompileMessage(m_context, m_element, kCompileMsgDuplicateConversionMethod, m_element->GetName(),
                             typeName.GetText(), other->GetName());
        ReportCompileMessage(m_context, other, kCompileMsgOtherConversionMethod, typeName.GetText(),
                             other->GetName());
        // The duplicate gives up its place as a conversion in both directions, and the search
        // stops at the first clash.
        m_data->flags2 &= ~(PECD2_FROM_CONVERSION | PECD2_TO_CONVERSION);
        return;
    }
}
