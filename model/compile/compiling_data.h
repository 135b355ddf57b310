// What the compiler front end keeps beside the program model while it compiles: the resolved data type,
// one compiling data per element, the converted value of an attribute record and the data of a compiled
// document. The model owns these records through its elements, attributes and documents and destroys them
// with their owners; the front end creates and fills them, and the back ends generate code from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "base/common_base.h"
#include "base/ptr_array.h"
#include "base/sort_array.h"
#include "base/text_property_table.h"
#include "base/wstring.h"

class CPrgDocData;
class CPrgElement;

inline constexpr int kMaxArrayDimensions = 8;

// A resolved data type: a basic type (keyword-table id 0 to 17), or a class, with up to eight array
// dimensions (a size of 0 is an open size). The type is none with id -1, no class and no dimension.
struct CDataTypeRef {
    std::int32_t basicTypeId = -1;  // -1 for a class type or none
    std::int32_t dimensionCount = 0;
    CPrgElement* classElement = nullptr;
    std::int32_t dimensions[kMaxArrayDimensions] = {};

    // The class when the type is a plain class (not an array), else null.
    CPrgElement* GetPlainClass() const { return dimensionCount <= 0 ? classElement : nullptr; }
    bool IsNone() const { return basicTypeId == -1 && !classElement && dimensionCount == 0; }
    bool IsArray() const { return dimensionCount > 0; }

    // Identifiers and classes equal.
    bool IsSameTypeIgnoringDims(const CDataTypeRef& other) const;
    // Identifiers, classes, dimension counts and every dimension size equal.
    bool IsSameType(const CDataTypeRef& other) const;
    // As IsSameType, but the sizes are not compared when either first size is open.
    bool IsSameTypeOpenDims(const CDataTypeRef& other) const;
    // No array, or an array whose first size is open.
    bool IsNotFixedArray() const;
    // No array, and a numeric basic type (0 to 7) or a class aliasing a native integer type.
    bool IsPlainValueType() const;
    // The same with the integer basic types 0 to 5.
    bool IsIntegralValueType() const;
    // The display name: a basic type's name, the word for the empty type, or package.class.
    const WCHAR* GetName(CWString& buffer) const;
    // The display name followed, for an array, by a blank and "[size]" or "[]" per dimension.
    const WCHAR* GetNameWithDims(CWString& buffer) const;
};

// First flag word of an element's compiling data.
inline constexpr std::uint32_t PECD_MADE_BY_COMPILER = 0x1;
inline constexpr std::uint32_t PECD_EMBEDDED_CODE = 0x2;
// A call of an embedded method replaced by the method's code, with two of the method's mark options.
inline constexpr std::uint32_t PECD_EMBEDDED_CALL = 0x4;
inline constexpr std::uint32_t PECD_EMBEDDED_CALL_HAS_BODY = 0x200;
inline constexpr std::uint32_t PECD_EMBEDDED_CALL_NO_END_SEM = 0x400;
inline constexpr std::uint32_t PECD_PROPERTY_VARIABLE = 0x8;
inline constexpr std::uint32_t PECD_PROPERTY_GETTER = 0x10;
inline constexpr std::uint32_t PECD_PROPERTY_SETTER = 0x20;
inline constexpr std::uint32_t PECD_CLASS_REFERENCE = 0x40;
inline constexpr std::uint32_t PECD_METHOD_REFERENCE = 0x80;
inline constexpr std::uint32_t PECD_IMMEDIATE_VALUE = 0x100;
inline constexpr std::uint32_t PECD_VIRTUAL = 0x800;
inline constexpr std::uint32_t PECD_OVERRIDABLE = 0x1000;
inline constexpr std::uint32_t PECD_NO_FLOW_CHECK = 0x2000;
inline constexpr std::uint32_t PECD_EMBEDDED_METHOD = 0x4000;
// Options of an embedded method's mark, copied by the front end for the back ends.
inline constexpr std::uint32_t PECD_EMBED_HAS_BODY = 0x8000;
inline constexpr std::uint32_t PECD_EMBED_HAS_LOOP_BODY = 0x10000;
inline constexpr std::uint32_t PECD_EMBED_NO_END_SEM = 0x20000;
inline constexpr std::uint32_t PECD_EMBED_LINEAL_PARENT = 0x40000;
inline constexpr std::uint32_t PECD_EMBED_OBJ_PARAM_POINTER = 0x80000;
inline constexpr std::uint32_t PECD_EMBED_TEXT_POINTER = 0x100000;
inline constexpr std::uint32_t PECD_EMBED_TEXT_POINTER_U8 = 0x200000;
inline constexpr std::uint32_t PECD_EMBED_MARK_OPTIONS = 0x3F8000;
inline constexpr std::uint32_t PECD_USED = 0x400000;
inline constexpr std::uint32_t PECD_NO_STATIC_MEMBERS = 0x800000;
inline constexpr std::uint32_t PECD_NO_CREATION = 0x1000000;
inline constexpr std::uint32_t PECD_NOT_INHERITABLE = 0x2000000;
inline constexpr std::uint32_t PECD_EMITTED = 0x4000000;
inline constexpr std::uint32_t PECD_GLOBAL_CLASS = 0x8000000;
inline constexpr std::uint32_t PECD_TEMPLATE_BASE = 0x10000000;
inline constexpr std::uint32_t PECD_KEPT_UNUSED = 0x20000000;
inline constexpr std::uint32_t PECD_CLASS_REACHED = 0x40000000;
inline constexpr std::uint32_t PECD_FORCE_OUTPUT = 0x80000000;

// Second flag word.
inline constexpr std::uint32_t PECD2_WARNED_UNINITIALISED = 0x1;
inline constexpr std::uint32_t PECD2_UNINITIALISED_ALLOWED = 0x2;  // of a member with "@允许未初始化"
inline constexpr std::uint32_t PECD2_NULL_INITIAL_VALUE = 0x2;     // of a variable initialised with 空对象
inline constexpr std::uint32_t PECD2_EXTENSIBLE_PARAMETER = 0x4;
inline constexpr std::uint32_t PECD2_CONSTANT_PARAMETER = 0x8;
inline constexpr std::uint32_t PECD2_HAS_MATCHING_METHOD = 0x10;
inline constexpr std::uint32_t PECD2_CALL_MATCHING_METHOD = 0x20;    // "@匹配方法" = "@call"
inline constexpr std::uint32_t PECD2_MATCHING_METHOD_MARKED = 0x40;  // given with a leading "@"
inline constexpr std::uint32_t PECD2_EMBEDDED_VALUE_TEXT = 0x80;     // a constant whose value is "@" and code
inline constexpr std::uint32_t PECD2_EXPLICIT_OUT_NAME = 0x100;
inline constexpr std::uint32_t PECD2_FOREIGN_CLASS_BY_VALUE =
    0x200;  // embedded code holds another class by value
inline constexpr std::uint32_t PECD2_REFERENCED = 0x400;
inline constexpr std::uint32_t PECD2_NOT_TO_COMPONENT = 0x800;
inline constexpr std::uint32_t PECD2_COMPONENT_EXPORT = 0x1000;
inline constexpr std::uint32_t PECD2_LIBRARY_CLASS = 0x2000;  // a top-level class of a library document
inline constexpr std::uint32_t PECD2_EXPORT_NEEDS_LIBRARY_CLASS = 0x4000;  // a library class an export needs
inline constexpr std::uint32_t PECD2_ALIAS_VERBATIM =
    0x8000;  // "@别名" copied unchanged from a template base
inline constexpr std::uint32_t PECD2_DEPRECATED_WARNING = 0x10000;
inline constexpr std::uint32_t PECD2_DEPRECATED_ERROR = 0x20000;
inline constexpr std::uint32_t PECD2_EMBED_CPP_BOOL = 0x40000;  // mark option of an embedded method
inline constexpr std::uint32_t PECD2_FROM_CONVERSION =
    0x80000;  // a method converting its parameter to the class
inline constexpr std::uint32_t PECD2_TO_CONVERSION = 0x100000;  // a method converting its class to its type
inline constexpr std::uint32_t PECD2_USED_AS_OBJECT = 0x200000;
inline constexpr std::uint32_t PECD2_NOT_COLLECTED = 0x800000;
inline constexpr std::uint32_t PECD2_PACKAGE_NAMES_MAY_DIFFER = 0x1000000;
inline constexpr std::uint32_t PECD_INTERFACE_DECLARATION = 0x4000000;
inline constexpr std::uint32_t PECD2_ALIAS_MEMBER = 0x8000000;

// Alias categories of a class: 1 program-native class, 2 native class, 3 native structure, 4 constant
// class, 5 aliases a native integer type with a valid range, 6 native value type, 7 native reference type.
inline constexpr std::int32_t kAliasCategoryProgramNative = 1;
inline constexpr std::int32_t kAliasCategoryNativeClass = 2;
inline constexpr std::int32_t kAliasCategoryNativeStruct = 3;
inline constexpr std::int32_t kAliasCategoryConstantClass = 4;
inline constexpr std::int32_t kAliasCategoryNativeInteger = 5;
inline constexpr std::int32_t kAliasCategoryNativeValue = 6;
inline constexpr std::int32_t kAliasCategoryNativeReference = 7;

// One replacement of a template type: entry N-1 of the list replaces 模板类型N.
struct TEMPLATE_REPLACEMENT {
    std::int32_t basicTypeId;
    CPrgElement* classElement;
};

// The lists and texts of the few elements that hold them: classes (dependencies, template bases, alias
// classes, template replacements, extension properties), embedded methods and lines (placements, body
// texts, macro names, name placeholders). Made on the first write, so that the records of statements and
// plain members stay small.
struct CPrgElementCompilingExtension : public CPoolAllocated {
    CNotSortedTextPropertyTable extProperties;
    CMPtrArray dependencies;
    CWString altOutName;
    CMPtrArray templateBases;
    CMPtrArray aliasClasses;
    CMPtrArray externalBases;
    CMMem replacementTypes;        // TEMPLATE_REPLACEMENT entries
    CMPtrArray placementLists[4];  // previous, next, parent and child embedded methods
    CWString bodyHeader;
    CWString bodyTail;
    CWString parameterDisplayText;
    CMPtrArray nameList;  // the elements the name placeholders of an embedded line stand for
    CWString macroName;
    std::uint32_t macroNameHash = 0;
    std::int32_t macroParameterCount = 0;
    CWString backEndText;
    CNumUniqueArray<CPrgElement*> dependants;
};

// What the compiler learns about a declaration (a package, class, member, parameter or local), and the
// links of the few statement nodes that carry one (an expanded call of an embedded method, a node typed by
// a constant class): output name, class relations and categories, the rules of a parameter, the back
// ends' working words and attached object. Made on the first write, so that the records of statement
// nodes, which are most of a program, stay small.
struct CPrgDeclarationCompilingData : public CPoolAllocated {
    constexpr CPrgDeclarationCompilingData() = default;
    ~CPrgDeclarationCompilingData();
    CPrgDeclarationCompilingData(const CPrgDeclarationCompilingData&) = delete;
    CPrgDeclarationCompilingData& operator=(const CPrgDeclarationCompilingData&) = delete;

    CWString outName;
    std::uint32_t outNameHash = 0;
    std::int32_t classPurpose = 0;
    CPrgElement* baseClass = nullptr;  // of a class; null ends the chain of bases
    CPrgElement* constructor = nullptr;
    CPrgElement* destructor = nullptr;
    CPrgElement* relatedElement = nullptr;
    CPrgElement* backEndElement = nullptr;
    CPrgElement* matchingMethod = nullptr;
    CPrgElement* relatedElement2 = nullptr;
    std::int64_t valueRangeMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t valueRangeMax = std::numeric_limits<std::int64_t>::max();
    std::uint64_t workingWords[2] = {};
    std::int32_t aliasCategory = -1;
    std::int32_t constClassType = -1;
    std::int32_t constClassLiteralType = -1;
    std::int32_t matchingTypeIndex = -1;
    std::int32_t requiredTypeMode = -1;
    std::int32_t returnTypePosition = -1;
    std::int32_t instanceTypeDepth = 0;
    // Of a method: the compile in which a walk found every declaration of its body at the body's top
    // level (see the front end's document walker); 0 for none.
    std::uint32_t flatBodyCompile = 0;
    // Of a method: where the run of statements that ends its body's top group begins, and that group's
    // change stamp when it was found (0 for none), so that a declarations-only walk of a flat body stops
    // before the run while the group is unchanged.
    std::uint64_t bodyTailStamp = 0;
    std::int64_t bodyTailStart = 0;
    CCommonBaseWithDestroyer* attachedObject = nullptr;  // owned
    CPrgElementCompilingExtension* extension = nullptr;  // owned: the element's lists and texts
};

// Everything the compiler learns about one element. Fields are set by the passes that own them;
// Reset gives every field its initial value. The record itself holds what every statement node has;
// what only declarations (and a few nodes) hold lives in parts made on the first write: the declaration
// part (Declaration() reads it, with the initial values when none was made; MakeDeclaration() makes it
// for a write) and, inside it, the extension of lists and texts (Extension(), MakeExtension()).
class CPrgElementCompilingData {
    // Owned, with the extension. First, beside the word in front of the record's block: releasing a
    // record reads the two, so that a release of many records reads one cache line of each, not two.
    CPrgDeclarationCompilingData* declaration = nullptr;

public:
    CPrgElementCompilingData() = default;
    ~CPrgElementCompilingData();
    CPrgElementCompilingData(const CPrgElementCompilingData&) = delete;
    CPrgElementCompilingData& operator=(const CPrgElementCompilingData&) = delete;

    // A record made with new comes from the plain allocator; the record of a statement line or node, of
    // which a compile makes and frees the most, from the compile's record chunks (NewForStatement).
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static CPrgElementCompilingData* NewForStatement();

    // Destroys the record and gives its memory back. Only for records made with new or NewForStatement.
    void Destroy() { delete this; }
    // Every field back to its initial value, texts and lists freed, the attached object destroyed; the
    // bound parameter stays when keepBoundParameter is set.
    void Reset(bool keepBoundParameter);

    bool IsEmbeddedMethod() const { return (flags & PECD_EMBEDDED_METHOD) != 0; }
    bool IsTemplateBase() const { return (flags & PECD_TEMPLATE_BASE) != 0; }
    // Stores the output name with its hash (0 for an empty name).
    void SetOutName(const WCHAR* name);
    // The alternative output name, or the empty text when it holds no character.
    const WCHAR* GetAltOutName() const { return Extension().altOutName.GetText(); }
    // Destroys the attached object held before and keeps this one.
    void SetAttachedObject(CCommonBaseWithDestroyer* object);
    CCommonBaseWithDestroyer* GetAttachedObject() const { return Declaration().attachedObject; }

    // The declaration's fields; the initial values when none was written.
    const CPrgDeclarationCompilingData& Declaration() const {
        return declaration ? *declaration : kNoDeclaration;
    }
    // The same for a write, made on first use.
    CPrgDeclarationCompilingData& MakeDeclaration();
    // The declaration part when one was made, else null.
    const CPrgDeclarationCompilingData* FindDeclaration() const { return declaration; }
    // The element's lists and texts; all empty when none was written.
    const CPrgElementCompilingExtension& Extension() const {
        return declaration && declaration->extension ? *declaration->extension : NoExtension();
    }
    // The same for a write, made on first use.
    CPrgElementCompilingExtension& MakeExtension();
    // The extension when one was made, else null (for a change that has nothing to do on empty lists).
    CPrgElementCompilingExtension* FindExtension() { return declaration ? declaration->extension : nullptr; }
    const CPrgElementCompilingExtension* FindExtension() const {
        return declaration ? declaration->extension : nullptr;
    }

    // The initial values, which Reset gives back.
    std::uint32_t flags = 0;
    std::uint32_t flags2 = 0;
    std::int32_t nodeId = -1;  // keyword-table id of a statement node's keyword, operator or command
    std::uint32_t flowStamp = 0;  // the flow analysis that visited the element last
    CDataTypeRef dataType;
    CPrgElement* sourceElement = nullptr;  // the user's element this one was made from
    CPrgElement* boundParameter = nullptr;
    CPrgElement* resolvedElement = nullptr;
    std::uint64_t lineElementId = 0;  // the element, or the statement line holding a node

private:
    // What the reads of a part that was never made see.
    static const CPrgDeclarationCompilingData kNoDeclaration;
    static const CPrgElementCompilingExtension& NoExtension();
};

// A program holds one record per statement node: within 104 bytes a record and the word in front of it
// take 112 bytes of a record chunk.
static_assert(sizeof(CPrgElementCompilingData) <= 104);

// The converted value of one attribute record, kept as the record's parsed value.
class CAttrCompilingData : public CCommonBaseWithDestroyer {
public:
    CAttrCompilingData() = default;
    // A copy of the attribute pass's value builder: its property-member path and its six values.
    explicit CAttrCompilingData(const CAttrCompilingData& builder);
    CAttrCompilingData& operator=(const CAttrCompilingData&) = delete;

    CMPtrArray propertyMembers;  // the property members a setting's name path went through
    std::int32_t attributeId = 0;
    std::uint32_t definitionFlags = 0;
    std::int64_t valueBasicType = -1;
    CPrgElement* valueClass = nullptr;
    CPrgElement* referencedConstant = nullptr;
    void* extra = nullptr;
};

// Flags of a compiled document.
inline constexpr std::uint32_t DOC_COMPILING_LIBRARY = 0x1;      // its path lies in the class-library folder
inline constexpr std::uint32_t DOC_COMPILING_EXPORT_NEED = 0x2;  // needed by a component export

// The front end's data of one compiled document, replaced at every compile.
class CDocCompilingData : public CCommonBaseWithDestroyer {
public:
    bool IsLibrary() const { return (flags & DOC_COMPILING_LIBRARY) != 0; }

    CNumUniqueArray<CPrgDocData*> usedDocuments;  // documents whose embedded macros it expanded
    CMPtrArray macroList;                         // its lines that define embedded macros
    std::uint32_t flags = 0;
};
