// The document files a search over a solution or project walks: every document entry below a folder of
// the tree, once each, sorted without regard to case, with those inside the IDE's plug-ins folder (the
// platforms' class libraries) left out unless asked for.
#pragma once

#include <string>
#include <vector>

class CQFilter;

std::vector<std::u16string> CollectSearchDocFiles(const CQFilter& root, bool includeSystemLibraries);
