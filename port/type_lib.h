// Our own reader of COM type libraries in place of OLE Automation's type information: the "MSFT" form
// of a ".tlb" file, or the "TYPELIB" resource of a PE file (".dll", ".ocx", ".exe"). The whole file is
// decoded and checked when it is loaded, so the accessors never read outside it; a library that
// names another one (importlib) finds that file by its name part beside its own file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "port/win_types.h"

using VARTYPE = std::uint16_t;
using MEMBERID = std::int32_t;
using HREFTYPE = std::int32_t;

inline constexpr MEMBERID MEMBERID_NIL = -1;

enum TYPEKIND : int {
    TKIND_ENUM = 0,
    TKIND_RECORD,
    TKIND_MODULE,
    TKIND_INTERFACE,
    TKIND_DISPATCH,
    TKIND_COCLASS,
    TKIND_ALIAS,
    TKIND_UNION
};

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_TYPEMASK = 0x0FFF
};

enum : std::uint16_t {
    TYPEFLAG_FAPPOBJECT = 0x1,
    TYPEFLAG_FCANCREATE = 0x2,
    TYPEFLAG_FHIDDEN = 0x10,
    TYPEFLAG_FCONTROL = 0x20,
    TYPEFLAG_FDUAL = 0x40,
    TYPEFLAG_FRESTRICTED = 0x200,
    TYPEFLAG_FDISPATCHABLE = 0x1000
};
enum : std::uint16_t { FUNCFLAG_FRESTRICTED = 0x1, FUNCFLAG_FSOURCE = 0x2, FUNCFLAG_FHIDDEN = 0x40 };
enum : std::uint16_t { VARFLAG_FREADONLY = 0x1, VARFLAG_FHIDDEN = 0x40 };
enum : int { IMPLTYPEFLAG_FDEFAULT = 0x1, IMPLTYPEFLAG_FSOURCE = 0x2, IMPLTYPEFLAG_FRESTRICTED = 0x4 };
enum : std::uint16_t {
    PARAMFLAG_FIN = 0x1,
    PARAMFLAG_FOUT = 0x2,
    PARAMFLAG_FLCID = 0x4,
    PARAMFLAG_FRETVAL = 0x8,
    PARAMFLAG_FOPT = 0x10,
    PARAMFLAG_FHASDEFAULT = 0x20
};
enum : int { INVOKE_FUNC = 1, INVOKE_PROPERTYGET = 2, INVOKE_PROPERTYPUT = 4, INVOKE_PROPERTYPUTREF = 8 };
enum : int {
    FUNC_VIRTUAL = 0,
    FUNC_PUREVIRTUAL = 1,
    FUNC_NONVIRTUAL = 2,
    FUNC_STATIC = 3,
    FUNC_DISPATCH = 4
};
enum : int { VAR_PERINSTANCE = 0, VAR_STATIC = 1, VAR_CONST = 2, VAR_DISPATCH = 3 };

// A type description: a simple code, or a pointer, safe array or fixed array of an inner type, or a
// reference to another type (VT_USERDEFINED with its handle).
struct TYPEDESC {
    VARTYPE vt = VT_EMPTY;
    std::shared_ptr<const TYPEDESC> inner;
    HREFTYPE hreftype = 0;
};

// A stored value (a default value or a constant): the code it was stored with and its value; dates
// and currency keep their number as a real.
struct CTypeLibValue {
    enum Kind { kNone, kInteger, kReal, kText, kBoolean };
    VARTYPE vt = VT_EMPTY;
    Kind kind = kNone;
    std::int64_t integer = 0;
    double real = 0;
    std::u16string text;
};

struct ELEMDESC {
    TYPEDESC tdesc;
    std::uint16_t paramFlags = 0;
    CTypeLibValue defaultValue;  // with PARAMFLAG_FHASDEFAULT
};

struct FUNCDESC {
    MEMBERID memid = 0;
    int funckind = FUNC_PUREVIRTUAL;
    int invkind = INVOKE_FUNC;
    int callconv = 0;
    int cParamsOpt = 0;
    int oVft = 0;
    std::uint16_t wFuncFlags = 0;
    ELEMDESC elemdescFunc;
    std::vector<ELEMDESC> params;
};

struct VARDESC {
    MEMBERID memid = 0;
    int varkind = VAR_PERINSTANCE;
    std::uint16_t wVarFlags = 0;
    ELEMDESC elemdescVar;
    std::int32_t oInst = 0;    // per-instance variables
    CTypeLibValue constValue;  // VAR_CONST
};

struct TYPEATTR {
    GUID guid{};
    TYPEKIND typekind = TKIND_ENUM;
    std::uint16_t wTypeFlags = 0;
    int cFuncs = 0;
    int cVars = 0;
    int cImplTypes = 0;
    TYPEDESC tdescAlias;  // TKIND_ALIAS
};

struct TLIBATTR {
    GUID guid{};
    std::uint32_t lcid = 0;
    int syskind = 0;
    std::uint16_t wMajorVerNum = 0;
    std::uint16_t wMinorVerNum = 0;
    std::uint16_t wLibFlags = 0;
};

bool operator==(const GUID& a, const GUID& b);

class CTypeLib;
struct CTypeLibData;
struct CTypeInfoData;

// One type of a library. A dual interface has two views: the library lists its dispatch view, whose
// functions return the [retval] parameter's type in place of the result code; GetRefTypeOfImplType(-1)
// names its interface view.
class CTypeInfo {
public:
    CTypeInfo(std::shared_ptr<CTypeLib> library, int index, bool interfaceView);

    const TYPEATTR& GetTypeAttr() const { return m_attr; }
    bool GetFuncDesc(int index, FUNCDESC& out) const;
    bool GetVarDesc(int index, VARDESC& out) const;
    // The member's name, then its parameters' names (empty for a parameter without one); none when the
    // member does not exist. A property's get and put share the member id: invkind (when not 0) picks
    // the function of that invocation kind.
    std::vector<std::u16string> GetNames(MEMBERID memid, int invkind = 0) const;
    // Name and documentation of the type (MEMBERID_NIL) or of a member; false when there is none.
    bool GetDocumentation(MEMBERID memid, std::u16string* name, std::u16string* doc) const;
    bool GetImplTypeFlags(int index, int& flags) const;
    bool GetRefTypeOfImplType(int index, HREFTYPE& out) const;
    std::shared_ptr<CTypeInfo> GetRefTypeInfo(HREFTYPE hreftype) const;
    // The library that holds the type, and the type's index there; null for a type of a library
    // whose file was not found (only its identity is known then).
    std::shared_ptr<CTypeLib> GetContainingTypeLib(int* index = nullptr) const;
    bool IsSame(const CTypeInfo& other) const;

private:
    const CTypeInfoData& Data() const;
    friend class CTypeLib;
    CTypeInfo() = default;

    std::shared_ptr<CTypeLib> m_library;
    int m_index = -1;
    bool m_interfaceView = false;
    TYPEATTR m_attr;
};

class CTypeLib : public std::enable_shared_from_this<CTypeLib> {
public:
    // Loads a type library file, or the first "TYPELIB" resource of a PE file; null with the reason in
    // error when the file cannot be read or is not a valid type library.
    static std::shared_ptr<CTypeLib> Load(const std::string& osPath, std::string* error = nullptr);
    // The same over bytes in memory; imported libraries are looked for in folder (none when empty).
    static std::shared_ptr<CTypeLib> LoadBytes(const std::uint8_t* data, std::size_t size,
                                               const std::string& folder, std::string* error = nullptr);

    const TLIBATTR& GetLibAttr() const;
    int GetTypeInfoCount() const;
    std::shared_ptr<CTypeInfo> GetTypeInfo(int index);
    TYPEKIND GetTypeInfoType(int index) const;
    std::shared_ptr<CTypeInfo> GetTypeInfoOfGuid(const GUID& guid);
    // Name and documentation of the library (index -1) or of a type.
    bool GetDocumentation(int index, std::u16string* name, std::u16string* doc) const;

    ~CTypeLib();

private:
    friend class CTypeInfo;
    CTypeLib();
    static std::shared_ptr<CTypeLib> LoadNested(const std::string& osPath, int depth, std::string* error);
    static std::shared_ptr<CTypeLib> FromBytes(const std::uint8_t* data, std::size_t size,
                                               const std::string& folder, int depth, std::string* error);
    std::shared_ptr<CTypeInfo> ImportedType(int impInfoOffset);

    std::unique_ptr<CTypeLibData> m_data;
    std::map<int, std::shared_ptr<CTypeLib>> m_imports;  // by import file offset; null when missing
};
