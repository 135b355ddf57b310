// The plug-ins' further system helpers: folder trees copied and listed at every depth, import-library
// and extension names, file write times, the time stamp of generated names, narrow-text conversions,
// GUID texts, and the release of slots that hold shared objects. Activating COM objects and DLL
// self-registration have no counterpart on this system and fail with a reason.
#pragma once

#include <cstdint>

#include "base/folder_files.h"
#include "base/wstring.h"
#include "port/win_types.h"

class CCommonRefBase;
struct IUnknown;

// Empties the failure list (when given); false unless both folders exist; then copies every file of
// the source tree into the target tree by mode (CopyFolderFiles), sub-folders included.
bool CopyFolderTree(const WCHAR* sourceFolder, const WCHAR* targetFolder, int mode, CMTextArray* failures);
// ListFolderFiles at every depth; returns the array's count.
std::int64_t ListFolderTreeFiles(const WCHAR* folder, CMTextArray& out, FileNameFilter filter,
                                 const void* filterData);

// out becomes the path up to and including its extension's dot (the whole path and a dot without
// one) followed by "lib". Returns out's text.
const WCHAR* MakeImportLibraryName(CWString& out, const WCHAR* path);
// The text after the extension's dot ("9.png" for a name ending in ".9.png"), or the empty text.
const WCHAR* GetFileExtText(const WCHAR* path);
// The last-write time of a file or folder as a file time; false when it cannot be read.
bool GetFileWriteTime(const WCHAR* path, std::int64_t& fileTime);

// The file time of 2017-07-05 07:54:38 UTC, the base of generated-name time stamps.
inline constexpr std::int64_t k2017BaseFileTime = 131437148780464467LL;
// Whole seconds from the base to the file time; 0 when negative or beyond the signed 32-bit range.
std::uint32_t SecondsSince2017Base(std::int64_t fileTime);
// SecondsSince2017Base of the current time.
std::uint32_t GetSecondsSince2017Base();

// The text in the system's narrow character set in buffer, its byte length (without the zero) in
// length when given; the empty narrow text (length 0) for an empty text or a failed conversion.
const char* WideToAnsiText(const WCHAR* text, CMMem& buffer, std::int64_t* length);
// The narrow text converted from the system's character set in buffer, or the empty text.
const WCHAR* AnsiToWideText(const char* text, CWString& buffer);

// DLL self-registration: always false here (with the reason in error when given).
bool RegisterDll(const WCHAR* path, CWString* error = nullptr);
// COM activation: always null here (with the reason in error when given); classId is left untouched.
IUnknown* CreateComObject(const WCHAR* progIdOrClassId, GUID* classId, CWString* error = nullptr);
// The braced upper-case text of the identifier, e.g. "{0000031A-0000-0000-C000-000000000046}", in out.
const WCHAR* GuidToText(const GUID& guid, CWString& out);

// Releases the object a slot holds (without the final-release notification) and empties the slot.
void ReleaseRefSlot(CCommonRefBase** slot);
// Releases the pooled constant text a slot holds and empties the slot.
void ReleasePooledText(const WCHAR** slot);
