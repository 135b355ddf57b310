// The numbers by which a program element says what it is: its kind, its member category (kind and
// position together) and its method type. Shared by the program model, the attribute rules and the compiler.
#pragma once

// Element kinds.
inline constexpr int kPrgKindAny = -1;
inline constexpr int kPrgKindTextLine = 0;  // blank line, comment line or line of embedded target code
inline constexpr int kPrgKindStatement = 1;
inline constexpr int kPrgKindPackage = 2;
inline constexpr int kPrgKindClass = 3;
inline constexpr int kPrgKindConstant = 4;
inline constexpr int kPrgKindVariable = 5;
inline constexpr int kPrgKindMethod = 6;
inline constexpr int kPrgKindCount = 7;

// Member categories: the kinds 0 to 3 stand for themselves; 4 to 7 and 11 are never produced.
inline constexpr int kPrgCatNone = -1;
inline constexpr int kPrgCatMemberConstant = 8;  // in a class or at the top level
inline constexpr int kPrgCatLocalConstant = 9;
inline constexpr int kPrgCatMemberVariable = 10;  // in a class or at the top level (global)
inline constexpr int kPrgCatLocalVariable = 12;
inline constexpr int kPrgCatParameter = 13;
inline constexpr int kPrgCatMethod = 14;
inline constexpr int kPrgCatStaticMethod = 15;
inline constexpr int kPrgCatPropertyGetter = 16;
inline constexpr int kPrgCatPropertySetter = 17;
inline constexpr int kPrgCatEventDefinition = 18;
inline constexpr int kPrgCatEventReceiver = 19;

// Method types of methods, and the sub-types that statements keep in the same field.
inline constexpr int kPrgMethodTypeNone = -1;  // ordinary method; operator, command or call node
inline constexpr int kPrgMethodPropertySetter = 0;
inline constexpr int kPrgMethodEventDefinition = 1;
inline constexpr int kPrgMethodEventReceiver = 2;
inline constexpr int kPrgStatementLeaf = 3;     // only a name or literal
inline constexpr int kPrgStatementRawText = 4;  // kept as raw text in the value field
inline constexpr int kPrgMethodPropertyGetter = 5;
