// What the language's attributes mean to the element that carries them, once their value was accepted:
// output names, flags, class purposes, dependencies, native names, interface variables and the
// attributes of parameters of embedded methods. A false answer removes the record.
#include <limits>
#include <string_view>

#include "base/attr_table.h"
#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "base/text_array.h"
#include "base/text_property_table.h"
#include "compiler/attribute_check.h"
#include "compiler/element_helpers.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/name_text.h"
#include "model/prg_attribute.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/text_scan.h"

namespace {

// Attribute ids of the global table that have a rule here.
enum : std::uint32_t {
    // The switch and the flag table in ApplyRule select by these values, so they must agree with
    // the ids in the global attribute table.
    kOutputName = 0x80000001,
    kToComponent = 0x80000004,
    kExtensionTable = 0x80000005,
    kInterface = 0x80000009,
    kUninitialisedAccess = 0x8000000A,
    kExternalPackages = 0x8000000F,
    kPackageNamesMayDiffer = 0x80000010,
    kClassPurpose = 0x80000011,
    kGlobalClass = 0x80000013,
    kNoCreation = 0x80000018,
    kNoStatic = 0x80000019,
    kNotInheritable = 0x8000001A,
    kDesignContent = 0x8000001C,
    kForceOutput = 0x8000001E,
    kDependencies = 0x8000001F,
    kDeprecated = 0x80000020,
    kAlias = 0x80000021,
    kVirtual = 0x80000024,
    kEmbedded = 0x80000025,
    kNoFlowCheck = 0x80000026,
    kConversion = 0x80000027,
    kConstantParameter = 0x80000029,
    kMatchType = 0x8000002A,
    kMatchMethod = 0x8000002B,
    kRequiredType = 0x8000002C,
    kExtensible = 0x8000002D,
    kReturnType = 0x8000002E,
    kExternalBase = 0xC0000001,
    kAutoHook = 0xC0000002,
};

// Attributes whose true value sets flags and nothing more (the attribute tables admit them only where
// the flags mean something).
struct FlagRule {
    // A row adds bits to the two flag words of the compiling data; a 0 leaves that word alone.
    std::uint32_t id;
    std::uint32_t flags;
    std::uint32_t flags2;
};
// ApplyRule searches this table before its switch and returns on a match, so an id listed here
// must not also depend on a case there.
constexpr FlagRule kFlagRules[] = {
    {kUninitialisedAccess, 0, PECD2_UNINITIALISED_ALLOWED},
    {kPackageNamesMayDiffer, 0, PECD2_PACKAGE_NAMES_MAY_DIFFER},
    {kGlobalClass, PECD_GLOBAL_CLASS, 0},
    {kNoCreation, PECD_NO_CREATION, 0},
    {kNoStatic, PECD_NO_STATIC_MEMBERS, 0},
    {kNotInheritable, PECD_NOT_INHERITABLE, 0},
    {kNoFlowCheck, PECD_NO_FLOW_CHECK, 0},
};

constexpr std::u16string_view kStartupPackageMark = u"@sn<startup_package>";
// Stands for a given value of -1. That number can't be stored as it is, because a
// returnTypePosition of -1 means that the parameter doesn't set the return type.
constexpr std::int32_t kReturnTypeKeepDims = std::numeric_limits<std::int32_t>::max();
// The required type mode that ApplyRequiredType also allows on parameters of methods that aren't
// embedded.
constexpr int kRequiredWritable = 0;

// Takes a null element and answers null, so callers can pass the result of a lookup and make one
// test for both.
const CPrgElementCompilingData* DataOf(const CPrgElement* element) {
    return element ? element->GetCompilingData() : nullptr;
}

// Answers -1 when there is no class or no compiling data, so a comparison with a category simply
// fails.
int AliasCategoryOf(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = DataOf(cls);
    return data ? data->Declaration().aliasCategory : -1;
}

// Commas and line breaks both separate items, and may be mixed in one value.
void SplitList(const WCHAR* text, CMTextArray& items) { SplitText(text, items, u",\n", true, true); }

// The three names of the matching types that refer to the parameter before.
struct PreviousMatchNames {
    CWString names[3];
    PreviousMatchNames() {
        // The loop counts up from the first of the three matching types, so their numbers must
        // stay consecutive.
        for (int i = 0; i < 3; ++i)
            GetAttrChoiceName(kAttrIdMatchType, kMatchTypeEqualsPrevious + i, names[i]);
    }
};

}  // namespace

// Gives the value without its quotes, from the referenced constant if there is one. The result may
// point into m_plain, so be done with it before calling this again.
const WCHAR* CAttributeCheck::PlainValue() {
    const WCHAR* text =
        m_builder.referencedConstant ? m_builder.referencedConstant->GetValueText() : m_text.GetText();
    return UnquoteTextLiteral(text, WideLength(text), m_plain);
}

// An empty text without a constant counts as true, in step with ReadLiteral, which accepts a
// boolean attribute written without a value. A text that can't be parsed as a boolean counts as
// false.
bool CAttributeCheck::IsTrue() const {
    if (m_text.IsEmpty() && !m_builder.referencedConstant) return true;
    const WCHAR* text =
        m_builder.referencedConstant ? m_builder.referencedConstant->GetValueText() : m_text.GetText();
    int value = 0;
    return ParseBoolText(text, WideLength(text), &value) && value == 1;
}

// For an attribute with choices the text is the index that ReadChoice put there, so callers
// compare the result with choice numbers.
std::int32_t CAttributeCheck::IntValue() const {
    const WCHAR* text =
        m_builder.referencedConstant ? m_builder.referencedConstant->GetValueText() : m_text.GetText();
    std::int32_t value = 0;
    ParseInt32LiteralText(text, WideLength(text), value);
    return value;
}

bool CAttributeCheck::IsClass() const { return m_element->GetKind() == kPrgKindClass; }
bool CAttributeCheck::IsMethod() const { return m_element->GetKind() == kPrgKindMethod; }

// Bits are only added, so the rules of several records on one element can build on each other in
// any order.
void CAttributeCheck::SetFlags(std::uint32_t flags, std::uint32_t flags2) {
    m_data->flags |= flags;
    m_data->flags2 |= flags2;
}

// A method marks its owner class too, since it can't be output without the class that holds it.
void CAttributeCheck::MarkForceOutput() {
    m_data->flags |= PECD_FORCE_OUTPUT;
    CPrgElement* cls = IsMethod() ? m_element->GetOwnerClass() : nullptr;
    if (cls && cls->GetCompilingData()) cls->GetCompilingData()->flags |= PECD_FORCE_OUTPUT;
}

// Applies what a global attribute means, after ReadValue has prepared the value. Flag attributes
// are settled by the table and the rest by the switch; an id found in neither is accepted
// unchanged.
bool CAttributeCheck::ApplyRule() {
    if (!m_data) return true;
    const bool onTrue = IsTrue();
    for (const FlagRule& rule : kFlagRules) {
        if (rule.id != m_definition->id) continue;
        // A flag attribute with a false value sets nothing, but its record is accepted and stays.
        if (onTrue) SetFlags(rule.flags, rule.flags2);
        return true;
    }
    switch (m_definition->id) {
        case kOutputName:
            return ApplyOutputName();
        case kToComponent:
            return ApplyToComponent();
        case kExtensionTable:
            if (!m_data->MakeExtension().extProperties.LoadFromText(PlainValue()))
                return Refuse(kCompileMsgBadExtensionTable);
            return true;
        case kInterface:
            // A false value asks for nothing, so the element isn't even checked for being a fit
            // variable.
            return !onTrue || ApplyInterface();
        case kExternalPackages:
            return ApplyExternalPackages();
        case kClassPurpose:
            m_data->MakeDeclaration().classPurpose = IntValue();
            // Any purpose but 0 also forbids creating objects of the class, just as the attribute
            // for no creation does.
            if (m_data->Declaration().classPurpose != 0) SetFlags(PECD_NO_CREATION, 0);
            return true;
        case kDesignContent:
            ApplyDesignContent();
            return true;
        case kForceOutput:
            if (onTrue) MarkForceOutput();
            return true;
        case kDependencies:
            return ApplyDependencies();
        case kDeprecated:
            // Value 0 makes a use of the element a warning, any other value an error.
            SetFlags(0, IntValue() == 0 ? PECD2_DEPRECATED_WARNING : PECD2_DEPRECATED_ERROR);
            return true;
        case kAlias:
            return ApplyAlias();
        case kVirtual:
            return ApplyVirtual();
        case kEmbedded:
            return ApplyEmbedded();
        case kConversion:
            return !onTrue || ApplyConversion();
        case kExternalBase:
            return ApplyExternalBase();
        case kAutoHook:
            return ApplyAutoHook();
        // These six share one entry, because ApplyParameterRule first tests that the element is a
        // parameter and whether its method is embedded.
        case kConstantParameter:
        case kMatchType:
        case kMatchMethod:
        case kRequiredType:
        case kExtensible:
        case kReturnType:
            return ApplyParameterRule();
        default:
            return true;
    }
}

// "@输出名": a convention name replaced by its text, then an English dotted name clear of the reserved
// prefix and the forbidden names; a package's name follows the target's rule on points.
bool CAttributeCheck::ApplyOutputName() {
    const std::u16string name(PlainValue());
    if (m_element->GetKind() == kPrgKindPackage && name.starts_with(kStartupPackageMark))
        return ApplyStartupPackageName(std::u16string_view(name).substr(kStartupPackageMark.size()));
    if (name.starts_with(u'@')) {
        const WCHAR* replacement = m_context.LookupConventionName(name.c_str() + 1);
        if (!replacement) return Refuse(kCompileMsgConventionNameNotFound, name.c_str() + 1);
        // The record gets the replacement as a quoted literal, the form a written value has, so
        // later readers can unquote it as usual. The check below takes the unquoted replacement.
        CWString quoted;
        QuoteTextLiteral(replacement, quoted);
        m_text.Assign(quoted.GetText());
        m_record->SetValue(quoted.GetText());
        return CheckOutputName(replacement);
    }
    // A plain name that is itself a convention name is refused, so a forgotten @ shows up and
    // doesn't become an odd output name.
    if (m_context.LookupConventionName(name.c_str()))
        return Refuse(kCompileMsgOutputNameIsConvention, name.c_str());
    return CheckOutputName(name.c_str());
}

// Checks what follows the startup mark. Nothing at all is fine; otherwise it must be a point and a
// dotted name, so .a.b is checked as a.b, while a.b without the first point is refused.
bool CAttributeCheck::ApplyStartupPackageName(std::u16string_view rest) {
    if (rest.empty()) return true;
    const std::u16string dotted(rest.substr(1));
    if (rest[0] != u'.' || !IsDottedIdentifier(dotted.c_str(), dotted.c_str() + dotted.size()))
        return Refuse(kCompileMsgBadOutputName, std::u16string(rest).c_str());
    // Whatever is added after the mark begins with a point, so a target without points in package
    // names refuses every addition, even one of a single part.
    if (m_context.HasTargetTrait(TARGET_PACKAGE_NAME_NO_DOTS))
        return Refuse(kCompileMsgPackageOutputNameHasDot, dotted.c_str());
    if (IsReservedPrefixName(dotted.c_str())) return Refuse(kCompileMsgReservedNamePrefix, dotted.c_str());
    return m_context.CheckForbiddenNameParts(m_element, dotted.c_str());
}

// The tests go from form to meaning: identifier shape, reserved prefix, the target's rule on
// points for packages, and last each part against the reserved words. The first that fails gives
// the message.
bool CAttributeCheck::CheckOutputName(const WCHAR* name) {
    if (!IsDottedIdentifier(name, name + WideLength(name))) return Refuse(kCompileMsgBadOutputName, name);
    if (IsReservedPrefixName(name)) return Refuse(kCompileMsgReservedNamePrefix, name);
    if (m_element->GetKind() == kPrgKindPackage) {
        // The target trait turns the rule round: with it a package name must have no point,
        // without it the name needs one, and the message is chosen to match.
        const bool noPoints = m_context.HasTargetTrait(TARGET_PACKAGE_NAME_NO_DOTS);
        if (!IsValidDottedName(name, noPoints))
            return Refuse(
                noPoints ? kCompileMsgPackageOutputNameHasDot : kCompileMsgPackageOutputNameNeedsDot, name);
    }
    return m_context.CheckForbiddenNameParts(m_element, name);
}

// "@输出到部件": true makes the member (and its class) public; false keeps it out of the component.
bool CAttributeCheck::ApplyToComponent() {
    if (!IsTrue()) {
        SetFlags(0, PECD2_NOT_TO_COMPONENT);
        return true;
    }
    // Raising the access is reported but not refused. The member is raised first and then its
    // class, since a public member of a class that isn't public couldn't be reached from outside.
    if (!m_element->IsPublic()) {
        ReportCompileMessage(m_context, m_element, kCompileMsgMemberMadePublicForExport,
                             m_element->GetName());
        m_element->SetModifiers(m_element->GetModifiers() | PRG_MOD_PUBLIC);
    }
    CPrgElement* cls = IsClass() ? nullptr : m_element->GetOwnerClass();
    if (cls && !cls->IsPublic()) {
        ReportCompileMessage(m_context, m_element, kCompileMsgClassMadePublicForExport, cls->GetName(),
                             m_element->GetName());
        cls->SetModifiers(cls->GetModifiers() | PRG_MOD_PUBLIC);
    }
    // Clears the mark that a false value sets, so true has the last word over a mark set before.
    m_data->flags2 &= ~PECD2_NOT_TO_COMPONENT;
    return true;
}

// "@接口" true: a member variable standing for an interface of its class. The record stays whatever
// was found wrong.
bool CAttributeCheck::ApplyInterface() {
    if (m_element->GetMemberCategory() != kPrgCatMemberVariable) return false;
    bool property = false;
    if (m_element->GetBoolAttribute(u"@属性变量", &property) && property) {
        Refuse(kCompileMsgInterfaceVariableProperty, m_element->GetName());
        return true;
    }
    if (m_element->IsStatic()) {
        Refuse(kCompileMsgInterfaceVariableStatic, m_element->GetName());
        return true;
    }
    const CPrgElement* type = m_data->dataType.GetPlainClass();
    const int alias = AliasCategoryOf(type);
    // A class of one of these three categories has compiling data, because AliasCategoryOf answers
    // -1 without it. The line that reads classPurpose depends on this.
    if (!type || (alias != kAliasCategoryProgramNative && alias != kAliasCategoryNativeClass &&
                  alias != kAliasCategoryNativeReference)) {
        Refuse(kCompileMsgInterfaceVariableType, m_element->GetName());
        return true;
    }
    if (DataOf(type)->Declaration().classPurpose == 3) {
        Refuse(kCompileMsgStaticAccessClassInterface, type->GetName(), m_element->GetName());
        return true;
    }
    const CPrgElement* cls = m_element->GetOwnerClass();
    if (cls && DataOf(cls) && DataOf(cls)->Declaration().constClassType >= 0) {
        Refuse(kCompileMsgInterfaceVariableInConstantClass, m_element->GetName(), cls->GetName());
        return true;
    }
    // The flag is kept in flags2 although its name has the prefix of the first word, and
    // FindOtherInterface reads it there. Both places must use the same word.
    if (!FindOtherInterface(cls, type)) SetFlags(0, PECD_INTERFACE_DECLARATION);
    return true;
}

// Looks among the members of the class for another variable of the same type that already has the
// interface flag. Of two such variables the one checked first keeps the flag; the second is
// refused, and a message at the first points to its partner.
bool CAttributeCheck::FindOtherInterface(const CPrgElement* cls, const CPrgElement* type) {
    const CPrgElementGroup* members = cls ? cls->GetChildGroupIfAny(1) : nullptr;
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
        CPrgElement* other = members->GetAt(i);
        const CPrgElementCompilingData* data = DataOf(other);
        if (other == m_element || !data || !(data->flags2 & PECD_INTERFACE_DECLARATION) ||
            data->dataType.GetPlainClass() != type)
            continue;
        Refuse(kCompileMsgDuplicateInterfaceType, type->GetName());
        ReportCompileMessage(m_context, other, kCompileMsgOtherInterfaceType, type->GetName());
        return true;
    }
    return false;
}

// "@外部包": packages of the compile, other than this one. The record stays whatever was found wrong.
bool CAttributeCheck::ApplyExternalPackages() {
    CMTextArray items;
    SplitList(PlainValue(), items);
    for (std::int64_t i = 0; i < items.GetCount(); ++i) {
        const WCHAR* item = items.GetAt(i);
        if (!IsDottedNameWithPoint(item)) {
            ReportCompileMessage(m_context, m_element, kCompileMsgBadPackageFullName, item);
        } else if (m_element->HasName(item)) {
            ReportCompileMessage(m_context, m_element, kCompileMsgSelfExternalPackage, item);
        } else {
            bool found = false;
            // A package is known by the first top element of a document, so a document that is
            // empty or starts with another kind of element is passed over.
            for (std::int64_t d = 0; d < m_context.documents->GetCount() && !found; ++d) {
                const CPrgDocData* document = m_context.documents->GetAt(d).data;
                const CPrgElementGroup& top = document->GetTopGroup();
                found = top.GetCount() > 0 && top.GetAt(0)->GetKind() == kPrgKindPackage &&
                        top.GetAt(0)->HasName(item);
            }
            if (!found) ReportCompileMessage(m_context, m_element, kCompileMsgExternalPackageNotFound, item);
        }
    }
    return true;
}

// "@强制依赖": classes that count as used with this one.
bool CAttributeCheck::ApplyDependencies() {
    CMTextArray items;
    SplitList(PlainValue(), items);
    CMPtrArray classes;
    // All names are resolved before the first one is added, so a bad name in the middle of the
    // list leaves the dependencies as they were.
    for (std::int64_t i = 0; i < items.GetCount(); ++i) {
        CPrgElement* cls =
            m_context.ResolveClassByName(m_element->GetDocPackageElement(), items.GetAt(i), m_element);
        if (!cls) return false;
        if (cls == m_element) return Refuse(kCompileMsgSelfDependency);
        classes.Append(cls);
    }
    for (std::int64_t i = 0; i < classes.GetCount(); ++i)
        if (m_data->Extension().dependencies.IndexOfPtr(classes.GetAt(i)) < 0)
            m_data->MakeExtension().dependencies.Append(classes.GetAt(i));
    return true;
}

// "@别名": the native class the class stands for.
bool CAttributeCheck::ApplyAlias() {
    const WCHAR* name = PlainValue();
    // An empty name is accepted and leaves altOutName alone.
    if (IsEmptyText(name)) return true;
    if (IsReservedPrefixName(name)) return Refuse(kCompileMsgReservedNamePrefix, name);
    if (m_context.LookupConventionName(name)) return Refuse(kCompileMsgAliasIsConvention, name);
    m_data->MakeExtension().altOutName.Assign(name);
    return true;
}

// Static methods and methods of a special type can't be virtual. Choice 0 gives a virtual method
// that may be overridden; any other choice sets the virtual flag without the overridable one.
bool CAttributeCheck::ApplyVirtual() {
    if (m_element->IsStatic() || m_element->GetMethodType() != kPrgMethodTypeNone)
        return Refuse(kCompileMsgVirtualMethodKind);
    SetFlags(IntValue() == 0 ? PECD_VIRTUAL | PECD_OVERRIDABLE : PECD_VIRTUAL, 0);
    return true;
}

// A property setter can't be embedded, so its flag must be known before this rule runs.
bool CAttributeCheck::ApplyEmbedded() {
    if (m_data->flags & PECD_PROPERTY_SETTER)
        return Refuse(kCompileMsgEmbeddedPropertySetter, m_element->GetName());
    SetFlags(PECD_EMBEDDED_METHOD, 0);
    return true;
}

// The class may have one base only. A constant class or a program native one can't take an
// external base, and neither can a class with a base of its own, though the default base class
// doesn't count as one.
bool CAttributeCheck::ApplyExternalBase() {
    const WCHAR* name = PlainValue();
    if (IsEmptyText(name)) return true;
    const int alias = m_data->Declaration().aliasCategory;
    if (m_data->Declaration().constClassType >= 0 || alias == kAliasCategoryConstantClass ||
        alias == kAliasCategoryProgramNative)
        return Refuse(kCompileMsgConstantClassExternalBase, m_element->GetName());
    const CPrgElement* base = m_data->Declaration().baseClass;
    // The default base is not held against the class, as it can be there without standing for a
    // real choice of base.
    if (base && base != m_context.defaultBaseClass)
        return Refuse(kCompileMsgExternalAndQuarrBase, name, base->GetName());
    return true;
}

// Classes pass at once. A member variable must not be static and needs a plain class type that
// isn't a constant class; for any other element the record is removed without a message from here.
bool CAttributeCheck::ApplyAutoHook() {
    if (IsClass()) return true;
    if (m_element->GetMemberCategory() != kPrgCatMemberVariable) return false;
    if (m_element->IsStatic()) return Refuse(kCompileMsgAutoHookStaticVariable, m_element->GetName());
    const CPrgElement* type = m_data->dataType.GetPlainClass();
    if (!type || (DataOf(type) && DataOf(type)->Declaration().constClassType >= 0))
        return Refuse(kCompileMsgAutoHookBadType, m_element->GetName());
    return true;
}

// The attributes of parameters: most only for parameters of embedded methods.
bool CAttributeCheck::ApplyParameterRule() {
    if (m_element->GetMemberCategory() != kPrgCatParameter) return false;
    const CPrgElement* method = m_element->GetParent();
    if (!method || method->GetKind() != kPrgKindMethod)
        return Refuse(kCompileMsgPreprocessorInternalError, 4);
    // This reads the method's compiling data, so whether the method is embedded must be settled
    // before the attributes of its parameters are checked.
    const bool embedded = DataOf(method) && DataOf(method)->IsEmbeddedMethod();
    const std::uint32_t id = m_definition->id;
    // The constant parameter attribute works the other way round from the rest: it is refused on
    // embedded methods and allowed on ordinary ones.
    if (id == kConstantParameter) {
        if (embedded) return Refuse(kCompileMsgNonEmbeddedParameterAttrOnly, m_name);
        if (IsTrue()) SetFlags(0, PECD2_CONSTANT_PARAMETER);
        return true;
    }
    // Handled before the general test for embedded methods, since one of its modes is open to
    // ordinary methods as well.
    if (id == kRequiredType) return ApplyRequiredType(method, embedded);
    if (!embedded) return Refuse(kCompileMsgEmbeddedParameterAttrOnly, m_name);
    switch (id) {
        case kMatchType:
            return ApplyMatchingType(method);
        case kReturnType:
            return ApplyReturnTypeParameter(method);
        case kMatchMethod:
            return ApplyMatchingMethod();
        // By now only the extensible attribute is left of the ids that ApplyRule sends here. A new
        // id added there needs its own case, or it would be treated as extensible.
        default:
            return ApplyExtensible(method);
    }
}

bool CAttributeCheck::ApplyMatchingType(const CPrgElement* method) {
    const int index = IntValue();
    // From this index on the type comes from the parameter before, so the first parameter can't
    // use it, and neither can a parameter of a property accessor.
    if (index >= kMatchTypeEqualsPrevious) {
        const PreviousMatchNames names;
        if (m_element->GetIndexInGroup() == 0)
            return Refuse(kCompileMsgMatchTypeWithoutPrevious, m_element->GetName(), names.names[0].GetText(),
                          names.names[1].GetText(), names.names[2].GetText());
        if (method->IsPropertyAccessor())
            return Refuse(kCompileMsgMatchTypeInAccessor, names.names[0].GetText(), names.names[1].GetText(),
                          names.names[2].GetText());
    }
    m_data->MakeDeclaration().matchingTypeIndex = index;
    // The matching type takes the place of the declared type, which is cleared. ReadDefaultValue
    // then goes by matchingTypeIndex, which is why the default value is checked in the second
    // sweep.
    m_data->dataType = CDataTypeRef{};
    return true;
}

// An embedded method takes any mode. An ordinary one takes only mode 0, and only if it has no
// special method type.
bool CAttributeCheck::ApplyRequiredType(const CPrgElement* method, bool embedded) {
    const int mode = IntValue();
    if (!embedded && mode != kRequiredWritable) return Refuse(kCompileMsgEmbeddedParameterAttrOnly, m_name);
    if (!embedded && method->GetMethodType() != kPrgMethodTypeNone)
        return Refuse(kCompileMsgWritableVariableAttr, m_name);
    // ReadValue reads this field when the default value's turn comes: mode 0 rules a default value
    // out, mode 1 allows it.
    m_data->MakeDeclaration().requiredTypeMode = mode;
    return true;
}

bool CAttributeCheck::ApplyReturnTypeParameter(const CPrgElement* method) {
    const std::int32_t value = IntValue();
    if (value < -1 || value > 6)
        return Refuse(kCompileMsgAttrValueOutOfRange, m_element->GetName(), m_name, value, -1, 6);
    // The return type may come from one place only: the type written at the method or one
    // parameter with this attribute.
    if (!IsEmptyText(method->GetDataTypeText()))
        return Refuse(kCompileMsgReturnTypeDefinedTwice, m_element->GetName(), method->GetName());
    for (std::int64_t i = 0; i < method->GetGroup0Count(); ++i) {
        const CPrgElement* other = method->GetGroup0ElementAt(i);
        // The position differs from -1 once a parameter's record was accepted, so the second
        // parameter with this attribute is the one refused.
        if (other != m_element && DataOf(other) && DataOf(other)->Declaration().returnTypePosition != -1)
            return Refuse(kCompileMsgReturnTypeParameterTwice, m_element->GetName(), method->GetName(),
                          other->GetName());
    }
    // A value of 3 is stored as 3, but -1 becomes kReturnTypeKeepDims, so that the search above
    // still sees that this parameter is taken.
    m_data->MakeDeclaration().returnTypePosition = value == -1 ? kReturnTypeKeepDims : value;
    return true;
}

// A value of @call, meant for Go alone, needs no method. Otherwise a leading @ is taken off and
// kept as a flag, and the rest is looked up as a method path.
bool CAttributeCheck::ApplyMatchingMethod() {
    // Both tests are needed: the fields show attributes whose rules have run, and HasAttribute
    // finds those still waiting their turn, so the order of the records makes no difference.
    if (m_data->Declaration().matchingTypeIndex != -1 || m_data->Declaration().requiredTypeMode != -1 ||
        m_data->Declaration().returnTypePosition != -1 || m_element->HasAttribute(kAttrNameMatchType) ||
        m_element->HasAttribute(kAttrNameRequiredType) || m_element->HasAttribute(kAttrNameReturnValueType))
        return Refuse(kCompileMsgMatchMethodCombination);
    std::u16string_view name(PlainValue());
    if (name == u"@call") {
        if (m_context.GetTargetLanguage() != kTargetLanguageGo) return Refuse(kCompileMsgCallMatchGoOnly);
        SetFlags(0, PECD2_CALL_MATCHING_METHOD | PECD2_HAS_MATCHING_METHOD);
        return true;
    }
    if (name.starts_with(u'@')) {
        name.remove_prefix(1);
        SetFlags(0, PECD2_MATCHING_METHOD_MARKED);
    }
    // A lone @ leaves an empty name, which is accepted with no matchingMethod set. Code that sees
    // the matching method flag must therefore allow for a null method.
    if (!name.empty()) {
        const std::u16string path(name);
        m_data->MakeDeclaration().matchingMethod = m_context.FindMethodByPath(
            m_element->GetDocPackageElement(), m_element->GetOwnerClass(), path.c_str(), true, m_element);
        if (!m_data->Declaration().matchingMethod) return false;
    }
    // Set after the lookup has succeeded, so a path that isn't found doesn't leave this flag
    // behind. ReadConstant and ReadDefaultValue refuse a default value because of it.
    SetFlags(0, PECD2_HAS_MATCHING_METHOD);
    return true;
}

bool CAttributeCheck::ApplyExtensible(const CPrgElement* method) {
    // Only the last parameter can be extensible: with three parameters its index must be 2.
    if (m_element->GetIndexInGroup() != method->GetGroup0Count() - 1)
        return Refuse(kCompileMsgExtensibleNotLast);
    CNotSortedTextPropertyTable table;
    if (!table.LoadFromText(PlainValue()))
        return Refuse(kCompileMsgBadAttrValueFormat, m_element->GetName(), m_name);
    SetFlags(0, PECD2_EXTENSIBLE_PARAMETER);
    // When the table has no d_text entry, the display text becomes empty.
    m_data->MakeExtension().parameterDisplayText.Assign(table.GetValue(u"d_text", u""));
    return true;
}
