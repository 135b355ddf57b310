// The attribute pass: every "@" record of a declaration is looked up in the attribute tables, checked
// against the element, its value converted (choices, constants, literals) and what it means applied to
// the element's compiling data; a rejected record is removed so that later passes see only valid ones.
#include <limits>
#include <string_view>

#include "base/attr_table.h"
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/attribute_checks.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "model/attr_applies.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr std::uint32_t kDefRepeatable = 0x1 | 0x4;
constexpr std::uint32_t kDefImmediateOnly = 0x2 | 0x20;
constexpr std::uint32_t kDefEmptyBody = 0x10;
constexpr std::uint32_t kDefForceOutput = 0x20;
constexpr int kTypeInt = 3, kTypeBool = 8, kTypeText = 9;

const WCHAR* TypeName(int id) {
    return id >= 0 && id < kLangTableSize ? KeywordInfoTable[id].name : kEmptyText;
}

bool IsSortedLast(const CPrgAttribute* record) {
    const std::u16string_view name(record->GetName());
    return name == u"@默认值" || name == u"@类型转换";
}

// The checks of one record; the value builder becomes the record's converted value when it is kept.
class CAttributeCheck {
public:
    CAttributeCheck(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData* data,
                    CPrgAttribute* record)
        : m_context(context), m_element(element), m_data(data), m_record(record), m_name(record->GetName()) {}

    // False when the record is to be removed.
    bool Run() {
        if (!FindDefinition() || !CheckVariable() || !FindValueType() || !CheckDuplicate() || !ReadValue())
            return false;
        if (!ApplyRule()) return false;
        if (!CheckSupportAndBody()) return false;
        m_builder.attributeId = static_cast<std::int32_t>(m_definition->id);
        m_builder.definitionFlags = m_definition->flags;
        m_builder.valueBasicType = m_valueType.basicTypeId;
        m_builder.valueClass = m_valueType.classElement;
        m_record->SetParsedValue(new CAttrCompilingData(m_builder));
        return true;
    }

private:
    template <typename... A>
    bool Refuse(int id, const A&... args) {
        ReportCompileMessage(m_context, m_element, id, args...);
        return false;
    }

    bool FindDefinition() {
        const std::uint32_t hash = m_record->GetNameHash();
        m_definition = FindAttrDefByName(AttributeInfoTable, m_name, hash, true);
        if (!m_definition && m_context.environment->projectAttributes)
            m_definition = FindAttrDefByName(m_context.environment->projectAttributes, m_name, hash, false);
        if (!m_definition) return Refuse(kCompileMsgPlatformAttributeNotFound, m_name);
        if (!AttrDefAppliesToElement(*m_definition, m_element, nullptr))
            return Refuse(kCompileMsgAttrNotApplicable, m_name, m_element->GetName());
        return true;
    }

    bool CheckVariable() {
        if (m_element->GetKind() != kPrgKindVariable || m_element->GetMemberCategory() == kPrgCatParameter)
            return true;
        if ((m_element->GetModifiers() & PRG_MOD_REFERENCE) &&
            !(m_definition->flags & PRG_ATTR_ON_REFERENCE_VAR))
            return Refuse(kCompileMsgReferenceVariableProperty, m_element->GetName());
        if (m_data && m_data->dataType.IsArray() && !(m_definition->flags & PRG_ATTR_ON_ARRAY_MEMBER))
            return Refuse(kCompileMsgArrayVariableAttribute, m_element->GetName(), m_name);
        return true;
    }

    // The basic type of the value kind, or a constant class named by the definition.
    bool FindValueType() {
        if (m_definition->valueKind != 0) {
            m_valueType.basicTypeId = BasicTypeOfLiteralKind(m_definition->valueKind);
        } else {
            CPrgElement* cls = m_context.ResolveClassByName(m_element->GetDocPackageElement(),
                                                            m_definition->valueTypeName, m_element);
            if (!cls) return false;
            const CPrgElementCompilingData* classData = cls->GetCompilingData();
            if (!classData || classData->constClassType < 0)
                return Refuse(kCompileMsgBadPropertyType, m_definition->valueTypeName);
            m_valueType.basicTypeId = classData->constClassType;
            m_valueType.classElement = cls;
        }
        // Definitions that use either of the two further fields keep their choices to themselves.
        m_choices = m_valueType.basicTypeId == kTypeInt && !IsEmptyText(m_definition->choices) &&
                    m_definition->reserved1 == 0 && m_definition->reserved3 == 0;
        return true;
    }

    bool CheckDuplicate() const {
        if (m_definition->flags & kDefRepeatable) return true;
        for (std::int64_t i = 0; i < m_element->GetAttributeCount(); ++i) {
            const auto* other =
                static_cast<const CAttrCompilingData*>(m_element->GetAttributeAt(i)->GetParsedValue());
            if (other && other->attributeId == static_cast<std::int32_t>(m_definition->id) &&
                other->propertyMembers.GetCount() == 0) {
                ReportCompileMessage(m_context, m_element, kCompileMsgAttrSetRepeatedly, m_element->GetName(),
                                     m_name);
                return false;
            }
        }
        return true;
    }

    // Choices, constant references and literals; the record's value is normalised.
    bool ReadValue() {
        m_text.Assign(m_record->GetValue());
        bool constantReference = false;
        if (m_choices) {
            const int index = IndexOfChoice(m_definition->choices, m_text.GetText());
            if (index < 0)
                return Refuse(kCompileMsgAttrChoiceNotFound, m_element->GetName(), m_name, m_text.GetText());
            m_text.AssignInt(index);
            m_record->SetValue(m_text.GetText());
        } else {
            constantReference = IsPlainIdentifierName(m_text.GetText());
        }
        if (constantReference && (m_definition->flags & kDefImmediateOnly))
            return Refuse(kCompileMsgAttrValueImmediateOnly, m_element->GetName(), m_name);
        if (constantReference && m_element->GetOwnerClass()) return ReadConstant();
        return ReadLiteral();
    }

    bool ReadConstant() {
        CPrgElement* constant = m_context.FindConstantForValue(m_element, m_text.GetText());
        if (!constant || constant->GetKind() != kPrgKindConstant) {
            const int id = !m_valueType.classElement ? kCompileMsgAttrValueConstantNotFound
                           : constant                ? kCompileMsgAttrValueNotConstant
                                                     : kCompileMsgAttrValueMemberNotFound;
            return Refuse(id, m_element->GetName(), m_name, m_text.GetText());
        }
        if (!m_context.CheckValueConversion(m_valueType, &constant, m_element)) return false;
        m_builder.referencedConstant = constant;
        m_text.Assign(constant->GetValueText());
        return true;
    }

    bool ReadLiteral() {
        const int type = m_valueType.basicTypeId;
        if (type == kTypeBool && m_text.IsEmpty()) return true;  // a bare boolean attribute means true
        std::int64_t overflow = 0;
        int kind = 0;
        CWString decimal;
        const bool unsignedBytes = m_context.GetTargetLanguage() == kTargetLanguageGo;
        if (!ParseTypedLiteral(type, m_text.GetText(), m_text.GetLength(), 0, &overflow, &kind, &decimal,
                               unsignedBytes ? 1 : 0))
            return Refuse(kCompileMsgAttrValueTypeMismatch, m_element->GetName(), m_name, TypeName(type));
        if (overflow)
            ReportCompileMessage(m_context, m_element, kCompileMsgAttrValueLoss, m_element->GetName(), m_name,
                                 m_text.GetText(), TypeName(type));
        if (type == kTypeText && m_text.GetText()[0] != u'"') {
            CWString quoted;
            QuoteTextLiteral(m_text.GetText(), quoted);
            m_record->SetValue(quoted.GetText());
        }
        return true;
    }

    // The value as a truth: a bare record or 真.
    bool IsTrue() const { return m_text.IsEmpty() || std::u16string_view(m_text.GetText()) == u"真"; }
    std::int32_t IntValue() const {
        std::int32_t value = 0;
        ParseInt32LiteralText(m_text.GetText(), m_text.GetLength(), value);
        return value;
    }
    bool IsClass() const { return m_element->GetKind() == kPrgKindClass; }
    bool IsMethod() const { return m_element->GetKind() == kPrgKindMethod; }

    // Sets the bits of the first flag word on a class (or method, when allowed) for a true value.
    bool SetOnTrue(bool kindMatches, std::uint32_t flags, std::uint32_t flags2 = 0) {
        if (!IsTrue()) return true;
        if (!kindMatches) return false;
        m_data->flags |= flags;
        m_data->flags2 |= flags2;
        return true;
    }

    bool ApplyRule() {
        if (!m_data) return true;
        switch (m_definition->id) {
            case 0x80000010:
                return SetOnTrue(m_element->GetKind() == kPrgKindPackage, 0, 0x1000000);
            case 0x8000000A:
                return SetOnTrue(m_element->GetMemberCategory() == kPrgCatLocalVariable, 0,
                                 PECD2_UNINITIALISED_ALLOWED);
            case 0x80000011:
                return ApplyClassPurpose();
            case 0x80000013:
                return SetOnTrue(IsClass(), PECD_GLOBAL_CLASS);
            case 0x80000018:
                return SetOnTrue(IsClass(), PECD_NO_CREATION);
            case 0x80000019:
                return SetOnTrue(IsClass(), PECD_NO_STATIC_MEMBERS);
            case 0x8000001A:
                return SetOnTrue(IsClass(), PECD_NOT_INHERITABLE);
            case 0x8000001E:
                return ApplyForceOutput();
            case 0x80000020:
                if (!IsClass() && !IsMethod()) return false;
                m_data->flags2 |= IntValue() == 0 ? PECD2_DEPRECATED_WARNING : PECD2_DEPRECATED_ERROR;
                return true;
            case 0x80000024:
                return ApplyVirtual();
            case 0x80000025:
                if (!IsMethod()) return false;
                if (m_data->flags & PECD_PROPERTY_SETTER)
                    return Refuse(kCompileMsgEmbeddedPropertySetter, m_element->GetName());
                m_data->flags |= PECD_EMBEDDED_METHOD;
                return true;
            case 0x80000026:
                return SetOnTrue(IsMethod(), PECD_NO_FLOW_CHECK);
            case 0x8000002E:
                return ApplyReturnTypeParameter();
            default:
                return true;
        }
    }

    bool ApplyClassPurpose() {
        if (!IsClass()) return false;
        m_data->classPurpose = IntValue();
        if (m_data->classPurpose != 0) m_data->flags |= PECD_NO_CREATION;
        return true;
    }

    bool ApplyForceOutput() {
        if (!IsTrue()) return true;
        if (!IsClass() && !IsMethod()) return false;
        MarkForceOutput();
        return true;
    }

    void MarkForceOutput() {
        m_data->flags |= PECD_FORCE_OUTPUT;
        CPrgElement* cls = IsMethod() ? m_element->GetOwnerClass() : nullptr;
        if (cls && cls->GetCompilingData()) cls->GetCompilingData()->flags |= PECD_FORCE_OUTPUT;
    }

    bool ApplyVirtual() {
        if (!IsMethod()) return false;
        if (m_element->IsStatic() || m_element->GetMethodType() != kPrgMethodTypeNone)
            return Refuse(kCompileMsgVirtualMethodKind);
        m_data->flags |= IntValue() == 0 ? PECD_VIRTUAL | PECD_OVERRIDABLE : PECD_VIRTUAL;
        return true;
    }

    // The method a parameter attribute belongs to, when it is an embedded method; messages otherwise.
    CPrgElement* EmbeddedMethodOfParameter() {
        if (m_element->GetMemberCategory() != kPrgCatParameter) return nullptr;
        CPrgElement* method = m_element->GetParent();
        if (!method || method->GetKind() != kPrgKindMethod) {
            Refuse(kCompileMsgPreprocessorInternalError, 4);
            return nullptr;
        }
        const CPrgElementCompilingData* methodData = method->GetCompilingData();
        if (!methodData || !methodData->IsEmbeddedMethod()) {
            Refuse(kCompileMsgEmbeddedParameterAttrOnly, m_name);
            return nullptr;
        }
        return method;
    }

    bool ApplyReturnTypeParameter() {
        CPrgElement* method = EmbeddedMethodOfParameter();
        if (!method) return false;
        const std::int32_t value = IntValue();
        if (value < -1 || value > 6)
            return Refuse(kCompileMsgAttrValueOutOfRange, m_element->GetName(), m_name, value, -1, 6);
        if (!IsEmptyText(method->GetDataTypeText()))
            return Refuse(kCompileMsgReturnTypeDefinedTwice, m_element->GetName(), method->GetName());
        for (std::int64_t i = 0; i < method->GetGroup0Count(); ++i) {
            const CPrgElement* other = method->GetGroup0ElementAt(i);
            const CPrgElementCompilingData* otherData = other->GetCompilingData();
            if (other != m_element && otherData && otherData->returnTypePosition != -1)
                return Refuse(kCompileMsgReturnTypeParameterTwice, m_element->GetName(), method->GetName(),
                              other->GetName());
        }
        m_data->returnTypePosition = value == -1 ? std::numeric_limits<std::int32_t>::max() : value;
        return true;
    }

    // The project type's support of global attributes, and the definitions' demands on the element.
    bool CheckSupportAndBody() {
        if ((m_definition->id & 0x80000000) &&
            !m_context.GetHelper()->IsGlobalAttributeSupported(static_cast<int>(m_definition->id)))
            return Refuse(kCompileMsgGlobalAttributeUnsupported, m_name);
        if (!m_data) return true;
        if ((m_definition->flags & kDefEmptyBody) && IsMethod()) {
            m_data->flags |= PECD_NO_FLOW_CHECK;
            if (!IsBodyEmpty())
                ReportCompileMessage(m_context, m_element, kCompileMsgMethodBodyNotEmpty,
                                     m_element->GetName(), m_name);
            if (CPrgElementGroup* body = m_element->GetChildGroupIfAny(1))
                body->RemoveElements(0, body->GetCount());
            m_element->ReleaseEmptyChildGroup(1);
        }
        if ((m_definition->flags & kDefForceOutput) && m_valueType.basicTypeId == kTypeBool && IsTrue() &&
            (IsClass() || IsMethod()))
            MarkForceOutput();
        return true;
    }

    bool IsBodyEmpty() const {
        const CPrgElementGroup* body = m_element->GetChildGroupIfAny(1);
        for (std::int64_t i = 0, n = body ? body->GetCount() : 0; i < n; ++i)
            if (!body->GetAt(i)->IsEmptyOrCommentedOut()) return false;
        return true;
    }

    CPrgCompileContext& m_context;
    CPrgElement* m_element;
    CPrgElementCompilingData* m_data;
    CPrgAttribute* m_record;
    const WCHAR* m_name;
    const CPrgAttrDef* m_definition = nullptr;
    CDataTypeRef m_valueType;
    bool m_choices = false;
    CWString m_text;
    CAttrCompilingData m_builder;
};

int CheckElementAttributesCallback(CPrgCompileContext& context, CPrgElement* element,
                                   CPrgElementCompilingData* data, std::int64_t index, std::int64_t*, void*,
                                   void*) {
    return context.CheckElementAttributes(element, data, index);
}

}  // namespace

int CPrgCompileContext::CheckElementAttributes(CPrgElement* element, CPrgElementCompilingData* data,
                                               std::int64_t) {
    for (int sweep = 1; sweep <= 2; ++sweep) {
        for (std::int64_t i = element->GetAttributeCount() - 1; i >= 0; --i) {
            CPrgAttribute* record = element->GetAttributeAt(i);
            if (record->GetParsedValue() || (sweep == 1 && IsSortedLast(record))) continue;
            if (record->GetName()[0] != u'@') continue;  // property settings are checked with properties
            if (!CAttributeCheck(*this, element, data, record).Run()) element->RemoveAttributes(i, 1);
        }
    }
    return kWalkContinue;
}

void CPrgCompileContext::CheckAllElementAttributes() {
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, &CheckElementAttributesCallback, nullptr,
                          nullptr);
}
