/*
 * Turns COM type information into records of types, members and parameters, with type descriptions
 * reduced to program type codes. ReadType picks the view of a type to read, checks its kind and
 * library, gathers its functions and variables and then joins property accessors into single
 * records. A type description goes through ResolveTypeDesc and then MapToProgramType, because the
 * mapping works on the code, flags and pointer level that resolving leaves behind. The record list
 * doubles as a cache: naming a referenced type looks up its record and, when it is missing, reads
 * and appends it, so the list can grow while names are produced.
 */
#include "platforms/windows/plugin/pw_com_type_reader.h"

#include <algorithm>

#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "system/plugin_system_helpers.h"

namespace {

constexpr GUID kIUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIFontDisp{0xBEF6E003, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
constexpr GUID kIPictureDisp{0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
// An alias has its own GUID, but resolving goes on to the type behind it, so this id can be tested
// only while the alias is being followed.
constexpr GUID kOleColor{0x66504301, 0xBE0F, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// Aliases and pointer levels followed for one description before it counts as a cycle.
constexpr int kMaxResolveSteps = 32;

// Indexed by the kComProg codes 0 to 14, so the order must follow that enumeration; 0 gives the
// empty name. Codes 7 (double) and 8 (date) share one name.
const char16_t* const kPlainNames[] = {u"",       u"字节",       u"短整数",    u"整数",      u"变整数",
                                       u"长整数", u"单精度小数", u"小数",      u"小数",      u"逻辑型",
                                       u"文本型", u"COM变体型",  u"COM对象类", u"COM字体类", u"COM图片类"};
// Same index as kPlainNames. Codes 1 to 9 have a class name of their own for output parameters;
// from text (10) on both tables hold the same names.
const char16_t* const kOutputNames[] = {
    u"",       u"字节类",   u"短整数类", u"整数类",    u"变整数类",  u"长整数类",  u"单精度小数类", u"小数类",
    u"小数类", u"逻辑型类", u"文本型",   u"COM变体型", u"COM对象类", u"COM字体类", u"COM图片类"};

// Callers that want no text pass a null error. The extra FormatArg(0) keeps the array from having
// zero length when there are no values, and the count handed on leaves it out.
template <typename... A>
void SetError(CWString* error, int id, const A&... values) {
    if (!error) return;
    const FormatArg list[] = {FormatArg(values)..., FormatArg(0)};
    FormatCatalogueMessageV(id, FormatArgs(list, sizeof...(A)), *error);
}

// Default, output and colour flags are ignored, so a put whose parameter carries a default value
// still matches its get.
bool SameType(const COMTypeDesc& a, const COMTypeDesc& b) {
    return a.vt == b.vt && a.programType == b.programType && a.pointerLevel == b.pointerLevel &&
           (a.flags & (kComTypeArray | kComTypeEnum)) == (b.flags & (kComTypeArray | kComTypeEnum));
}

bool IsProperty(const COMMemberRecord& member) {
    return (member.invokeKind & (INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
}

// A read variable replaces the functions it stands for: a get without parameters of its type and, when
// it is writable, puts with its type as the one parameter.
void RemoveShadowedFunctions(std::vector<COMMemberRecord>& members, const COMMemberRecord& variable) {
    std::erase_if(members, [&](const COMMemberRecord& m) {
        if (m.isConstant || m.memberId != variable.memberId) return false;
        if (m.invokeKind == INVOKE_PROPERTYGET)
            return m.params.empty() && SameType(m.returnType, variable.returnType);
        const bool put = (m.invokeKind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
        return put && (variable.invokeKind & INVOKE_PROPERTYPUT) && m.params.size() == 1 &&
               SameType(m.params.front().type, variable.returnType);
    });
}

// A get without parameters takes in the put (or put by reference) of its member id whose one parameter
// has its type; records that keep parameters become plain functions.
void MergeProperties(std::vector<COMMemberRecord>& members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        COMMemberRecord& get = members[i];
        // The exact comparison skips writable variables, whose record already combines get and
        // put.
        if (get.isConstant || get.invokeKind != INVOKE_PROPERTYGET || !get.params.empty()) continue;
        for (std::size_t j = 0; j < members.size(); ++j) {
            const COMMemberRecord& put = members[j];
            if (j == i || put.isConstant || put.memberId != get.memberId || put.params.size() != 1 ||
                (put.invokeKind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) == 0 ||
                !SameType(put.params.front().type, get.returnType))
                continue;
            // Must come before the erase, which moves later records down, after which get and put
            // may refer to other elements.
            get.invokeKind |= put.invokeKind;
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(j));
            // With the get at i = 3 and its put at j = 1, the get moves to 2; stepping i back
            // makes the loop go on with 3, the record that used to be at 4.
            if (j < i) --i;
            // One put is taken per get. A second one, such as a put by reference beside a plain
            // put, keeps its parameter and turns into a function below.
            break;
        }
    }
    // Runs after the merging, because a put carries a parameter and would lose its property kind
    // before its get could find it.
    for (COMMemberRecord& member : members)
        if (!member.isConstant && !member.params.empty() && IsProperty(member))
            member.invokeKind = INVOKE_FUNC;
}

std::u16string GuidText(const GUID& guid) {
    CWString text;
    GuidToText(guid, text);
    return text.GetText();
}

}  // namespace

// Follows pointers, arrays and aliases one step per turn until a base type, enumeration or
// interface is reached, collecting pointer levels and flags on the way. An alias of a pointer to
// VT_I4 takes three turns and ends with vt VT_I4 and pointerLevel 1. out is reset first, so a
// caller has to add its own flags afterwards; a false result can leave it partly filled.
bool ResolveTypeDesc(const CTypeInfo& typeInfo, const TYPEDESC& desc, COMTypeDesc& out) {
    out = COMTypeDesc{};
    TYPEDESC current = desc;
    std::shared_ptr<CTypeInfo> owner;  // the type information the current description belongs to
    for (int step = 0; step < kMaxResolveSteps; ++step) {
        // A reference number has meaning only inside the type information that holds it, so after
        // an alias the lookup must go through the alias's own information, not the one passed in.
        const CTypeInfo& context = owner ? *owner : typeInfo;
        if (current.vt == VT_PTR || current.vt == VT_SAFEARRAY || current.vt == VT_CARRAY) {
            if (!current.inner) return false;
            if (current.vt == VT_PTR)
                ++out.pointerLevel;
            else
                out.flags |= kComTypeArray;
            const TYPEDESC inner = *current.inner;
            current = inner;
            continue;
        }
        if (current.vt != VT_USERDEFINED) {
            out.vt = current.vt;
            // Folded into the fixed-size codes so that SameType can match a VT_INT accessor with a
            // VT_I4 one.
            if (out.vt == VT_INT) out.vt = VT_I4;
            if (out.vt == VT_UINT) out.vt = VT_UI4;
            return true;
        }
        std::shared_ptr<CTypeInfo> referenced = context.GetRefTypeInfo(current.hreftype);
        if (!referenced) return false;
        const TYPEATTR& attr = referenced->GetTypeAttr();
        if (attr.typekind == TKIND_ALIAS) {
            // The colour meaning would be gone one step later, when only the type behind the alias
            // is left.
            if (attr.guid == kOleColor) out.flags |= kComTypeOleColor;
            const TYPEDESC aliased = attr.tdescAlias;
            current = aliased;
            owner = std::move(referenced);
            continue;
        }
        // This number is relative to the current context; typeInfo, set below, can be used without
        // knowing that context.
        out.hreftype = current.hreftype;
        if (attr.typekind == TKIND_ENUM) {
            out.vt = VT_I4;
            out.flags |= kComTypeEnum;
        } else {
            out.vt = attr.typekind == TKIND_DISPATCH ? VT_DISPATCH : VT_UNKNOWN;
            if (attr.guid == kIFontDisp) out.flags |= kComTypeFont;
            if (attr.guid == kIPictureDisp) out.flags |= kComTypePicture;
            // An interface value is itself a pointer, so one level belongs to the type: IFontDisp*
            // ends at level 0 and IFontDisp** at 1.
            if (out.pointerLevel > 0) --out.pointerLevel;
        }
        out.typeInfo = std::move(referenced);
        return true;
    }
    return false;  // a chain of aliases or pointers that does not end
}

// Expects the result of ResolveTypeDesc. Outside VT_VOID the pointer level has no influence on the
// code, so a pointer to VT_I4 maps to integer just as VT_I4 does.
bool MapToProgramType(COMTypeDesc& desc) {
    desc.programType = 0;
    if (desc.flags & kComTypeArray) {
        desc.programType = kComProgVariant;
        // An array travels as a variant whatever its elements are. With the flag left on,
        // ProgramTypeName would name it after the enumeration and generated calls would cast it to
        // an integer.
        desc.flags &= ~kComTypeEnum;
        return true;
    }
    const VARTYPE vt = desc.vt;
    if (vt == VT_VOID) {
        // A void pointer gets an integer code; plain void stays 0, which means no type and still
        // counts as success.
        if (desc.pointerLevel > 0) desc.programType = kComProgVarInteger;
        return true;
    }
    if (vt == VT_EMPTY || vt == VT_NULL) return true;
    // Has to precede the switch, whose default would turn these codes into integers. It rejects
    // VT_RECORD (36), for example, while VT_LPSTR (30) and VT_LPWSTR (31) lie between the ranges
    // and get through.
    if (vt == 15 || (vt >= VT_PTR && vt <= VT_USERDEFINED) || vt >= 32) return false;
    switch (vt) {
        case VT_I1:
        case VT_UI1:
            desc.programType = kComProgByte;
            break;
        case VT_I2:
        case VT_UI2:
            desc.programType = kComProgShort;
            break;
        case VT_I8:
        case VT_UI8:
            desc.programType = kComProgLong;
            break;
        case VT_R4:
            desc.programType = kComProgSingle;
            break;
        case VT_R8:
        case VT_CY:
        case VT_DECIMAL:
            desc.programType = kComProgDouble;
            break;
        case VT_DATE:
            desc.programType = kComProgDate;
            break;
        case VT_BOOL:
            desc.programType = kComProgBool;
            break;
        case VT_BSTR:
        case VT_LPSTR:
        case VT_LPWSTR:
            desc.programType = kComProgText;
            break;
        case VT_VARIANT:
            desc.programType = kComProgVariant;
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            desc.programType = (desc.flags & kComTypeFont)      ? kComProgFont
                               : (desc.flags & kComTypePicture) ? kComProgPicture
                                                                : kComProgObject;
            break;
        // Takes VT_I4 and VT_UI4 but also VT_ERROR and VT_HRESULT, so a function that returns an
        // HRESULT counts as returning an integer.
        default:
            desc.programType = kComProgInteger;
            break;
    }
    return true;
}

// Default and output flags are added after resolving, because ResolveTypeDesc clears the
// description it fills.
bool ReadParam(const CTypeInfo& typeInfo, const ELEMDESC& elem, std::u16string name, COMParamRecord& out) {
    out.name = std::move(name);
    if (!ResolveTypeDesc(typeInfo, elem.tdesc, out.type) || !MapToProgramType(out.type)) return false;
    if (elem.paramFlags & PARAMFLAG_FHASDEFAULT) {
        out.type.flags |= kComTypeHasDefault;
        out.type.defaultValue = elem.defaultValue;
    }
    if (elem.paramFlags & PARAMFLAG_FOUT) out.type.flags |= kComTypeOutput;
    return true;
}

// Builds the record of one function. A last parameter marked retval becomes the return type and is
// not listed: Method([in] long n, [out, retval] BSTR* s) is recorded with one parameter and a text
// result. With keepReturnParam, used for event interfaces, the parameters all stay listed and the
// function's own return type counts.
bool ReadFunction(const CTypeInfo& typeInfo, const FUNCDESC& func, bool keepReturnParam,
                  COMMemberRecord& out) {
    out = COMMemberRecord{};
    out.optionalCount = func.cParamsOpt;
    const bool put = (func.invkind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
    std::size_t listed = func.params.size();
    if (!keepReturnParam && listed > 0 && (func.params.back().paramFlags & PARAMFLAG_FRETVAL)) {
        --listed;
        // For a put the marked parameter is dropped without becoming a result; returnType keeps
        // programType 0.
        if (!put) {
            if (!ResolveTypeDesc(typeInfo, func.params.back().tdesc, out.returnType)) return false;
            // The parameter points to the place for the result, so one level is not part of the
            // result's type. It must go before the mapping, which looks at the level of VT_VOID,
            // and its removal lets SameType match this get with a put that takes the bare value.
            if (out.returnType.pointerLevel > 0) --out.returnType.pointerLevel;
            if (!MapToProgramType(out.returnType)) return false;
        }
    } else if (!put) {
        if (!ResolveTypeDesc(typeInfo, func.elemdescFunc.tdesc, out.returnType) ||
            !MapToProgramType(out.returnType))
            return false;
    }
    out.memberId = func.memid;
    out.invokeKind = func.invkind;
    // The first name is the member's own and the parameters follow, so parameter i has names[i +
    // 1]. The list may be shorter than the parameters.
    const std::vector<std::u16string> names = typeInfo.GetNames(func.memid, func.invkind);
    if (!names.empty()) out.name = names.front();
    typeInfo.GetDocumentation(func.memid, nullptr, &out.doc);
    for (std::size_t i = 0; i < listed; ++i) {
        std::u16string name = i + 1 < names.size() ? names[i + 1] : std::u16string();
        if (name.empty()) {
            CWString numbered;
            // SetError serves as a plain formatter here. An unnamed parameter gets a text with its
            // one-based position, since the generated code refers to parameters by name.
            SetError(&numbered, 53, static_cast<int>(i + 1));
            name = numbered.GetText();
        }
        COMParamRecord param;
        // One parameter that cannot be mapped gives up the whole function; ReadMembers then leaves
        // it out.
        if (!ReadParam(typeInfo, func.params[i], std::move(name), param)) return false;
        out.params.push_back(std::move(param));
    }
    return true;
}

// Gives a variable the form of a property or a constant. A constant is recorded as an integer with
// its value in returnType.defaultValue, whatever type it declares, so it needs no mapping; other
// variables fail when their type cannot be mapped.
bool ReadVariable(const CTypeInfo& typeInfo, const VARDESC& var, int invokeKind, COMMemberRecord& out) {
    out = COMMemberRecord{};
    out.memberId = var.memid;
    typeInfo.GetDocumentation(var.memid, &out.name, &out.doc);
    out.instanceOffset = var.varkind == VAR_PERINSTANCE ? var.oInst : -1;
    if (var.varkind == VAR_CONST) {
        out.isConstant = true;
        out.invokeKind = invokeKind & ~INVOKE_PROPERTYPUT;
        out.returnType.vt = VT_I4;
        out.returnType.programType = kComProgInteger;
        out.returnType.flags = kComTypeHasDefault;
        out.returnType.defaultValue = var.constValue;
        return true;
    }
    out.invokeKind = invokeKind;
    return ResolveTypeDesc(typeInfo, var.elemdescVar.tdesc, out.returnType) &&
           MapToProgramType(out.returnType);
}

// Takes the first default interface as the main one and the first default source as the event
// interface. Without a default that passes the checks, the first other interface that is not a
// source takes its place. Either result can end up null.
void FindDefaultInterfaces(const CTypeInfo& coclass, std::shared_ptr<CTypeInfo>& defaultInterface,
                           std::shared_ptr<CTypeInfo>& eventInterface) {
    defaultInterface.reset();
    eventInterface.reset();
    std::shared_ptr<CTypeInfo> fallback;
    for (int i = 0; i < coclass.GetTypeAttr().cImplTypes; ++i) {
        int flags = 0;
        HREFTYPE href = 0;
        if (!coclass.GetImplTypeFlags(i, flags) || (flags & IMPLTYPEFLAG_FRESTRICTED) ||
            !coclass.GetRefTypeOfImplType(i, href))
            continue;
        std::shared_ptr<CTypeInfo> implemented = coclass.GetRefTypeInfo(href);
        if (!implemented || (implemented->GetTypeAttr().wTypeFlags & TYPEFLAG_FHIDDEN)) continue;
        const bool isDefault = (flags & IMPLTYPEFLAG_FDEFAULT) != 0;
        const bool isSource = (flags & IMPLTYPEFLAG_FSOURCE) != 0;
        if (isDefault && isSource) {
            if (!eventInterface) eventInterface = std::move(implemented);
        } else if (isDefault) {
            if (!defaultInterface) defaultInterface = std::move(implemented);
        } else if (!isSource && !fallback) {
            fallback = std::move(implemented);
        }
    }
    if (!defaultInterface) defaultInterface = std::move(fallback);
    // The event interface is left as found, because ReadType applies FindDispatchView to whatever
    // it is given.
    if (defaultInterface) defaultInterface = FindDispatchView(defaultInterface);
}

// A dual interface can be described twice under one GUID, as an interface and as a dispatch
// interface. This prefers the dispatch form and returns the argument itself when the type is not a
// dispatchable interface or its library offers no such form. typeInfo must not be null.
std::shared_ptr<CTypeInfo> FindDispatchView(const std::shared_ptr<CTypeInfo>& typeInfo) {
    const TYPEATTR& attr = typeInfo->GetTypeAttr();
    if (attr.typekind != TKIND_INTERFACE || !(attr.wTypeFlags & TYPEFLAG_FDISPATCHABLE)) return typeInfo;
    if (std::shared_ptr<CTypeLib> library = typeInfo->GetContainingTypeLib()) {
        std::shared_ptr<CTypeInfo> view = library->GetTypeInfoOfGuid(attr.guid);
        if (view && view->GetTypeAttr().typekind == TKIND_DISPATCH) return view;
    }
    return typeInfo;
}

namespace {

bool IsSupportedKind(const TYPEATTR& attr) {
    if (attr.wTypeFlags & TYPEFLAG_FRESTRICTED) return false;
    switch (attr.typekind) {
        case TKIND_ENUM:
        case TKIND_MODULE:
        case TKIND_DISPATCH:
        case TKIND_COCLASS:
            return true;
        case TKIND_INTERFACE:
            return (attr.wTypeFlags & TYPEFLAG_FDISPATCHABLE) != 0;
        default:
            return false;
    }
}

// Libraries are matched by GUID alone; versions are not compared. A type whose library cannot be
// found is turned down as well.
bool CheckLibrary(const CTypeInfo& typeInfo, const TLIBATTR& expected, CWString* error) {
    std::shared_ptr<CTypeLib> library = typeInfo.GetContainingTypeLib();
    if (!library) {
        SetError(error, kPwMsgComNoContainingLibrary);
        return false;
    }
    const GUID& own = library->GetLibAttr().guid;
    if (own == expected.guid) return true;
    SetError(error, kPwMsgComOtherLibrary, GuidText(own).c_str(), GuidText(expected.guid).c_str());
    return false;
}

// Functions go in first, because each variable read afterwards removes the accessors it replaces
// from the list so far. Hidden or restricted members and those that cannot be mapped are left out
// without an error.
void ReadMembers(const CTypeInfo& source, bool isEnum, bool keepReturnParams,
                 std::vector<COMMemberRecord>& members) {
    const TYPEATTR& attr = source.GetTypeAttr();
    if (!isEnum) {
        for (int i = 0; i < attr.cFuncs; ++i) {
            FUNCDESC func;
            COMMemberRecord member;
            if (!source.GetFuncDesc(i, func) || (func.wFuncFlags & (FUNCFLAG_FRESTRICTED | FUNCFLAG_FHIDDEN)))
                continue;
            if (ReadFunction(source, func, keepReturnParams, member)) members.push_back(std::move(member));
        }
    }
    for (int i = 0; i < attr.cVars; ++i) {
        VARDESC var;
        COMMemberRecord member;
        // The flags are compared as a number: hidden is 0x40, so that bit or a higher one, such as
        // restricted (0x80), leaves the variable out, while read-only (0x1) passes.
        if (!source.GetVarDesc(i, var) || var.wVarFlags >= VARFLAG_FHIDDEN) continue;
        if (isEnum && var.varkind != VAR_CONST) continue;
        const int invoke =
            INVOKE_PROPERTYGET | ((var.wVarFlags & VARFLAG_FREADONLY) ? 0 : INVOKE_PROPERTYPUT);
        if (!ReadVariable(source, var, invoke, member)) continue;
        RemoveShadowedFunctions(members, member);
        members.push_back(std::move(member));
    }
}

}  // namespace

// A false result may leave out partly filled; ReadTypeWithError is the form that clears it.
// keepReturnParams lists retval parameters and also skips the search for a coclass's interfaces.
bool ReadType(const std::shared_ptr<CTypeInfo>& given, bool ocx, const TLIBATTR* expectedLibrary,
              COMTypeRecord& out, CWString* error, bool keepReturnParams) {
    out = COMTypeRecord{};
    if (!given) {
        SetError(error, kPwMsgComTypeInfoFailed);
        return false;
    }
    std::shared_ptr<CTypeInfo> typeInfo = FindDispatchView(given);
    const TYPEATTR& attr = typeInfo->GetTypeAttr();
    if (!IsSupportedKind(attr)) {
        // A request for IUnknown itself fails without an error text, so callers have nothing to
        // report.
        if (!(attr.typekind == TKIND_INTERFACE && attr.guid == kIUnknown))
            SetError(error, kPwMsgComUnsupportedKind, static_cast<int>(attr.typekind));
        return false;
    }
    if (expectedLibrary && !CheckLibrary(*typeInfo, *expectedLibrary, error)) return false;
    // The control flag makes a type an OCX even when the caller did not ask for one, and an OCX
    // counts as creatable.
    const bool control = (attr.wTypeFlags & TYPEFLAG_FCONTROL) != 0;
    if (control || ocx || (attr.wTypeFlags & TYPEFLAG_FCANCREATE)) out.flags |= kComRecordCreatable;
    if (control || ocx) out.flags |= kComRecordOcx;
    if (attr.typekind == TKIND_ENUM) {
        out.flags |= kComRecordEnum;
    } else if (attr.typekind == TKIND_COCLASS && !keepReturnParams) {
        FindDefaultInterfaces(*typeInfo, out.defaultInterface, out.eventInterface);
    }
    out.typeInfo = typeInfo;
    out.guid = attr.guid;
    typeInfo->GetDocumentation(MEMBERID_NIL, &out.name, &out.doc);
    std::shared_ptr<CTypeInfo> source = typeInfo;
    if (out.flags & kComRecordOcx) {
        // A control's members come from its default interface, while name, GUID and documentation
        // stay those of the type itself.
        if (!out.defaultInterface) {
            SetError(error, kPwMsgComOcxTypeInfoFailed);
            return false;
        }
        source = out.defaultInterface;
    }
    ReadMembers(*source, (out.flags & kComRecordEnum) != 0, keepReturnParams, out.members);
    const TYPEATTR& sourceAttr = source->GetTypeAttr();
    // A module with constants and no functions is treated as an enumeration. all_of is also true
    // for an empty list, so a module whose variables were all left out gets the flag too and is
    // rejected below as empty.
    if (attr.typekind == TKIND_MODULE && sourceAttr.cFuncs == 0 && sourceAttr.cVars > 0 &&
        std::all_of(out.members.begin(), out.members.end(),
                    [](const COMMemberRecord& m) { return m.isConstant; }))
        out.flags |= kComRecordEnum;
    MergeProperties(out.members);
    if ((out.flags & kComRecordEnum) && out.members.empty()) {
        SetError(error, kPwMsgComEmptyEnumeration);
        return false;
    }
    return true;
}

// A failure without a reason, as for IUnknown, leaves error empty, which TypeRecordFor and
// CollectWrapperRecords take as nothing to report.
bool ReadTypeWithError(const std::shared_ptr<CTypeInfo>& typeInfo, bool ocx, const TLIBATTR* expectedLibrary,
                       COMTypeRecord& out, CWString& error, bool keepReturnParams) {
    CWString reason;
    error.Assign(u"");
    if (ReadType(typeInfo, ocx, expectedLibrary, out, &reason, keepReturnParams)) return true;
    out = COMTypeRecord{};
    if (reason.GetLength() > 0 && typeInfo) {
        std::u16string name;
        typeInfo->GetDocumentation(MEMBERID_NIL, &name, nullptr);
        error.Format(u"%s: %s", name.c_str(), reason.GetText());
    }
    return false;
}

// The result is an index, which stays valid when an append moves the records; references into the
// list do not.
int TypeRecordFor(const std::shared_ptr<CTypeInfo>& typeInfo, COMTypeRecordList& records,
                  const TLIBATTR* expectedLibrary, std::vector<std::u16string>* failures) {
    if (!typeInfo) return -1;
    const GUID& guid = typeInfo->GetTypeAttr().guid;
    // Types without a GUID would all look equal by it, so they are compared through IsSame.
    const bool hasGuid = !(guid == GUID{});
    for (std::size_t i = 0; i < records.size(); ++i) {
        const COMTypeRecord& record = records[i];
        if (hasGuid ? record.guid == guid : (record.typeInfo && record.typeInfo->IsSame(*typeInfo)))
            return static_cast<int>(i);
    }
    COMTypeRecord record;
    CWString error;
    if (!ReadTypeWithError(typeInfo, false, expectedLibrary, record, error)) {
        if (failures && error.GetLength() > 0) failures->push_back(error.GetText());
        return -1;
    }
    records.push_back(std::move(record));
    return static_cast<int>(records.size() - 1);
}

// Enumerations and general objects are named after their own wrapper record, which may append that
// record to the list. When it cannot be had, the name falls back on the tables, in plain form 整数
// for an enumeration.
std::u16string ProgramTypeName(const COMTypeDesc& desc, bool plain, COMTypeRecordList& records,
                               const TLIBATTR* expectedLibrary, std::vector<std::u16string>* failures) {
    const int code = std::clamp(desc.programType, 0, static_cast<int>(kComProgPicture));
    if (code == kComProgObject || (desc.flags & kComTypeEnum)) {
        const int index = TypeRecordFor(desc.typeInfo, records, expectedLibrary, failures);
        if (index >= 0) return records[static_cast<std::size_t>(index)].name;
    }
    const bool output = !plain && (desc.flags & kComTypeOutput);
    return output ? kOutputNames[code] : kPlainNames[code];
}
