// Numbers of the compiler's messages that the program model returns or reports. The compiler's message
// catalogue holds the texts under the same numbers.
#pragma once

inline constexpr int kCompileMsgNone = 0;
inline constexpr int kCompileMsgNotStatement = 24;        // the element is not a statement
inline constexpr int kCompileMsgBadSyntax = 25;           // invalid syntax
inline constexpr int kCompileMsgMissingDoubleQuote = 26;  // closing double quote missing
inline constexpr int kCompileMsgMissingSingleQuote = 27;  // closing apostrophe missing
inline constexpr int kCompileMsgBracketMismatch = 28;     // bracket missing or not matching
inline constexpr int kCompileMsgNameAfterDot = 29;        // a dot must be followed by a name
inline constexpr int kCompileMsgMisplacedChar = 42;       // a character in an invalid place
inline constexpr int kCompileMsgEmptyTypeName = 46;       // data type name empty
inline constexpr int kCompileMsgBadPackageName = 47;      // invalid package name
inline constexpr int kCompileMsgBadTypeName = 48;         // invalid data type name
inline constexpr int kCompileMsgBasicTypeInPackage = 49;  // a basic type qualified by a package
inline constexpr int kCompileMsgTooManyDimensions = 50;   // more than six array dimensions
inline constexpr int kCompileMsgBadDimension = 51;        // invalid array dimension
inline constexpr int kCompileMsgNotArrayData = 52;        // not an array constant
inline constexpr int kCompileMsgBadArrayData = 53;        // invalid array constant
inline constexpr int kCompileMsgEmptyArrayData = 54;      // empty array constant
inline constexpr int kCompileMsgUnevenArrayData = 55;     // dimensions of different sizes
inline constexpr int kCompileMsgMixedArrayData = 56;      // elements of different types
inline constexpr int kCompileMsgAttrTableEnd = 65;        // end of the attribute list missing
inline constexpr int kCompileMsgBadAttrName = 67;         // invalid or unsupported attribute name
inline constexpr int kCompileMsgBadAttrValue = 68;        // invalid or unsupported attribute value
inline constexpr int kCompileMsgBadDocHeader = 69;        // first element is not the format declaration
inline constexpr int kCompileMsgUnknownDocFormat = 70;    // unknown document format
inline constexpr int kCompileMsgBadDocVersion = 71;       // unsupported document version
inline constexpr int kCompileMsgBadGroupPlace = 72;       // invalid element group position
inline constexpr int kCompileMsgBadElementPlace = 73;     // invalid element position
inline constexpr int kCompileMsgMissingBlockEnd = 74;     // end of code block missing
inline constexpr int kCompileMsgRejectedElements = 76;    // "%d" rejected elements follow
inline constexpr int kCompileMsgLineParseError = 79;      // line "%d": "%s", at "%s"
inline constexpr int kCompileMsgAttrNotApplicable = 158;  // attribute "%s" not allowed on "%s"
