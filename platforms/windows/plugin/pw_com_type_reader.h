// What the COM wrapper takes from a type library: per type its identity, default and event interfaces
// and its functions, properties and constants, each COM type description mapped to one of the
// language's types. Failures are false results with an optional error text; nothing is thrown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "port/type_lib.h"

// COMTypeDesc flags.
enum : unsigned {
    kComTypeFont = 0x1,      // IFontDisp
    kComTypePicture = 0x2,   // IPictureDisp
    kComTypeOleColor = 0x4,  // the alias OLE_COLOR
    kComTypeHasDefault = 0x8,
    kComTypeOutput = 0x10,
    kComTypeArray = 0x20,
    kComTypeEnum = 0x40,  // the referenced type information is kept
};

// Program type codes (0: not supported).
enum : int {
    kComProgByte = 1,
    kComProgShort,
    kComProgInteger,
    kComProgVarInteger,
    kComProgLong,
    kComProgSingle,
    kComProgDouble,
    kComProgDate,
    kComProgBool,
    kComProgText,
    kComProgVariant,
    kComProgObject,
    kComProgFont,
    kComProgPicture
};

struct COMTypeDesc {
    VARTYPE vt = VT_EMPTY;
    int programType = 0;
    unsigned flags = 0;
    int pointerLevel = 0;
    CTypeLibValue defaultValue;
    HREFTYPE hreftype = 0;
    std::shared_ptr<CTypeInfo> typeInfo;  // enumerations and interfaces
};

struct COMParamRecord {
    std::u16string name;
    std::u16string doc;
    COMTypeDesc type;
};

struct COMMemberRecord {
    bool isConstant = false;
    std::u16string name;
    std::u16string doc;
    MEMBERID memberId = 0;
    int invokeKind = INVOKE_FUNC;
    int optionalCount = 0;
    int instanceOffset = -1;
    COMTypeDesc returnType;
    std::vector<COMParamRecord> params;
};

// COMTypeRecord flags.
enum : unsigned { kComRecordOcx = 0x1, kComRecordCreatable = 0x2, kComRecordEnum = 0x4 };

struct COMTypeRecord {
    std::shared_ptr<CTypeInfo> typeInfo;
    std::shared_ptr<CTypeInfo> defaultInterface;
    std::shared_ptr<CTypeInfo> eventInterface;
    unsigned flags = 0;
    GUID guid{};
    std::u16string name;
    std::u16string doc;
    std::vector<COMMemberRecord> members;
};

using COMTypeRecordList = std::vector<COMTypeRecord>;

bool ResolveTypeDesc(const CTypeInfo& typeInfo, const TYPEDESC& desc, COMTypeDesc& out);
// False for an unsupported code; true with programType 0 for no type.
bool MapToProgramType(COMTypeDesc& desc);
bool ReadParam(const CTypeInfo& typeInfo, const ELEMDESC& elem, std::u16string name, COMParamRecord& out);
bool ReadFunction(const CTypeInfo& typeInfo, const FUNCDESC& func, bool keepReturnParam,
                  COMMemberRecord& out);
bool ReadVariable(const CTypeInfo& typeInfo, const VARDESC& var, int invokeKind, COMMemberRecord& out);
void FindDefaultInterfaces(const CTypeInfo& coclass, std::shared_ptr<CTypeInfo>& defaultInterface,
                           std::shared_ptr<CTypeInfo>& eventInterface);
std::shared_ptr<CTypeInfo> FindDispatchView(const std::shared_ptr<CTypeInfo>& typeInfo);
// expectedLibrary: the library the type must lie in, or null.
bool ReadType(const std::shared_ptr<CTypeInfo>& typeInfo, bool ocx, const TLIBATTR* expectedLibrary,
              COMTypeRecord& out, CWString* error, bool keepReturnParams = false);
// On failure with an error text, error holds "<type name>: <reason>" and the record is cleared.
bool ReadTypeWithError(const std::shared_ptr<CTypeInfo>& typeInfo, bool ocx, const TLIBATTR* expectedLibrary,
                       COMTypeRecord& out, CWString& error, bool keepReturnParams = false);
// The index of the referenced type's record, read and appended when the list lacks it; -1 when it
// cannot be read (with its text appended to failures when there is one).
int TypeRecordFor(const std::shared_ptr<CTypeInfo>& typeInfo, COMTypeRecordList& records,
                  const TLIBATTR* expectedLibrary, std::vector<std::u16string>* failures);
std::u16string ProgramTypeName(const COMTypeDesc& desc, bool plain, COMTypeRecordList& records,
                               const TLIBATTR* expectedLibrary, std::vector<std::u16string>* failures);
