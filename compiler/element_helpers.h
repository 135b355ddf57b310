// Small questions the front-end passes ask of elements and statement nodes, answered from the program
// model and the compiling data attached to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "port/win_types.h"

class CPrgDocData;
class CPrgDocDataGroup;
class CPrgElement;
class CPrgElementCompilingData;
class CPrgElementGroup;

// Keyword-table ids of the statement nodes these helpers look at.
inline constexpr int kNodeIdDot = 23;         // "."
inline constexpr int kNodeIdArrayIndex = 24;  // "$取数组成员"
inline constexpr int kNodeIdNullObject = 22;  // 空对象

// The name a package gets when the user left it empty or invalid.
inline constexpr const WCHAR* kDefaultPackageName = u"Quarr.程序";

// The text without the units up to 32 at either end.
std::u16string_view TrimBlanks(std::u16string_view text);

// A name of point-separated parts that holds at least one point.
bool IsDottedNameWithPoint(const WCHAR* name);

// The first flag word of the element's compiling data; 0 when it has none.
std::uint32_t GetCompilingFlags(const CPrgElement* element);
// The second flag word; 0 when it has none.
std::uint32_t GetCompilingFlags2(const CPrgElement* element);
// Compiling data of a line of embedded target code (a line that defines a macro is none).
bool IsEmbeddedCodeData(const CPrgElementCompilingData* data);
// A line of embedded target code (a line that defines a macro is none).
bool IsEmbeddedCodeElement(const CPrgElement* element);
// The document is marked not to be compiled.
bool IsDocumentNotCompiled(const CPrgDocData* document);
// A document of the group is marked not to be compiled.
bool HasDocumentNotCompiled(const CPrgDocDataGroup& documents);
// Whether the test holds for a top-level element of any loaded document of the group.
bool AnyTopLevelElement(const CPrgDocDataGroup& documents, const std::function<bool(const CPrgElement*)>& test);
// Whether a method of any document of the group (those marked not to be compiled too, whose methods
// keep their data) is an embedded method, and with placementRules one whose mark gave it a placement
// list: only then can a call need expanding or break a placement rule.
bool HasEmbeddedMethod(const CPrgDocDataGroup& documents, bool placementRules);

// A statement whose text is empty or begins with "//"; false for other elements.
bool IsEmptyOrCommentStatement(const CPrgElement* element);
// The node a statement calls through: the last part of a "." chain, else the statement itself.
CPrgElement* GetCalledNode(const CPrgElement* statement);
// The method the statement's called node resolves to; null when it calls none.
CPrgElement* GetCalledMethod(const CPrgElement* statement);
// A 判断循环 or 循环 statement, or a call of a method whose calls act as loops (an embedded method with a
// loop body).
bool IsLoopStatement(const CPrgElement* statement);
// A statement whose text is empty or a comment and that has no operands: flow and placement rules
// pass over it.
bool IsBlankStatementLine(const CPrgElement* element);
// A statement outside the operands of a parent statement whose block holds nothing but empty elements.
bool IsStatementWithEmptyBlock(const CPrgElement* element);
// A new statement element at the end of the group, with no sub-type.
CPrgElement* AppendStatement(CPrgElementGroup* group);
// A statement node that is the null-object literal with no type.
bool IsNullLiteral(const CPrgElement* node);
// Both elements have the same output name.
bool HasSameOutputName(const CPrgElement* a, const CPrgElement* b);
// The element a node denotes: its resolved element, else that of the member of a "." node or of the
// array of an index node; null when none.
CPrgElement* GetNodeTarget(const CPrgElement* node);
// The variable (or, with allowProperty, the property write method) an assignment to the node would
// change; null when the node denotes nothing writable, an interface variable, or a member of a constant
// parameter.
CPrgElement* GetWritableTarget(const CPrgElement* node, bool allowProperty);
