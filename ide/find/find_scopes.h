// The find bar's scopes: six named ones, then one per project type with sample solutions; any other
// text is a folder.
#pragma once

#include <string>
#include <vector>

#include "base/wstring.h"

enum FindScope : int {
    kScopeFolder = -1,
    kScopeDocument = 0,
    kScopeOpenDocuments = 1,
    kScopeProject = 2,
    kScopeSolution = 3,
    kScopeProjectWithSystem = 4,
    kScopeSolutionWithSystem = 5,
    kScopeFirstSample = 6,
};

// A project type's sample solutions: its caption and its samples folder.
struct CFindSampleScope {
    std::u16string caption;
    std::u16string folder;
};

// "<name>" for each named scope, then "<样例解决方案 - caption>" for each sample.
std::vector<std::u16string> ComposeScopeEntries(const std::vector<CFindSampleScope>& samples);
// The index of an entry (exact comparison); otherwise 0 for an empty text and -1 for a folder.
int GetScopeIndex(const std::vector<std::u16string>& entries, const WCHAR* text);
