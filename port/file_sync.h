// Pushing a written file down to the disk before it is renamed into place, so that a crash right after
// a save finds either the old file or the complete new one.
#pragma once

#include <cstdio>
#include <string>

// Flushes the C runtime's buffer and the system's cache of the file; true when both succeeded.
bool FlushFileToDisk(std::FILE* file);

// Opens path as a new file for writing: whatever has that name (a file left by an earlier save, a
// link) is removed first and the name is never followed as a link. The file gets the permission bits
// of the file at modeSource when there is one, else the default mode. Null on failure.
std::FILE* OpenFreshFile(const std::string& path, const std::string& modeSource);

// Renames source over target, then syncs the target's folder so the rename itself survives a crash.
bool RenameAndSyncFolder(const std::string& source, const std::string& target);

// True when path leads to an existing file that has no write permission bit at all.
bool IsReadOnlyFile(const std::string& path);

// Makes target a second name of the file source (a hard link); where the system refuses a link, a copy
// with source's permission bits, pushed to the disk. target must not exist and is never followed as a
// link. False (and nothing left at target) when neither works.
bool LinkOrCopyFileSynced(const std::string& source, const std::string& target);
