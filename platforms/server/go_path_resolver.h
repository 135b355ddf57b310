// IGoPathResolver: where the Go generator has the file paths that attributes give resolved as the
// build resolves its paths.
#pragma once

#include <string>

#include "port/win_types.h"

class IGoPathResolver {
public:
    // The full path of a value file's path text: "%NAME%" references expanded from the build's
    // variables, then a "*" or "?" start, or a path relative to the document folder, resolved.
    virtual std::u16string ResolveValueFilePath(const WCHAR* path, const WCHAR* documentFolder) const = 0;

protected:
    ~IGoPathResolver() = default;
};
