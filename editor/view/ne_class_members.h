// The members a class offers to its users in the editor's popups: the overridable methods of its base
// classes and the events of its chain, each with the class that declares or shows it, and the line
// texts of the popup list.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"
#include "plugin_api/ne_doc_viewer.h"

class CPrgDocDataGroup;
class CPrgElement;

// With a type text: the members of the class it names (seen from the class's package) for receivers
// added to the class; else the overridable methods and events of the class's base chain. Empty when
// the class is no class or the type names none.
std::vector<NEMemberEntry> ListClassMembers(const CPrgDocDataGroup& group, CPrgElement* cls, const WCHAR* typeText);
// "<class>.<member>", then for any flag a blank, "[V]" for an overridable method and "*" when the class
// already has it.
const WCHAR* FormatMemberEntryText(const NEMemberEntry& entry, CWString& out);
