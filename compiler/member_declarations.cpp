// Declaration steps 12 and 13: every declaration gets its resolved data type, checked initial value and
// property role; reference variables follow the target's rules; event methods return 整数; classes get
// their constructor, destructor and base class; then constants named as initial values are converted and
// base-class cycles are reported once and cut. Step 12's walk tidies each method body first (step 10).
#include "base/attr_words.h"
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "model/literal_classify.h"
#include "model/prg_data_type.h"
#include "model/prg_element.h"

namespace {

// The one basic type that may stay a reference on a TARGET_NULL_TEXT target. ApplyReferenceRules
// compares both basicTypeId and constClassType with it, so the two must share one numbering.
constexpr int kTypeText = 9;

// The words for the alias categories 0 to 7 in message 219.
const WCHAR* AliasCategoryName(int category) {
    static const WCHAR* const kNames[] = {u"Quarr类", u"Quarr程序本地类",  u"本地类",     u"本地结构",
                                          u"常量类",  u"本地整数基本类型", u"本地值类型", u"本地参考类型"};
    // The bound must follow the length of kNames; a category outside it, such as -1, gives 无
    // instead of reading beyond the table.
    return category >= 0 && category < 8 ? kNames[category] : u"无";
}

// Null both for a type without a plain class and for a class without compile data, so callers need
// one test before they read the declaration.
const CPrgElementCompilingData* ClassDataOf(const CDataTypeRef& type) {
    const CPrgElement* cls = type.GetPlainClass();
    return cls ? cls->GetCompilingData() : nullptr;
}

// Parses the text itself because property methods are checked before any type is resolved for
// them. A text that does not parse counts as no array here; ResolveDeclaredType reports its error.
bool IsArrayTypeText(const WCHAR* text) {
    CPrgDataType type;
    return type.ParseText(text) == 0 && type.dimensionCount > 0;
}

void ReportWithName(CPrgCompileContext& context, CPrgElement* element, int id) {
    ReportCompileMessage(context, element, id, element->GetName());
}

// A member variable with "@属性变量" true is a property unless it is static, an array or a reference.
void CheckPropertyVariable(CPrgCompileContext& context, CPrgElement* element,
                           CPrgElementCompilingData* data) {
    // The checks exclude one another: the first that fails is reported and PECD_PROPERTY_VARIABLE
    // stays unset, while the variable itself is still resolved like any other.
    if (element->IsStatic()) {
        ReportWithName(context, element, kCompileMsgPropertyVariableStatic);
        return;
    }
    CPrgDataType type;
    // Silent on purpose: ResolveDeclaredType parses the same text later in
    // ResolveMemberDeclaration and reports the error there, so a message here would double it.
    if (type.ParseText(element->GetDataTypeText()) != 0) return;
    // Reads the modifier as it stands before ApplyReferenceRules runs, so a variable that becomes
    // a reference only through its class type still gets the property flag.
    if (type.dimensionCount > 0)
        ReportCompileMessage(context, element, kCompileMsgPropertyIsArray, element->GetName(),
                             element->GetDataTypeText());
    else if (element->GetModifiers() & PRG_MOD_REFERENCE)
        ReportCompileMessage(context, element, kCompileMsgPropertyVariableReference);
    else
        data->flags |= PECD_PROPERTY_VARIABLE;
}

// A property read method returns a scalar and takes no parameter, a write method returns nothing and
// takes the value; a static one takes the object of its class first.
void CheckPropertyMethod(CPrgCompileContext& context, CPrgElement* method, CPrgElementCompilingData* data) {
    const std::int64_t count = method->GetGroup0Count();
    // Serves as the number of leading object parameters and as the index of the written value. A
    // read method thus needs 0 parameters, or 1 when static; a write method needs 1, or 2 when
    // static.
    const std::int64_t first = method->IsStatic() ? 1 : 0;
    if (first) {
        const CPrgElement* cls = method->GetOwnerClass();
        const CPrgElement* object = count > 0 ? method->GetGroup0ElementAt(0) : nullptr;
        // The object's type is compared as text with the owner class, since the parameter is
        // walked after its method and has no resolved type yet.
        if (!cls || !object || !cls->MatchesQualifiedClassName(object->GetDataTypeText())) {
            ReportWithName(context, method, kCompileMsgPropertyAccessorNotStatic);
            return;
        }
    }
    const bool hasType = !IsEmptyText(method->GetDataTypeText());
    if (method->GetMethodType() == kPrgMethodPropertyGetter) {
        if (!hasType || count != first) {
            ReportWithName(context, method, kCompileMsgBadPropertyGetter);
        } else if (IsArrayTypeText(method->GetDataTypeText())) {
            ReportCompileMessage(context, method, kCompileMsgPropertyIsArray, method->GetName(),
                                 method->GetDataTypeText());
        } else {
            data->flags |= PECD_PROPERTY_GETTER;
        }
        return;
    }
    // Besides refusing a wrong shape, this makes the access to parameter number first below valid.
    if (hasType || count != first + 1) {
        ReportWithName(context, method, kCompileMsgBadPropertySetter);
        return;
    }
    CPrgElement* value = method->GetGroup0ElementAt(first);
    // The message is placed on the value parameter but names the method, because the property is
    // known by the method's name.
    if (IsArrayTypeText(value->GetDataTypeText()))
        ReportCompileMessage(context, value, kCompileMsgPropertyIsArray, method->GetName(),
                             value->GetDataTypeText());
    else
        data->flags |= PECD_PROPERTY_SETTER;
}

// Either attribute is enough for ResolveDeclaredType to give the parameter an integer type and to
// report a type written beside it.
bool HasMatchingAttribute(const CPrgElement* parameter) {
    return parameter->HasAttribute(kAttrNameMatchType) || parameter->HasAttribute(kAttrNameMatchMethod);
}

// The array sizes of a parameter or return type are open; arrays pass only into embedded methods on
// targets with value semantics.
void CheckArrayParameter(CPrgCompileContext& context, CPrgElement* element, CDataTypeRef& type) {
    // The first size alone tells a fixed array from an open one in this step. The caller's type is
    // changed in place, so sizes 3 and 4 become 0 and 0 before the type is stored in the compile
    // data.
    if (type.dimensions[0] != 0) {
        ReportCompileMessage(context, element, kCompileMsgParameterArrayDimension);
        for (std::int32_t& size : type.dimensions) size = 0;
    }
    if (!context.HasTargetTrait(TARGET_VALUE_SEMANTICS)) return;
    // A return type is checked with the method itself as the element, a parameter with the method
    // that owns it.
    const CPrgElement* method =
        element->GetKind() == kPrgKindMethod ? element : element->GetOwnerMethod(true);
    if (!method || !method->HasAttribute(kAttrNameInlineMethod))
        ReportCompileMessage(context, element, kCompileMsgArrayParametersUnsupported);
}

// The rules of reference variables: open arrays and native reference classes are references; the
// target, fixed arrays and basic or constant-class types may refuse the modifier.
void ApplyReferenceRules(CPrgCompileContext& context, CPrgElement* variable, const CDataTypeRef& type) {
    // Starts from the written modifier; the two cases below can only add to it, so a variable that
    // is no reference after them leaves without a message.
    bool reference = (variable->GetModifiers() & PRG_MOD_REFERENCE) != 0;
    const CPrgElementCompilingData* classData = ClassDataOf(type);
    if (type.IsArray() && type.dimensions[0] == 0)
        reference = true;
    else if (!type.IsArray() && classData &&
             classData->Declaration().aliasCategory == kAliasCategoryNativeReference &&
             !context.HasTargetTrait(TARGET_VALUE_SEMANTICS))
        reference = true;
    if (!reference) return;
    // The bit is written back because ResolveMemberDeclaration reads the modifiers right after
    // this call to refuse an initial value on a reference.
    variable->SetModifiers(variable->GetModifiers() | PRG_MOD_REFERENCE);
    // A constClassType of -1 marks a class that is not a constant class.
    const bool constantClass = classData && classData->Declaration().constClassType != -1;
    // Holds the message of a refusal that also takes the modifier away. The value-semantics and
    // fixed-array cases report directly and leave it 0, so those variables keep PRG_MOD_REFERENCE.
    int refused = 0;
    if (context.HasTargetTrait(TARGET_VALUE_SEMANTICS)) {
        ReportCompileMessage(context, variable, kCompileMsgReferencesUnsupported);
    } else if (type.IsArray()) {
        if (type.dimensions[0] != 0) ReportCompileMessage(context, variable, kCompileMsgFixedArrayReference);
    } else if (context.HasTargetTrait(TARGET_NULL_TEXT)) {
        // With a basicTypeId of 9 nothing is refused and the modifier stays; another basic type is
        // refused. Constant classes follow the same split through their constClassType.
        if (type.basicTypeId != -1 && type.basicTypeId != kTypeText)
            refused = kCompileMsgReferenceBasicTypeExcept;
        else if (constantClass && classData->Declaration().constClassType != kTypeText)
            refused = kCompileMsgNonTextConstantClassReference;
    } else if (type.basicTypeId != -1) {
        refused = kCompileMsgReferenceBasicType;
    } else if (constantClass) {
        refused = kCompileMsgConstantClassReference;
    }
    if (!refused) return;
    // The three kinds of message take different arguments: the type that is allowed, none, or the
    // names of the variable and its class.
    if (refused == kCompileMsgReferenceBasicTypeExcept)
        ReportCompileMessage(context, variable, refused, u"文本型");
    else if (refused == kCompileMsgReferenceBasicType)
        ReportCompileMessage(context, variable, refused);
    else
        ReportCompileMessage(context, variable, refused, variable->GetName(), type.classElement->GetName());
    variable->SetModifiers(variable->GetModifiers() & ~PRG_MOD_REFERENCE);
}

// Event methods return 整数 (unless the target allows any type) and are not static; otherwise they
// become ordinary methods.
void CheckEventMethod(CPrgCompileContext& context, CPrgElement* method, const CDataTypeRef& type) {
    bool ordinary = false;
    // An array of 整数 carries the same basicTypeId as a single value, so the array test is needed
    // as well.
    const bool returnsInteger = type.basicTypeId == kLangIdInt && !type.classElement && !type.IsArray();
    if (!context.HasTargetTrait(TARGET_EVENT_ANY_RETURN) && !returnsInteger) {
        ReportWithName(context, method, kCompileMsgEventMethodReturnType);
        ordinary = true;
    }
    // Tested even after a wrong return type, so a method that breaks both rules gets both messages
    // in one compile.
    if (method->IsStatic()) {
        ReportWithName(context, method, kCompileMsgEventMethodStatic);
        ordinary = true;
    }
    if (ordinary) method->SetMethodType(kPrgMethodTypeNone);
}

void ResolveClassBase(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData* data) {
    // Both results are written straight into the declaration data of the class.
    context.FindConstructorAndDestructor(cls, &data->MakeDeclaration().constructor,
                                         &data->MakeDeclaration().destructor, true);
    data->MakeDeclaration().baseClass = context.ResolveBaseClass(cls, true);
    const CPrgElementCompilingData* baseData =
        data->Declaration().baseClass ? data->Declaration().baseClass->GetCompilingData() : nullptr;
    // A base of the native reference category suits a class of whatever category; otherwise the
    // two must be equal. The base may come later in the same walk, so its category has to be set
    // before this step.
    if (!baseData || baseData->Declaration().aliasCategory == data->Declaration().aliasCategory ||
        baseData->Declaration().aliasCategory == kAliasCategoryNativeReference)
        return;
    // Reported before the link is cut, because the message takes the name of the base from that
    // link.
    ReportCompileMessage(context, cls, kCompileMsgClassTypeDiffersFromBase, cls->GetName(),
                         AliasCategoryName(data->Declaration().aliasCategory),
                         data->Declaration().baseClass->GetName(),
                         AliasCategoryName(baseData->Declaration().aliasCategory));
    data->MakeDeclaration().baseClass = nullptr;
}

// Parameters are left out, so their value text is neither checked nor emptied by
// ResolveMemberDeclaration.
bool HasInitialValueCategory(int category) {
    return category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
           category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
}

// Resolving declarations reads no method body but the one the walk is in, so a body tidied as the walk
// reaches its method meets this step as it would after a walk of its own.
int TidyAndResolveMemberDeclarationCallback(CPrgCompileContext& context, CPrgElement* element,
                                            CPrgElementCompilingData* data, std::int64_t, std::int64_t*,
                                            void*, void*) {
    // Tidying does not depend on compile data, so a method without any is still tidied though it
    // is not resolved.
    if (element->GetKind() == kPrgKindMethod) TidyMethodBody(element);
    if (data) context.ResolveMemberDeclaration(element, data);
    return kWalkContinue;
}

int CheckInitialConstantCallback(CPrgCompileContext& context, CPrgElement* element,
                                 CPrgElementCompilingData* data, std::int64_t, std::int64_t*, void* ended,
                                 void*) {
    if (data) context.CheckInitialConstantAndBaseCycle(element, data, *static_cast<CClassSet*>(ended));
    return kWalkContinue;
}

}  // namespace

bool CPrgCompileContext::ResolveDeclaredType(CPrgElement* element, CDataTypeRef& type) {
    // Cleared first, so that a method without a type text ends with an empty type rather than with
    // what the caller passed in.
    type = CDataTypeRef{};
    const WCHAR* text = element->GetDataTypeText();
    const int category = element->GetMemberCategory();
    if (category == kPrgCatParameter && HasMatchingAttribute(element)) {
        // A written type costs only a message: the parameter still resolves as an integer and the
        // function returns true.
        if (!IsEmptyText(text)) ReportWithName(*this, element, kCompileMsgMatchedParameterType);
        type.basicTypeId = kLangIdInt;
        return true;
    }
    if (!IsEmptyText(text)) {
        CPrgDataType parsed;
        // The nonzero result of ParseText is itself the number of the message to report.
        if (const int id = parsed.ParseText(text)) {
            ReportCompileMessage(*this, element, id, text);
            return false;
        }
        type.basicTypeId = ReadVariableInteger(parsed.typeIndex);
        // Ids from this bound upward are template types, which are refused as the type of a
        // declaration; the test comes before the class look-up, which is meant for -1 alone.
        if (type.basicTypeId >= kLangIdFirstTemplateType) {
            CWString name;
            ReportCompileMessage(*this, element, kCompileMsgTemplateTypeOutsideBase, type.GetName(name));
            return false;
        }
        // Here -1 means that the text names no basic type, so it is looked up as a class, starting
        // from the package that holds the element.
        if (type.basicTypeId == -1) {
            type.classElement = ResolveClass(element->GetDocPackageElement(), parsed, element, true);
            if (!type.classElement) return false;
        }
        type.dimensionCount = parsed.dimensionCount;
        // Only the parsed sizes are copied; the remaining entries keep the defaults from the reset
        // above.
        for (std::int64_t i = 0; i < parsed.dimensionCount; ++i) type.dimensions[i] = parsed.dimensions[i];
        return true;
    }
    // A method without a type text returns nothing, which counts as resolved. This has to come
    // before the literal test and the message about a missing type.
    if (element->GetKind() == kPrgKindMethod) return true;
    const WCHAR* value = element->GetValueText();
    // Without a written type, the literal given as value decides it. A parameter's value is not
    // used for this, so a parameter with neither type nor matching attribute is reported.
    const int kind = category == kPrgCatParameter || IsEmptyText(value)
                         ? kLiteralNone
                         : ClassifyLiteralText(value, std::char_traits<char16_t>::length(value), 0, nullptr,
                                               nullptr, nullptr);
    if (kind != kLiteralNone) {
        type.basicTypeId = BasicTypeOfLiteralKind(kind);
        return true;
    }
    ReportWithName(*this, element, kCompileMsgMissingDataType);
    return false;
}

void CPrgCompileContext::ResolveMemberDeclaration(CPrgElement* element, CPrgElementCompilingData* data) {
    const int kind = element->GetKind();
    // Classes have no data type of their own, so their part ends with the base class.
    if (kind == kPrgKindClass) {
        ResolveClassBase(*this, element, data);
        return;
    }
    const int category = element->GetMemberCategory();
    // The property checks only report and set flags, working on texts and modifiers, which is why
    // they can run before the type is resolved.
    if (category == kPrgCatMemberVariable && element->IsPropertyVariable())
        CheckPropertyVariable(*this, element, data);
    if (kind == kPrgKindMethod && (element->GetMethodType() == kPrgMethodPropertyGetter ||
                                   element->GetMethodType() == kPrgMethodPropertySetter))
        CheckPropertyMethod(*this, element, data);
    if (!IsPrgTypedKind(kind)) return;
    CDataTypeRef type;
    const bool resolved = ResolveDeclaredType(element, type);
    // A variable, constant or parameter whose type failed goes on as 整数, so that later steps find
    // a usable type. A method is left out, since this would give it a return value.
    if (!resolved && kind != kPrgKindMethod) type = CDataTypeRef{kLangIdInt};
    if ((category == kPrgCatParameter || kind == kPrgKindMethod) && type.IsArray())
        CheckArrayParameter(*this, element, type);
    // Only a type that really resolved is compared with the value; comparing with the fallback 整数
    // would report a second error caused by the first. A refused value is emptied.
    if (resolved && HasInitialValueCategory(category) && !CheckInitialValue(element, data, type))
        element->SetValueText(u"");
    // Has to run before the next test, because it may set the reference bit on an open array or
    // clear it on a basic type.
    if (kind == kPrgKindVariable && category != kPrgCatParameter) ApplyReferenceRules(*this, element, type);
    if ((element->GetModifiers() & PRG_MOD_REFERENCE) && !IsEmptyText(element->GetValueText())) {
        ReportWithName(*this, element, kCompileMsgReferenceVariableInitialValue);
        element->SetValueText(u"");
        // The constant named as value is dropped together with the text; otherwise
        // CheckInitialConstantAndBaseCycle would still convert it.
        data->resolvedElement = nullptr;
    }
    if (HasTargetTrait(TARGET_VALUE_SEMANTICS) && kind != kPrgKindMethod && category != kPrgCatParameter &&
        type.IsArray() && type.dimensions[0] == 0)
        ReportCompileMessage(*this, element, kCompileMsgReferencesUnsupported);
    // Stored only here, after CheckArrayParameter may have cleared the array sizes, so that later
    // readers see the final type.
    data->dataType = type;
    const int methodType = element->GetMethodType();
    if (kind == kPrgKindMethod &&
        (methodType == kPrgMethodEventDefinition || methodType == kPrgMethodEventReceiver))
        CheckEventMethod(*this, element, type);
}

// With PECD_PROPERTY_GETTER the property's type is the return type, otherwise the type of the
// value parameter, which stands at index 1 behind the object of a static method and at 0
// elsewhere. The pointer leads into compile data and lasts no longer than that data. It is
// meaningful once ResolveMemberDeclaration has filled dataType.
const CDataTypeRef* GetPropertyType(const CPrgElement* method) {
    const CPrgElementCompilingData* data = method->GetCompilingData();
    if (!data) return nullptr;
    if (data->flags & PECD_PROPERTY_GETTER) return &data->dataType;
    const std::int64_t index = method->IsStatic() ? 1 : 0;
    // Guards a method with too few parameters, which CheckPropertyMethod has reported but which
    // still exists.
    if (method->GetGroup0Count() <= index) return nullptr;
    const CPrgElementCompilingData* value = method->GetGroup0ElementAt(index)->GetCompilingData();
    return value ? &value->dataType : nullptr;
}

void CPrgCompileContext::TidyBodiesAndResolveMemberDeclarations() {
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, &TidyAndResolveMemberDeclarationCallback,
                          nullptr, nullptr);
}

void CPrgCompileContext::CheckInitialConstantAndBaseCycle(CPrgElement* element,
                                                          CPrgElementCompilingData* data, CClassSet& ended) {
    // Left to a second walk because the constant may be declared after the element that names it,
    // and would then have no data type during the first.
    if (data->resolvedElement) {
        // A local copy is handed over by address, so a change made to it by the conversion check
        // does not reach data->resolvedElement.
        CPrgElement* constant = data->resolvedElement;
        if (!CheckValueConversion(data->dataType, &constant, element)) data->resolvedElement = nullptr;
        return;
    }
    if (element->GetKind() == kPrgKindClass) BreakBaseClassCycle(element, ended);
}

// Needs the whole first walk behind it: the conversions read each dataType, and a cycle can be
// followed only when the base links of all its classes are set.
void CPrgCompileContext::CheckInitialConstantsAndBaseCycles() {
    // One set lives for the whole walk and is handed to each BreakBaseClassCycle call, so
    // knowledge about finished classes can pass from one class to the next.
    CClassSet ended;
    walker.ForEachElement(kPrgKindAny, WALK_DECLARATIONS_ONLY, &CheckInitialConstantCallback, &ended,
                          nullptr);
}
