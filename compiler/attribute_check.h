// CAttributeCheck: the check of one attribute record of a declaration by the attribute pass: its
// definition (or property path), value type, value text, what it means to the element, and the converted
// value the record keeps. The steps live in attribute_pass.cpp, the language attributes' rules in
// attribute_rules.cpp and attribute_members.cpp.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/wstring.h"
#include "compiler/attribute_checks.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "model/compile/compiling_data.h"

struct CPrgAttrDef;
class CPrgAttribute;

class CAttributeCheck {
public:
    CAttributeCheck(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData* data,
                    CPrgAttribute* record);

    // False when the record is to be removed.
    bool Run();

private:
    // Steps before the rules (attribute_pass.cpp).
    bool FindDefinition();
    bool CheckVariable() const;
    bool FindValueType();
    bool FindPropertyPath();
    CPrgElement* FindProperty(const CPrgElement* cls, const WCHAR* name, bool writable) const;
    bool CheckDuplicate() const;
    bool ReadValue();
    bool ReadChoice();
    bool ReadConstant();
    bool ReadLiteral();
    bool ReadDefaultValue();
    bool ReadAliasDefaultValue(const CPrgElement* aliasClass);
    bool CheckSupportAndBody();

    // Language attribute rules (attribute_rules.cpp, attribute_members.cpp).
    bool ApplyRule();
    bool ApplyOutputName();
    bool ApplyStartupPackageName(std::u16string_view rest);
    bool CheckOutputName(const WCHAR* name);
    bool ApplyToComponent();
    bool ApplyInterface();
    bool FindOtherInterface(const CPrgElement* cls, const CPrgElement* type);
    bool ApplyExternalPackages();
    bool ApplyDependencies();
    bool ApplyAlias();
    bool ApplyVirtual();
    bool ApplyEmbedded();
    bool ApplyExternalBase();
    bool ApplyAutoHook();
    bool ApplyParameterRule();
    bool ApplyMatchingType(const CPrgElement* method);
    bool ApplyRequiredType(const CPrgElement* method, bool embedded);
    bool ApplyReturnTypeParameter(const CPrgElement* method);
    bool ApplyMatchingMethod();
    bool ApplyExtensible(const CPrgElement* method);
    bool ApplyDesignContent();
    bool ApplyConversion();
    bool RegisterTextConversion(CPrgElement** slot, int typeId);
    void CheckClassConversion(std::uint32_t bit, const CDataTypeRef& basedOn);

    // Small helpers.
    template <typename... A>
    bool Refuse(int id, const A&... args) const {
        ReportCompileMessage(m_context, m_element, id, args...);
        return false;
    }
    // The value as its text means it: unquoted, or the referenced constant's value.
    const WCHAR* PlainValue();
    bool IsTrue() const;
    std::int32_t IntValue() const;
    bool IsClass() const;
    bool IsMethod() const;
    void SetFlags(std::uint32_t flags, std::uint32_t flags2);
    void MarkForceOutput();

    CPrgCompileContext& m_context;
    CPrgElement* m_element;
    CPrgElementCompilingData* m_data;
    CPrgAttribute* m_record;
    const WCHAR* m_name;
    const CPrgAttrDef* m_definition = nullptr;  // null for a property setting
    bool m_globalDefinition = false;
    CDataTypeRef m_valueType;  // the target of constant conversions: a basic type or a constant class
    int m_basicType = -1;      // the value's basic type (a constant class's type)
    int m_literalType = -1;    // the basic type literals are parsed as (a constant class's literal type)
    CWString m_choices;
    bool m_constantNames = false;  // the choices are a constant class's constant names
    bool m_constantReference = false;
    CWString m_text;   // the value text T
    CWString m_plain;  // PlainValue's buffer
    CAttrCompilingData m_builder;
};
