// Small operations on the nodes of statement trees that the statement pass shares: their compiling
// data, their type, immediates, and making, moving and emptying nodes in place.
#pragma once

#include <cstdint>

#include "model/compile/compiling_data.h"
#include "port/win_types.h"

class CPrgElement;
class CPrgElementGroup;

// Keyword-table ids the statement pass treats by name.
inline constexpr int kNodeIdSelf = 18, kNodeIdBase = 19, kNodeIdTrue = 20, kNodeIdFalse = 21;
inline constexpr int kNodeIdCast = 26, kNodeIdAssign = 41;
inline constexpr int kBasicBool = 8, kBasicText = 9;

// The node's compiling data, attached first when it has none.
CPrgElementCompilingData* EnsureNodeData(CPrgElement* node);
// Fresh compiling data, keeping the source line, the element a copy was made from and, when asked, the
// bound parameter.
CPrgElementCompilingData* ResetNodeData(CPrgElement* node, bool keepBoundParameter);
int GetNodeId(const CPrgElement* node);
// The node's data type; the none type when it has no compiling data.
const CDataTypeRef& GetNodeType(const CPrgElement* node);
bool IsImmediateNode(const CPrgElement* node);
bool IsTypeReferenceNode(const CPrgElement* node);
// A basic type id 0 to 7 on a node that is no array.
bool IsNumericBasicNode(const CPrgElement* node);

// A new composite (subType -1) or leaf (3) statement node in the group at the index, with the text, its
// source position taken from positionFrom.
CPrgElement* InsertNode(CPrgElementGroup* group, std::int64_t index, const WCHAR* text, int subType,
                        const CPrgElement* positionFrom);
// Moves the node from its group to the index of the destination.
void MoveNode(CPrgElement* node, CPrgElementGroup* destination, std::int64_t index);
// The statement compiles to nothing: its texts and operands go, its compiling data is reset; its block
// stays.
void EmptyStatement(CPrgElement* statement);
// The statement and its block leave their group.
void RemoveStatement(CPrgElement* statement);

// The first of "@匹配类型", "@需求类型" and "@匹配方法" that the attribute pass applied to a parameter
// (arguments of such parameters are read as code, not as values), or null.
const WCHAR* GetEmbeddedOnlyAttribute(const CPrgElement* declaration);
// Whether an embedded code text is a call: names joined by points, each with at most one bracketed
// group, ending in a parenthesised group after a name.
bool IsCallFormText(const WCHAR* text);
