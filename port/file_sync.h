// Pushing a written file down to the disk before it is renamed into place, so that a crash right after
// a save finds either the old file or the complete new one.
#pragma once

#include <cstdio>

// Flushes the C runtime's buffer and the system's cache of the file; true when both succeeded.
bool FlushFileToDisk(std::FILE* file);
