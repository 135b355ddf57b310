// Saving a whole file so that an interrupted save loses nothing: the bytes go to the target's one
// temporary file "<target>.tmp.~qbak", are pushed to the disk and only then renamed into place. Files a
// build makes again skip the push to the disk.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CDiskFile;

// The temporary file of every save to target. One name per target: a save killed mid-way leaves at
// most this file, and the next save replaces it.
CWString SafeSaveTemporaryPath(const WCHAR* target);

// Opens the temporary file of target for writing (CDiskFile::OpenFresh: an old one is replaced, a
// link is not followed, and the file gets the target's permission bits).
bool BeginSafeSave(CDiskFile& file, const WCHAR* target);
// Ends a save begun with BeginSafeSave, once the file is written, pushed to the disk and closed: when
// written, the temporary file replaces the target and the folder is synced; otherwise, or when the
// rename fails, the temporary file is removed and the target stays as it was.
bool EndSafeSave(const WCHAR* target, bool written);

// True when all n bytes are in place under path; on failure the old file (if any) is untouched and
// the temporary file is gone.
bool SaveBytesToFileSafely(const WCHAR* path, const void* data, std::int64_t n);

// SaveBytesToFileSafely for a file that a build makes again and compares before it writes (a copy of
// generated text, a module file): the same temporary file and rename, so a reader finds the old file
// or the whole new one, but nothing is pushed to the disk; after a crash of the system the file may be
// old or empty, and the next build finds it differs and writes it again.
bool SaveRemadeFileBytes(const WCHAR* path, const void* data, std::int64_t n);
