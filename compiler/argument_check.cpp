// Whether an argument fits a parameter: the required type of the parameter (a writable variable, an
// immediate or constant, a data type), then its matching type (a category of types, or the type of the
// argument before it), else the plain value conversion to the parameter's type.

#include "base/prg_element_kind.h"
#include "compiler/attribute_checks.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "model/prg_element.h"

namespace {

// Values of m_required. Any other value, such as the -1 that stands for no requirement, lets
// CheckRequired pass.
constexpr int kRequiredWritable = 0, kRequiredImmediate = 1, kRequiredType = 2;
// Matching types that Check handles one by one. The remaining values go to CheckCategory, which
// splits them by remainder, so a new special value needs its own case in Check.
constexpr int kMatchAnyType = 14, kMatchSameAsPrevious = 15, kMatchConvertsFromPrevious = 16,
              kMatchPreviousTemplateType = 17;
// Matching types 0 to 6 ask for a single value and 7 to 13 for an array of the same categories.
// Matching type 9, for example, is category 9 % 7 = 2 and wants an array.
constexpr int kArrayCategoryOffset = 7;

// Returns a copy, since the buffer is local. The c_str() of this temporary stays readable until
// the report call it is passed to has ended, so one message can carry two type names.
std::u16string TypeName(const CDataTypeRef& type) {
    CWString name;
    type.GetNameWithDims(name);
    return name.GetText();
}

// A leaf resolved to a constant, a constant element, an immediate, or a "." node ending in a constant;
// a cast is looked through to its value.
bool IsImmediateOrConstant(const CPrgElement* node) {
    while (GetNodeId(node) == kNodeIdCast && node->GetGroup0Count() == 2) node = node->GetGroup0ElementAt(1);
    if (node->GetKind() == kPrgKindConstant || IsImmediateNode(node)) return true;
    // With the casts peeled off, a "." node is judged by its last element: for a.b.c it is what c
    // resolves to that counts.
    if (GetNodeId(node) == kNodeIdDot && node->GetGroup0Count() > 0)
        node = node->GetGroup0ElementAt(node->GetGroup0Count() - 1);
    // A node without compiling data, or one not resolved to an element, does not count as a
    // constant.
    const CPrgElementCompilingData* data = node->GetCompilingData();
    return data && data->resolvedElement && data->resolvedElement->GetKind() == kPrgKindConstant;
}

// Gives -1 when there is no class or the class has no compiling data; category 5 shuts such a type
// out by asking for 0 or more.
int AliasCategoryOfClass(const CDataTypeRef& type) {
    const CPrgElementCompilingData* data =
        type.classElement ? type.classElement->GetCompilingData() : nullptr;
    return data ? data->Declaration().aliasCategory : -1;
}

// Whether an element type (the argument's, without its dimensions) is of category k (0 to 6); *warn is
// set for a floating value given to a general integer.
bool IsOfCategory(int k, const CDataTypeRef& type, bool* warn) {
    const int id = type.basicTypeId, alias = type.classElement ? AliasCategoryOfClass(type) : -1;
    // A class that stands for a native integer has no basic type id, so the id ranges below would
    // miss it; categories 0 to 3 let it in through this flag.
    const bool integerAlias = id == -1 && alias == kAliasCategoryNativeInteger;
    switch (k) {
        // Ids 6 and 7 are accepted here but flagged, and CheckCategory decides whether the flag
        // means a message or a refusal.
        case 0:
            *warn = id == 6 || id == 7;
            return (id >= 0 && id <= 7) || integerAlias;
        case 1:
            return (id >= 0 && id <= 7) || integerAlias;
        case 2:
            return (id >= 0 && id <= 8) || integerAlias;
        case 3:
            return (id >= 0 && id <= 9) || integerAlias;
        case 4:
            return id == -1 && (alias == kAliasCategoryProgramNative || alias == kAliasCategoryNativeClass);
        case 5:
            return id == -1 && type.classElement && alias >= 0 && alias <= kAliasCategoryNativeStruct;
        default:
            return true;
    }
}

// Checks one argument against one parameter. Check tests the required type first, then either the
// matching type or, without one, the plain conversion. The result is 1 for a fit and 0 for a
// refusal. Without a report element the messages made here are left out, so the same checks can
// serve as a silent trial.
class CArgumentChecker {
public:
    CArgumentChecker(CPrgCompileContext& context, CPrgElement* parameter, CPrgElement* report)
        : m_context(context), m_parameter(parameter), m_report(report) {
        const CPrgElement* method = parameter->GetOwnerMethod(true);
        m_methodName = method ? method->GetName() : u"UnknownMethod";
        const CPrgElementCompilingData* data = parameter->GetCompilingData();
        // A parameter without compiling data keeps -1 in both modes and a default type, which
        // leads Check to CheckPlain.
        if (data) {
            m_required = data->Declaration().requiredTypeMode;
            m_matching = data->Declaration().matchingTypeIndex;
            m_type = data->dataType;
        }
    }

    int Check(CPrgElement** slot, bool converting, CPrgElement* previous) {
        // This comes first, so an argument of the wrong sort gets that one message and no further
        // complaint about its type.
        if (!CheckRequired(*slot)) return 0;
        // From here on the matching type alone decides; the parameter's own type in m_type is read
        // in CheckPlain only.
        if (m_matching == -1) return CheckPlain(slot, converting);
        const CDataTypeRef& type = GetNodeType(*slot);
        // An argument without a type cannot be matched, not even by kMatchAnyType. A node that
        // names a data type is let through to the cases below.
        if (type.IsNone() && !IsTypeReferenceNode(*slot)) return Refuse146(type, m_matching);
        switch (m_matching) {
            case kMatchAnyType:
                return 1;
            case kMatchSameAsPrevious:
                // The first argument has nothing before it to compare with, so it is refused.
                if (!previous) return Refuse146(type, m_matching);
                if (type.IsSameType(GetNodeType(previous))) return 1;
                return Report(kCompileMsgArgumentTypeDiffersFromPrevious, TypeName(type).c_str(),
                              TypeName(GetNodeType(previous)).c_str());
            case kMatchConvertsFromPrevious: {
                if (!previous) return Refuse146(type, m_matching);
                // The conversion is tried from the previous argument to this argument's type. It
                // gets the address of a local pointer, so the caller's own pointer cannot be
                // changed through it.
                CPrgElement* probe = previous;
                return m_context.CheckValueConversion(type, &probe, nullptr);
            }
            case kMatchPreviousTemplateType:
                return CheckPreviousTemplateType(type, previous);
            default:
                return CheckCategory(type);
        }
    }

private:
    bool CheckRequired(CPrgElement* argument) {
        switch (m_required) {
            case kRequiredWritable:
                // Report returns 0, so a failed test sends its message and makes the whole
                // expression false.
                return GetWritableTarget(argument, false) || Report(kCompileMsgArgumentNotWritable);
            case kRequiredImmediate:
                return IsImmediateOrConstant(argument) || Report(kCompileMsgArgumentImmediateOrConstant);
            case kRequiredType:
                return IsTypeReferenceNode(argument) || Report(kCompileMsgArgumentTypeOnly);
            default:
                return true;
        }
    }

    int CheckPlain(CPrgElement** slot, bool converting) {
        // The node may be converted only when the parameter has no required type; otherwise the
        // conversion is merely checked.
        const bool convert = converting && m_required == -1;
        if (!m_context.CheckValueConversion(m_type, slot, m_report, convert)) return 0;
        // For a writable parameter convertibility is not enough: a variable whose type merely
        // converts to the parameter's is refused. The type is read from the slot again, after the
        // conversion check.
        if (m_required != kRequiredWritable || GetNodeType(*slot).IsSameType(m_type)) return 1;
        return Report(kCompileMsgArgumentNotWritableSameType, TypeName(GetNodeType(*slot)).c_str(),
                      TypeName(m_type).c_str());
    }

    int CheckPreviousTemplateType(const CDataTypeRef& type, CPrgElement* previous) {
        const CDataTypeRef& previousType = GetNodeType(previous);
        const CPrgElement* cls = previous ? previousType.GetPlainClass() : nullptr;
        const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
        // The size is compared in bytes, so a list too short for one whole record is treated like
        // a class without replacement types.
        if (!data || data->Extension().replacementTypes.GetSize() <
                         static_cast<std::int64_t>(sizeof(TEMPLATE_REPLACEMENT)))
            return Report(kCompileMsgPreviousArgumentNotTemplateClass,
                          previous ? TypeName(previousType).c_str() : u"");
        // Only the first replacement counts: for a class with two replaced types, the argument
        // must have the type of the first.
        const auto* first =
            reinterpret_cast<const TEMPLATE_REPLACEMENT*>(data->Extension().replacementTypes.GetData());
        CDataTypeRef replacement;
        replacement.basicTypeId = first->basicTypeId;
        replacement.classElement = first->classElement;
        if (type.IsSameType(replacement)) return 1;
        return Report(kCompileMsgArgumentTypeDiffersFromTemplate, TypeName(type).c_str(),
                      TypeName(replacement).c_str());
    }

    int CheckCategory(const CDataTypeRef& type) {
        const bool wantsArray = m_matching >= kArrayCategoryOffset;
        // The mismatch is refused both ways: an array for matching type 1, and a single value for
        // matching type 8.
        if (type.IsArray() != wantsArray) return Refuse146(type, m_matching);
        bool warn = false;
        if (!IsOfCategory(m_matching % kArrayCategoryOffset, type, &warn)) return Refuse146(type, m_matching);
        if (!warn) return 1;
        // A parameter that takes a data type refuses the flagged types; one that takes a value
        // accepts them with a message about the loss.
        if (m_required == kRequiredType) return Refuse146(type, m_matching);
        CWString name;
        if (m_report)
            ReportCompileMessage(m_context, m_report, kCompileMsgTypeConversionLoss, TypeName(type).c_str(),
                                 GetAttrChoiceName(kAttrIdMatchType, m_matching, name));
        return 1;
    }

    // Takes the undivided matching type, since that is the index of its display name in the
    // attribute's list of choices.
    int Refuse146(const CDataTypeRef& type, int category) {
        CWString name;
        if (m_report)
            ReportCompileMessage(m_context, m_report, kCompileMsgTypeNotConvertible, TypeName(type).c_str(),
                                 GetAttrChoiceName(kAttrIdMatchType, category, name));
        return 0;
    }

    // The message with the method's and the parameter's names first; always 0.
    template <typename... A>
    int Report(int id, const A&... more) {
        if (m_report)
            ReportCompileMessage(m_context, m_report, id, m_methodName, m_parameter->GetName(), more...);
        return 0;
    }

    CPrgCompileContext& m_context;
    CPrgElement* m_parameter;
    // Null keeps the checker silent; the results stay the same.
    CPrgElement* m_report;
    // Borrowed from the method element or a literal, not owned.
    const WCHAR* m_methodName;
    int m_required = -1;
    int m_matching = -1;
    CDataTypeRef m_type;
};

}  // namespace

int CPrgCompileContext::CheckArgumentForParameter(CPrgElement* parameter, CPrgElement** slot, bool converting,
                                                  CPrgElement* reportElement, CPrgElement* previous) {
    // The checker lives for this one call, so nothing carries over from one argument to the next;
    // the caller passes the argument before it.
    CArgumentChecker checker(*this, parameter, reportElement);
    return checker.Check(slot, converting, previous);
}
