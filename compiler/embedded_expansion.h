// The expansion of the @-markers of one line of embedded target code: the scanner that finds each marker
// and reads its name and options, and the writers of each marker kind. Names and call arguments are
// written as placeholders; the elements and argument indices they stand for go to ordered lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ptr_array.h"
#include "base/wstring.h"
#include "compiler/compile_message.h"

class CPrgCompileContext;
class CPrgElement;
struct CDataTypeRef;

// The kinds of markers, in the order the scanner tries their keywords.
enum EmbeddedMarkerKind : int {
    kMarkerPath = 0,             // @<
    kMarkerPathAlone = 1,        // @n<
    kMarkerDataType = 2,         // @dt<
    kMarkerFullDataType = 3,     // @fdt<
    kMarkerIsValueClass = 4,     // @dtat_vcls<
    kMarkerIsNativeClass = 5,    // @dtat_ncls<
    kMarkerIsClass = 6,          // @dtat_cls<
    kMarkerIsNotClass = 7,       // @dtat_not_cls<
    kMarkerConstantText = 8,     // @pvpt<
    kMarkerConstantName = 9,     // @pvpn<
    kMarkerArgumentType = 10,    // @pdt<
    kMarkerArgumentKind = 11,    // @pdt2<
    kMarkerArgumentDims = 12,    // @pad<
    kMarkerArgumentLetter = 13,  // @pdt_ch<
    kMarkerArgumentTypes = 14,   // @pdt_list<
    kMarkerPackage = 15,         // @pkg<
    kMarkerConvention = 16,      // @an<
    kMarkerSpecial = 17,         // @sn<
};

// The text that stands for the code of one call argument.
inline constexpr const WCHAR* kArgumentPlaceholder = u"@<-=!p!=->";

// What joins the arguments of an extensible parameter in embedded code.
inline constexpr const WCHAR* kDefaultArgumentSeparator = u", ";

// The method's last parameter takes any number of arguments.
bool HasExtensibleLastParameter(const CPrgElement* method);

// The number in decimal digits.
std::u16string DecimalText(std::int64_t value);

// One marker as the scanner read it.
struct EMBEDDED_MARKER {
    int kind;
    std::u16string name;                   // trimmed
    std::u16string tail;                   // the conditional text of a type test
    bool alone = false;                    // option n, or an @n< marker
    bool drop = false;                     // option e
    bool boolean = false;                  // option b
    std::int64_t followingArguments = -1;  // items of a parenthesised text right after the marker
};

class CEmbeddedExpansion {
public:
    // method is the called embedded method (at a call site, and in check-only mode the method whose body
    // the line is); separator is the separator of an extensible parameter's arguments, null when none.
    CEmbeddedExpansion(CPrgCompileContext& context, CPrgElement* line, CPrgElement* useSite,
                       CPrgElement* method, bool checkOnly, const WCHAR* separator);

    // True when the whole text was expanded, also when option e dropped it (the output is then empty).
    bool Run(const std::u16string& text);

    std::u16string out;
    CMPtrArray names;
    std::vector<std::int64_t> arguments;

    // What a marker writer answers.
    enum Outcome { kFailed, kDone, kDropLine };

private:
    Outcome ExpandMarker(const EMBEDDED_MARKER& marker);
    // Path markers (embedded_marker_paths.cpp).
    Outcome ExpandPath(const EMBEDDED_MARKER& marker);
    Outcome ExpandParameterPath(const EMBEDDED_MARKER& marker, const std::vector<std::u16string>& parts,
                                std::int64_t parameterIndex);
    Outcome ExpandMemberParts(const EMBEDDED_MARKER& marker, const std::vector<std::u16string>& parts,
                              std::size_t first, CPrgElement* cls, bool classPrefix, std::u16string& text,
                              CMPtrArray& found);
    // Data-type and parameter markers (embedded_marker_types.cpp).
    Outcome ExpandDataType(const EMBEDDED_MARKER& marker);
    Outcome ExpandArgumentMarker(const EMBEDDED_MARKER& marker);
    Outcome ExpandArgumentTypes(const EMBEDDED_MARKER& marker, std::int64_t parameterIndex);
    // The type a type-test marker tests; false when it failed (reported).
    bool ReadTestedType(const EMBEDDED_MARKER& marker, CDataTypeRef& type, bool& found);
    // The type a data-type name names: a basic type, a template type of the line's class, or a class.
    // found is false for a class name that names none (reported unless quiet).
    bool ResolveTypeName(const std::u16string& name, bool quiet, CDataTypeRef& type, bool& found);
    // Appends a class's placeholder or a basic type's native name; false after message 323.
    bool WriteTypeName(const CDataTypeRef& type, bool fullType, bool alone, std::u16string& text,
                       CMPtrArray& found);
    // Special names, packages and convention names (embedded_special_names.cpp).
    Outcome ExpandSpecialName(const EMBEDDED_MARKER& marker);
    Outcome ExpandPackage(const EMBEDDED_MARKER& marker);
    Outcome ExpandConvention(const EMBEDDED_MARKER& marker);
    // The name placeholder of the element; the message (on the line) when there is none.
    Outcome WriteNameOf(CPrgElement* element, const EMBEDDED_MARKER& marker, int missingMessage);

    // The parameter of the called method with that name (1-based), 0 when none.
    std::int64_t FindParameter(const std::u16string& name) const;
    CPrgElement* GetParameter(std::int64_t index) const;
    // The operand of the call bound to argument index (1-based), null when the call has none.
    CPrgElement* GetArgument(std::int64_t index) const;
    std::int64_t GetArgumentCount() const;
    bool AtCallSite() const { return m_method && !m_checkOnly; }
    // Messages about parameters go on the use site (the call), the others on the line.
    template <typename... A>
    void Report(CPrgElement* element, int id, const A&... args);
    void WriteBoolean(bool value, std::u16string& text);
    void WriteArgumentPlaceholder(std::int64_t index, bool alone, std::u16string& text);
    // Appends the element's name placeholder (of the full type name with fullType) to text and found.
    static void WritePlaceholder(CPrgElement* element, bool alone, bool fullType, std::u16string& text,
                                 CMPtrArray& found);
    void Commit(const std::u16string& text, const CMPtrArray& found);
    // After a failed type test: the marker's line goes when nothing but blanks stands on it.
    void DropEmptyTestLine(const std::u16string& text, std::size_t& position);

    CPrgCompileContext& m_context;
    CPrgElement* m_line;
    CPrgElement* m_useSite;
    CPrgElement* m_method;
    bool m_checkOnly;
    const WCHAR* m_separator;
    std::u16string m_scopeSeparator;
    std::u16string m_memberSeparator;
    std::u16string m_randomNames[10];
    std::vector<std::int64_t> m_usedParameters;
    bool m_objectUsed = false;
};

template <typename... A>
void CEmbeddedExpansion::Report(CPrgElement* element, int id, const A&... args) {
    ReportCompileMessage(m_context, element, id, args...);
}
