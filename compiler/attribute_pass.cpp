// The attribute pass: every attribute record of a declaration is found in the attribute tables (or, for
// a property setting, along its property path), checked against the element, its value read as a choice,
// a constant or a literal of the value type, what it means applied to the element, and the converted
// value attached to the record. A rejected record is removed so that later passes see only valid ones.
#include <string_view>

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "base/text_array.h"
#include "compiler/attribute_check.h"
#include "compiler/attribute_checks.h"
#include "compiler/element_helpers.h"
#include "model/attr_applies.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/name_text.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Either bit is enough, because CheckDuplicate tests the mask for a nonzero result: a definition
// with just 0x1 or just 0x4 may stand several times on one element.
constexpr std::uint32_t kDefRepeatable = 0x1 | 0x4;
// This mask shares bit 0x20 with kDefForceOutput, so a definition that can force output also
// refuses a constant reference as its value in ReadValue.
constexpr std::uint32_t kDefImmediateOnly = 0x2 | 0x20;
constexpr std::uint32_t kDefEmptyBody = 0x10;
constexpr std::uint32_t kDefForceOutput = 0x20;
constexpr std::uint32_t kAttrIdDefaultValue = 0x80000028;
constexpr std::uint32_t kAttrIdRequiredType = 0x8000002C;
constexpr int kTypeInt = 3, kTypeBool = 8, kTypeText = 9;
// The one set mode of a required type under which ReadValue still lets a parameter have a default
// value; -1, no mode set, passes too.
constexpr int kRequiredImmediate = 1;
constexpr std::u16string_view kNullObjectText = u"空对象";

// These records wait for the second sweep of CheckElementAttributes. A default value is judged by
// requiredTypeMode, matchingTypeIndex and the matching method flag, which rules of other records
// on the same parameter set, so it must come after them wherever it was written.
bool IsCheckedLast(const CPrgAttribute* record) {
    const std::u16string_view name(record->GetName());
    return name == u"@默认值" || name == u"@类型转换";
}

// True when a property path can't go on through this property: it has no class, it is an array
// variable, or its class is a constant class, marked by a constClassType of 0 or more.
bool IsPropertyTypeClassless(const CPrgElement* property, const CDataTypeRef& type) {
    const CPrgElementCompilingData* classData =
        type.classElement ? type.classElement->GetCompilingData() : nullptr;
    return !type.classElement || (property->GetKind() == kPrgKindVariable && type.IsArray()) ||
           (classData && classData->Declaration().constClassType >= 0);
}

// The type a property member reads or writes; null when it has none.
const CDataTypeRef* PropertyTypeOf(const CPrgElement* property) {
    if (property->GetKind() == kPrgKindMethod) return GetPropertyType(property);
    const CPrgElementCompilingData* data = property->GetCompilingData();
    return data ? &data->dataType : nullptr;
}

// A property variable serves for reading and writing alike, so the writable argument matters only
// for methods, where setter and getter have flags of their own.
bool IsPropertyMember(const CPrgElement* member, bool writable) {
    const CPrgElementCompilingData* data = member->GetCompilingData();
    if (!data) return false;
    if (member->GetKind() == kPrgKindVariable) return (data->flags & PECD_PROPERTY_VARIABLE) != 0;
    if (member->GetKind() != kPrgKindMethod) return false;
    return (data->flags & (writable ? PECD_PROPERTY_SETTER : PECD_PROPERTY_GETTER)) != 0;
}

// Members are compared by pointer and in order. Two empty paths are equal, so for language
// attributes, which add no path members, CheckDuplicate comes down to comparing ids.
bool HasSamePropertyPath(const CMPtrArray& a, const CMPtrArray& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (std::int64_t i = 0; i < a.GetCount(); ++i)
        if (a.GetAt(i) != b.GetAt(i)) return false;
    return true;
}

// The text must equal a whole line exactly; being part of a line doesn't count.
bool IsOneOfLines(const WCHAR* lines, std::u16string_view text) {
    CMTextArray items;
    SplitText(lines, items, u"\n", true, true);
    for (std::int64_t i = 0; i < items.GetCount(); ++i)
        if (text == items.GetAt(i)) return true;
    return false;
}

int CheckElementAttributesCallback(CPrgCompileContext& context, CPrgElement* element,
                                   CPrgElementCompilingData* data, std::int64_t index, std::int64_t*, void*,
                                   void*) {
    return context.CheckElementAttributes(element, data, index);
}

}  // namespace

// One object serves one record. The steps of Run leave their results in members such as
// m_definition, m_choices, m_text and m_builder for the steps after them, so an object must not be
// used for a second record.
CAttributeCheck::CAttributeCheck(CPrgCompileContext& context, CPrgElement* element,
                                 CPrgElementCompilingData* data, CPrgAttribute* record)
    : m_context(context), m_element(element), m_data(data), m_record(record), m_name(record->GetName()) {}

// Runs the checks in an order that matters: the definition gives the flags for CheckVariable, the
// value type must be known before ReadValue, and the rules read the value that ReadValue prepared.
// The parsed value is attached last, since CheckDuplicate counts a record that has one as accepted
// and CheckElementAttributes skips it. A false answer at any step leaves the record without one,
// and the caller removes it.
bool CAttributeCheck::Run() {
    // A leading @ marks an attribute of the language; a name without it is a property path such as
    // a.b and has no definition, so m_definition stays null on that route.
    const bool language = m_name[0] == u'@';
    if (language && !FindDefinition()) return false;
    if (!CheckVariable()) return false;
    if (!(language ? FindValueType() : FindPropertyPath())) return false;
    if (!CheckDuplicate() || !ReadValue()) return false;
    // The rules are chosen by ids of the global table. A definition from the project's own table
    // is kept away from them, so an equal id there can't set off a rule.
    if (language && m_globalDefinition && !ApplyRule()) return false;
    if (language && !CheckSupportAndBody()) return false;
    if (m_definition) {
        m_builder.attributeId = static_cast<std::int32_t>(m_definition->id);
        m_builder.definitionFlags = m_definition->flags;
    }
    m_builder.valueBasicType = m_basicType;
    m_builder.valueClass = m_valueType.classElement;
    m_record->SetParsedValue(new CAttrCompilingData(m_builder));
    return true;
}

// The global table is searched first, so a project attribute with the same name as a global one is
// not reached. m_globalDefinition remembers which table answered.
bool CAttributeCheck::FindDefinition() {
    const std::uint32_t hash = m_record->GetNameHash();
    m_definition = FindAttrDefByName(AttributeInfoTable, m_name, hash, true);
    m_globalDefinition = m_definition != nullptr;
    if (!m_definition)
        m_definition = FindAttrDefByName(m_context.environment->projectAttributes, m_name, hash, false);
    if (!m_definition) return Refuse(kCompileMsgPlatformAttributeNotFound, m_name);
    if (!AttrDefAppliesToElement(*m_definition, m_element, nullptr))
        return Refuse(kCompileMsgAttrNotApplicable, m_name, m_element->GetName());
    return true;
}

// Parameters and elements that aren't variables pass at once. Other variables need a definition
// flag that admits references or arrays.
bool CAttributeCheck::CheckVariable() const {
    if (m_element->GetKind() != kPrgKindVariable || m_element->GetMemberCategory() == kPrgCatParameter)
        return true;
    // A property setting has no definition and so gets flags 0, which means it is refused on a
    // reference variable and on an array variable.
    const std::uint32_t flags = m_definition ? m_definition->flags : 0;
    if ((m_element->GetModifiers() & PRG_MOD_REFERENCE) && !(flags & PRG_ATTR_ON_REFERENCE_VAR))
        return Refuse(kCompileMsgReferenceVariableProperty, m_element->GetName());
    if (m_data && m_data->dataType.IsArray() && !(flags & PRG_ATTR_ON_ARRAY_MEMBER))
        return Refuse(kCompileMsgArrayVariableAttribute, m_element->GetName(), m_name);
    return true;
}

// The basic type of the value kind, or a constant class the definition names; the choices apply to
// integers unless the definition's two further fields are in use.
bool CAttributeCheck::FindValueType() {
    if (m_definition->valueKind != 0) {
        m_basicType = m_literalType = m_valueType.basicTypeId =
            BasicTypeOfLiteralKind(m_definition->valueKind);
    } else {
        // The class name is resolved from the element's own package. The class found must be a
        // constant class, as a value can't be written as text for another kind of class.
        CPrgElement* cls = m_context.ResolveClassByName(m_element->GetDocPackageElement(),
                                                        m_definition->valueTypeName, m_element);
        if (!cls) return false;
        const CPrgElementCompilingData* classData = cls->GetCompilingData();
        if (!classData || classData->Declaration().constClassType < 0)
            return Refuse(kCompileMsgBadPropertyType, m_definition->valueTypeName);
        m_valueType.classElement = cls;
        // The two types may differ for a constant class: m_basicType is recorded with the value
        // and decides whether choices apply, while m_literalType decides how ReadLiteral parses
        // the text.
        m_basicType = classData->Declaration().constClassType;
        m_literalType = classData->Declaration().constClassLiteralType;
    }
    if (m_basicType == kTypeInt && !IsEmptyText(m_definition->choices) && m_definition->reserved1 == 0 &&
        m_definition->reserved3 == 0)
        m_choices.Assign(m_definition->choices);
    return true;
}

// A property setting: each part of the name a readable property of the class reached so far, the last
// a writable one of a basic type or a constant class.
bool CAttributeCheck::FindPropertyPath() {
    const int kind = m_element->GetKind();
    const bool variable = kind == kPrgKindVariable && m_element->GetMemberCategory() != kPrgCatParameter;
    if (!variable && kind != kPrgKindClass)
        return Refuse(kCompileMsgAttrOfClassNotAllowed, m_element->GetName(), m_name);
    // The search starts at the class itself, or at the plain class of a member variable's type. A
    // variable without such a class leaves current null, and the first part of the name is then
    // reported as not found.
    const CPrgElement* current = kind == kPrgKindClass ? m_element : nullptr;
    if (variable && m_data) current = m_data->dataType.GetPlainClass();
    CMTextArray parts;
    SplitText(m_name, parts, u".", true, false);
    // For a name of a.b.c, last is 2: the loop takes a and b as readable properties, and c is
    // looked up after it as a writable one. For a single part the loop doesn't run.
    const std::int64_t last = parts.GetCount() - 1;
    for (std::int64_t i = 0; i < last; ++i) {
        CPrgElement* property = current ? FindProperty(current, parts.GetAt(i), false) : nullptr;
        if (!property) return Refuse(kCompileMsgReadablePropertyNotFound, parts.GetAt(i));
        m_builder.propertyMembers.Append(property);
        const CDataTypeRef* type = PropertyTypeOf(property);
        // A property whose type can't be entered sets current to null, so the fault is reported at
        // the next part of the name and not at this one.
        current = type && !IsPropertyTypeClassless(property, *type) ? type->classElement : nullptr;
    }
    CPrgElement* property = current ? FindProperty(current, parts.GetAt(last), true) : nullptr;
    if (!property) return Refuse(kCompileMsgWritablePropertyNotFound, parts.GetAt(last));
    // The last member also joins the path, so CheckDuplicate can tell a.b from a.c on the same
    // element.
    m_builder.propertyMembers.Append(property);
    const CDataTypeRef* type = PropertyTypeOf(property);
    // A value is written as one piece of text, so a property with no type or an array type can't
    // be the target, even though a writable member of that name was found.
    if (!type || type->IsNone() || type->IsArray())
        return Refuse(kCompileMsgWritablePropertyNotFound, parts.GetAt(last));
    CPrgElement* cls = type->classElement;
    if (cls) {
        const CPrgElementCompilingData* classData = cls->GetCompilingData();
        if (!classData || classData->Declaration().constClassType < 0)
            return Refuse(kCompileMsgPropertyTypeNotAssignable, parts.GetAt(last), cls->GetName());
        m_valueType.classElement = cls;
        m_basicType = classData->Declaration().constClassType;
        m_literalType = classData->Declaration().constClassLiteralType;
    } else {
        m_basicType = m_literalType = m_valueType.basicTypeId = type->basicTypeId;
    }
    int constantNames = 0;
    property->GetPropertyValueDetail(cls, nullptr, &m_choices, &constantNames, nullptr);
    m_constantNames = constantNames != 0;
    // Choices are kept for constant names and for integers. For other types the list is dropped,
    // as a filled m_choices would make ReadValue demand one of its entries in place of a literal.
    if (!m_constantNames && m_basicType != kTypeInt) m_choices.Free();
    return true;
}

// Searches the class and then its bases, so a member of a derived class hides one of the same name
// further up. A member that fails the read or write test is passed over and the search goes on,
// which lets a getter and a setter share a name.
CPrgElement* CAttributeCheck::FindProperty(const CPrgElement* cls, const WCHAR* name, bool writable) const {
    const std::uint32_t hash = HashWideText(name);
    // The set ends the walk when a class comes up twice, so a base class chain that runs in a
    // circle doesn't loop forever.
    CClassSet seen;
    for (; cls && seen.insert(cls).second;
         cls = cls->GetCompilingData() ? cls->GetCompilingData()->Declaration().baseClass : nullptr) {
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
            CPrgElement* member = members->GetAt(i);
            if (member->HasName(name, hash) && IsPropertyMember(member, writable)) return member;
        }
    }
    return nullptr;
}

// Compares the record with those already accepted, which are known by their parsed value. As
// records are visited from the last to the first, the later of two equal ones is kept and the
// earlier one is refused.
bool CAttributeCheck::CheckDuplicate() const {
    if (m_definition && (m_definition->flags & kDefRepeatable)) return true;
    // Property settings all get id 0 here, so it is the member path that tells them apart.
    const std::int32_t id = m_definition ? static_cast<std::int32_t>(m_definition->id) : 0;
    for (std::int64_t i = 0; i < m_element->GetAttributeCount(); ++i) {
        const auto* other =
            static_cast<const CAttrCompilingData*>(m_element->GetAttributeAt(i)->GetParsedValue());
        if (other && other->attributeId == id &&
            HasSamePropertyPath(other->propertyMembers, m_builder.propertyMembers))
            return Refuse(kCompileMsgAttrSetRepeatedly, m_element->GetName(), m_name);
    }
    return true;
}

// Choices, constant names, constant references and literals.
bool CAttributeCheck::ReadValue() {
    m_text.Assign(m_record->GetValue());
    if (m_constantNames) {
        if (!IsOneOfLines(m_choices.GetText(), m_text.GetText()))
            return Refuse(kCompileMsgAttrClassConstantNotFound, m_name, m_valueType.classElement->GetName(),
                          m_text.GetText());
        // The bare constant name is replaced by the qualified class name, a point and the name, so
        // that ReadConstant looks it up in the property's own class.
        CWString qualified;
        m_valueType.classElement->GetQualifiedClassName(qualified);
        qualified.AddChar(u'.');
        qualified.Append(m_text.GetText());
        m_text.Assign(qualified.GetText());
        m_constantReference = true;
    } else if (!m_choices.IsEmpty()) {
        if (!ReadChoice()) return false;
    } else {
        m_constantReference = IsPlainIdentifierName(m_text.GetText());
    }
    // The refusal comes before any lookup, so it doesn't matter whether the named constant exists.
    if (m_constantReference && m_definition && (m_definition->flags & kDefImmediateOnly))
        return Refuse(kCompileMsgAttrValueImmediateOnly, m_element->GetName(), m_name);
    // With a mode other than -1 or 1 the parameter can't have a default value. Mode 0, for
    // example, is refused here, and the message shows that mode's choice name.
    const bool defaultValue = m_definition && m_definition->id == kAttrIdDefaultValue;
    if (defaultValue && m_data && m_data->Declaration().requiredTypeMode != -1 &&
        m_data->Declaration().requiredTypeMode != kRequiredImmediate) {
        CWString mode;
        return Refuse(kCompileMsgDefaultValueForMode,
                      GetAttrChoiceName(kAttrIdRequiredType, m_data->Declaration().requiredTypeMode, mode));
    }
    // A constant is looked up only for an element that has an owner class. Without one, even a
    // text that looks like a name goes on to be read as a default value or a literal.
    if (m_constantReference && m_element->GetOwnerClass()) return ReadConstant();
    return defaultValue ? ReadDefaultValue() : ReadLiteral();
}

// The choice text is exchanged for its index in m_text and in the record, so later readers find a
// number: an index of 2 leaves the text 2, which ReadLiteral then parses like any other integer.
bool CAttributeCheck::ReadChoice() {
    const int index = IndexOfChoice(m_choices.GetText(), m_text.GetText());
    if (index < 0)
        return Refuse(kCompileMsgAttrChoiceNotFound, m_element->GetName(), m_name, m_text.GetText());
    m_text.AssignInt(index);
    m_record->SetValue(m_text.GetText());
    return true;
}

// Accepts a reference only if it leads to a constant element whose value suits the target. A
// default value is tested as an argument for the parameter, other values by conversion to
// m_valueType.
bool CAttributeCheck::ReadConstant() {
    CPrgElement* constant = m_context.FindConstantForValue(m_element, m_text.GetText());
    if (!constant || constant->GetKind() != kPrgKindConstant) {
        // Without a value class the constant as such is missing. With one, the message tells a
        // member that isn't a constant from a member that wasn't found.
        const int id = !m_valueType.classElement ? kCompileMsgAttrValueConstantNotFound
                       : constant                ? kCompileMsgAttrValueNotConstant
                                                 : kCompileMsgAttrValueMemberNotFound;
        return Refuse(id, m_element->GetName(), m_name, m_text.GetText());
    }
    if (m_definition && m_definition->id == kAttrIdDefaultValue) {
        const int matching = m_data->Declaration().matchingTypeIndex;
        // These matching types take their type from the parameter before, so there is no fixed
        // type to test a constant against. ReadDefaultValue refuses literals for the same reason.
        if (matching >= kMatchTypeEqualsPrevious && matching <= kMatchTypeEqualsPreviousTemplate) {
            CWString a, b, c;
            return Refuse(kCompileMsgMatchTypeDefaultValue, m_element->GetName(),
                          GetAttrChoiceName(kAttrIdMatchType, kMatchTypeEqualsPrevious, a),
                          GetAttrChoiceName(kAttrIdMatchType, kMatchTypeEqualsPrevious + 1, b),
                          GetAttrChoiceName(kAttrIdMatchType, kMatchTypeEqualsPreviousTemplate, c));
        }
        if (m_data->flags2 & PECD2_HAS_MATCHING_METHOD)
            return Refuse(kCompileMsgMatchMethodDefaultValue, m_element->GetName());
        if (!m_context.CheckArgumentForParameter(m_element, &constant, false, m_element, nullptr))
            return false;
    } else if (!m_context.CheckValueConversion(m_valueType, &constant, m_element)) {
        return false;
    }
    // Set only after the tests passed. From here on PlainValue, IsTrue and IntValue read the
    // constant's value text in place of m_text.
    m_builder.referencedConstant = constant;
    return true;
}

bool CAttributeCheck::ReadLiteral() {
    const int type = m_literalType;
    // A boolean attribute written without a value means true, as the program model reads it.
    if (type == kTypeBool && m_text.IsEmpty()) return true;
    // Overflow is kept apart from failure: a text that doesn't parse refuses the record, while one
    // that parses with a loss is reported and still accepted.
    std::int64_t overflow = 0;
    const bool unsignedBytes = m_context.GetTargetLanguage() == kTargetLanguageGo;
    CWString typeName;
    CDataTypeRef{type}.GetName(typeName);
    if (!ParseTypedLiteral(type, m_text.GetText(), m_text.GetLength(), 0, &overflow, nullptr, nullptr,
                           unsignedBytes ? 1 : 0))
        return Refuse(kCompileMsgAttrValueTypeMismatch, m_element->GetName(), m_name, typeName.GetText());
    if (overflow)
        ReportCompileMessage(m_context, m_element, kCompileMsgAttrValueLoss, m_element->GetName(), m_name,
                             m_text.GetText(), typeName.GetText());
    return true;
}

// The default value of a parameter, by the parameter's own type or its matching type.
bool CAttributeCheck::ReadDefaultValue() {
    if (m_data->flags2 & PECD2_HAS_MATCHING_METHOD)
        return Refuse(kCompileMsgMatchMethodDefaultValue, m_element->GetName());
    const int matching = m_data->Declaration().matchingTypeIndex;
    const CDataTypeRef& type = m_data->dataType;
    CWString typeName;
    type.GetName(typeName);
    // Without a matching type, a class or array parameter takes no literal but the null object
    // text, except that a native integer alias takes an integer in its range.
    if (matching == -1 && (type.classElement || type.IsArray())) {
        const CPrgElementCompilingData* classData =
            type.GetPlainClass() ? type.GetPlainClass()->GetCompilingData() : nullptr;
        if (classData && classData->Declaration().aliasCategory == kAliasCategoryNativeInteger)
            return ReadAliasDefaultValue(type.GetPlainClass());
        if (m_text.GetText() == kNullObjectText) return true;
        return Refuse(kCompileMsgAttrValueTypeMismatch, m_element->GetName(), m_name, typeName.GetText());
    }
    CWString a, b, c;
    if (matching >= kMatchTypeEqualsPrevious && matching <= kMatchTypeEqualsPreviousTemplate)
        return Refuse(kCompileMsgMatchTypeDefaultValue, m_element->GetName(),
                      GetAttrChoiceName(kAttrIdMatchType, kMatchTypeEqualsPrevious, a),
                      GetAttrChoiceName(kAttrIdMatchType, kMatchTypeEqualsPrevious + 1, b),
                      GetAttrChoiceName(kAttrIdMatchType, kMatchTypeEqualsPreviousTemplate, c));
    // With a matching type set, the messages below name that choice and not the declared type,
    // since the choice is what the value was tested against.
    if (matching != -1) GetAttrChoiceName(kAttrIdMatchType, matching, typeName);
    bool lossy = false;
    int kind = 0;
    const bool unsignedBytes = m_context.GetTargetLanguage() == kTargetLanguageGo;
    if (!IsLiteralValidForParameter(type.basicTypeId, matching, m_text.GetText(), &lossy, &kind,
                                    unsignedBytes)) {
        // The null object text is no text literal, so it fails the test above. It is let through
        // here for a text parameter when the target has a null text.
        if (type.basicTypeId == kTypeText && m_text.GetText() == kNullObjectText &&
            m_context.HasTargetTrait(TARGET_NULL_TEXT))
            return true;
        return Refuse(kCompileMsgAttrValueTypeMismatch, m_element->GetName(), m_name, typeName.GetText());
    }
    if (lossy)
        ReportCompileMessage(m_context, m_element, kCompileMsgAttrValueLoss, m_element->GetName(), m_name,
                             m_text.GetText(), typeName.GetText());
    return true;
}

// A parameter of a native integer alias takes an integer within the alias's range.
bool CAttributeCheck::ReadAliasDefaultValue(const CPrgElement* aliasClass) {
    const CPrgElementCompilingData* classData = aliasClass->GetCompilingData();
    std::int64_t value = 0;
    const bool integer = ParseInt64LiteralText(m_text.GetText(), m_text.GetLength(), value);
    if (integer && value >= classData->Declaration().valueRangeMin &&
        value <= classData->Declaration().valueRangeMax)
        return true;
    if (integer)
        ReportCompileMessage(m_context, m_element, kCompileMsgDefaultValueLossRange, m_element->GetName(),
                             m_text.GetText(), aliasClass->GetName(), classData->Declaration().valueRangeMin,
                             classData->Declaration().valueRangeMax);
    return Refuse(kCompileMsgAttrValueTypeMismatch, m_element->GetName(), m_name, aliasClass->GetName());
}

// The project type's support of global attributes, and the definition's demands on the element.
bool CAttributeCheck::CheckSupportAndBody() {
    // Only ids with the top bit set are put to the helper, which decides whether the kind of
    // project supports them. An id without that bit skips the question.
    if ((m_definition->id & 0x80000000) &&
        !m_context.GetHelper()->IsGlobalAttributeSupported(static_cast<int>(m_definition->id)))
        return Refuse(kCompileMsgGlobalAttributeUnsupported, m_name);
    if (!m_data) return true;
    // The method's statements are not kept: anything beyond empty or comment statements is
    // reported, and then the whole body is removed, comments included. Flow checking is turned off
    // as nothing is left to check.
    if ((m_definition->flags & kDefEmptyBody) && IsMethod()) {
        m_data->flags |= PECD_NO_FLOW_CHECK;
        CPrgElementGroup* body = m_element->GetChildGroupIfAny(1);
        bool empty = true;
        for (std::int64_t i = 0, n = body ? body->GetCount() : 0; i < n && empty; ++i)
            empty = IsEmptyOrCommentStatement(body->GetAt(i));
        if (!empty)
            ReportCompileMessage(m_context, m_element, kCompileMsgMethodBodyNotEmpty, m_element->GetName(),
                                 m_name);
        if (body) body->RemoveElements(0, body->GetCount());
        m_element->ReleaseEmptyChildGroup(1);
    }
    // The attribute must be boolean and true, so a false one leaves the output of the class or
    // method as it was.
    if ((m_definition->flags & kDefForceOutput) && m_basicType == kTypeBool && IsTrue() &&
        (IsClass() || IsMethod()))
        MarkForceOutput();
    return true;
}

// Checks the records of one element in two sweeps and removes those that Run rejects. The first
// sweep leaves out the names of IsCheckedLast, and the second takes them once the rules of the
// others have set their fields and flags.
int CPrgCompileContext::CheckElementAttributes(CPrgElement* element, CPrgElementCompilingData* data,
                                               std::int64_t) {
    if (!data) return kWalkContinue;  // every declaration that stayed has compiling data
    for (int sweep = 1; sweep <= 2; ++sweep) {
        // Going from the end to the start keeps the index right when a record is removed, as only
        // records already visited move down.
        for (std::int64_t i = element->GetAttributeCount() - 1; i >= 0; --i) {
            CPrgAttribute* record = element->GetAttributeAt(i);
            // In the second sweep a parsed value marks a record accepted in the first. Running it
            // again would apply its rule twice, and CheckDuplicate would find the record itself.
            if (record->GetParsedValue() || (sweep == 1 && IsCheckedLast(record))) continue;
            if (!CAttributeCheck(*this, element, data, record).Run()) element->RemoveAttributes(i, 1);
        }
    }
    return kWalkContinue;
}

void CPrgCompileContext::CheckAllElementAttributes() {
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, &CheckElementAttributesCallback, nullptr,
                          nullptr);
}

// Null means that the text is empty or is no convention name, and callers use it as a plain yes or
// no test.
const WCHAR* CPrgCompileContext::LookupConventionName(const WCHAR* text) const {
    if (IsEmptyText(text)) return nullptr;
    return LookupNameInTables(text, HashWideText(text), environment->conventionNames);
}

// Stops at the first part that is a reserved word, so one name gives at most one message, and a
// false answer means it was already reported.
bool CPrgCompileContext::CheckForbiddenNameParts(CPrgElement* element, const WCHAR* dottedName) {
    CMTextArray parts;
    SplitText(dottedName, parts, u".", true, true);
    for (std::int64_t i = 0; i < parts.GetCount(); ++i) {
        if (!outNames.IsReservedWord(parts.GetAt(i))) continue;
        ReportCompileMessage(*this, element, kCompileMsgForbiddenName, parts.GetAt(i));
        return false;
    }
    return true;
}
