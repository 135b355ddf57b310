// Saving a whole file so that an interrupted save loses nothing: the bytes go to a temporary file
// beside the target, are pushed to the disk and only then renamed into place.
#pragma once

#include <cstdint>

#include "port/win_types.h"

// True when all n bytes are in place under path; on failure the old file (if any) is untouched and
// the temporary file is gone.
bool SaveBytesToFileSafely(const WCHAR* path, const void* data, std::int64_t n);
