// Resolving a name seen from a program element over the documents of a project: an "@" attribute name
// to its description (the language's table, then the project type's), and a property name or a dotted
// path of property names to the property member of a class or its base classes, with what the value
// editors need to know about its value.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CCommonRefBase;
class CPrgDocDataGroup;
class CPrgElement;
struct CPrgAttrDef;
struct NameLookupResult;

// The row of the table (ended by a row with an empty name) that the "@" name names for the element:
// well formed, applicable to the element, its name equal by hash and text. Outside the language's own
// table (globalTable false) only dotted names count. Null when none.
const CPrgAttrDef* FindAttributeDescriptionIn(const CPrgAttrDef* table, const CPrgElement& element,
                                              const WCHAR* name, bool globalTable);
// The language's table, then the project type's (may be null).
const CPrgAttrDef* FindAttributeDescription(const CPrgAttrDef* projectTable, const CPrgElement& element,
                                            const WCHAR* name);

// A property of the class or of a base class named by the name: a member variable with a true
// "@属性变量"; with getter a property-read method without parameters (one when static), else a
// property-write method with one (two when static). Empty names, commented-out names and the language's
// own names never match. Fills the result (kind kLookupAttribute, held by holder) on success.
bool FindPropertyMember(const CPrgDocDataGroup& group, CCommonRefBase* list, CPrgElement* holder,
                        CPrgElement* cls, const WCHAR* name, NameLookupResult& result, bool getter);

// The text seen from the element: an "@" attribute name, or a property name or dotted path of property
// names starting at the element's class (a class element, or the class of a variable that is not a
// parameter). Every step but the last reads its property (getter); the last uses the caller's flag.
bool ResolveNameText(const CPrgDocDataGroup& group, CCommonRefBase* list, const CPrgAttrDef* projectTable,
                     CPrgElement& element, const WCHAR* text, NameLookupResult& result, bool getter);
