// The external designer of a class: the record its "@设计器" attribute describes, and the reading of the
// members a designer generates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "port/win_types.h"

class CPrgElement;

struct ExternalDesignerInfo {
    std::u16string name;          // shown in the command's caption; may be empty
    std::u16string libraryPath;   // absolute: a relative path is the declaring document's folder's
    std::u16string functionName;  // an ASCII identifier
    std::int32_t userParam = 0;
    std::u16string autoGenerateMark;
    void Clear() { *this = ExternalDesignerInfo{}; }
};

// Reads the attribute value (an escaped text literal holding a text property table) of the class
// declared in the document of that folder; false when the value is no table, names no library or an
// invalid function name.
bool ReadExternalDesignerInfo(const CPrgElement& cls, const WCHAR* documentFolder, ExternalDesignerInfo& out);

// One member a designer generates.
struct GeneratedMember {
    bool variable = false;
    std::u16string name, typeText, value, remark;
};
// The records of a generated-members text (zero-terminated strings, ended by an empty first string), up
// to the first malformed one: a kind other than "1" or "0", an invalid name or a type that does not
// parse. Empty types become 整数; a logic value reads 真 or 假 and a text value becomes a literal; a
// logic value of any other text ends the records.
std::vector<GeneratedMember> ReadGeneratedMembers(const char16_t* text);
