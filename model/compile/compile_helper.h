// The platform back end's services to the compiler front end and the program model: the message sink
// that shows and counts compile messages, and the few answers about the target (literals, native type
// names, identifiers, output names, argument counts, classes kept or treated specially).
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgElement;

// Shows the messages of a compile and counts its errors and warnings.
class IMessageOuter {
public:
    // Shows one message (kind 0 information, 2 warning, 3 error) on the element (null: the whole
    // compile). Every implementation counts kind 3 in the error count and kind 2 in the warning count.
    virtual std::int64_t OutputMessage(CPrgElement* element, int kind, const WCHAR* text) {
        CountMessage(kind);
        return 0;
    }
    virtual void FlushMessages() {}

    std::int64_t GetErrorCount() const { return m_errorCount; }
    std::int64_t GetWarningCount() const { return m_warningCount; }

protected:
    ~IMessageOuter() = default;
    void CountMessage(int kind) {
        if (kind == 3) ++m_errorCount;
        if (kind == 2) ++m_warningCount;
    }

    std::int64_t m_errorCount = 0;
    std::int64_t m_warningCount = 0;
};

// Name classes of output names.
inline constexpr int kNameClassMember = 0;
inline constexpr int kNameClassPackage = 1;
inline constexpr int kNameClassClass = 2;

class ICompileHelper : public IMessageOuter {
public:
    // Whether the project type supports the global platform-specific attribute of that (negative) id.
    virtual bool IsGlobalAttributeSupported(int attributeId) = 0;
    // The target language's form of a literal of the basic type (keyword-table id), written into out
    // or returned as another text; null or an empty text when there is nothing to write.
    virtual const WCHAR* FormatLiteral(int basicTypeId, const WCHAR* literal, CWString& out) = 0;
    // A class that is kept although nothing uses it.
    virtual bool IsClassAlwaysKept(const CPrgElement* classElement) = 0;
    // A class the platform treats specially: reachability and component export leave it alone.
    virtual bool IsPlatformMarkedClass(const CPrgElement* classElement) = 0;
    // Whether the proposed output name of that name class is to be hidden under a generated name.
    virtual bool IsNameHidden(int namingMode, int nameClass, const WCHAR* name) = 0;
    // The output name as it is to be written where it is used, after the output written so far.
    virtual const WCHAR* MapOutputName(const CPrgElement* element, const WCHAR* outName,
                                       const WCHAR* writtenSoFar, bool noParentheses, CWString& out) = 0;
    // An identifier of ASCII characters for the name.
    virtual const WCHAR* MakeAsciiIdentifier(const WCHAR* name, CWString& out) = 0;
    // The target's name of a basic type (-1: of the class named by className, used as a scope when
    // asScope is set); null when the target does not support the type.
    virtual const WCHAR* GetNativeTypeName(int basicTypeId, const WCHAR* className, bool asScope,
                                           const CPrgElement* classElement, bool stripPointer,
                                           CWString& out) = 0;
    // The number of arguments of a parenthesised argument text: 0 for an empty list, -1 when malformed.
    virtual std::int64_t CountCallArguments(const WCHAR* argumentText) = 0;

protected:
    ~ICompileHelper() = default;
};
