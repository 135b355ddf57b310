// A reference into a sample program, as the sample search hands it to an instance or the command line
// gives it: "@sample:" project-type id "," project name "," element id in hexadecimal "," document path.
// Blanks after the second, third and fourth separators are skipped.
#pragma once

#include <cstdint>
#include <string>

#include "base/wstring.h"

inline constexpr WCHAR kSampleReferencePrefix[] = u"@sample:";
inline constexpr WCHAR kSampleSolutionFileName[] = u"samples.qsln";

struct CSampleReference {
    std::u16string typeId, project, path;
    std::int64_t elementId = 0;
};

// The project-type id alone: false without the prefix or a "," after it.
bool ParseSampleTypeId(const WCHAR* text, std::u16string& typeId);
// The whole reference: false when a field is missing or the element id is 0.
bool ParseSampleReference(const WCHAR* text, CSampleReference& out);
