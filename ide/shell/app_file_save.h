// The application's save of a file with backups: the save of base/file_backup_save.h with the IDE's
// backup options, its refusals and failures shown in error boxes and the backups it went on without
// written to the build output, both unless quiet.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CAppMessages;
class CTextPropertyTable;

// True when the file holds the bytes afterwards (also when it held them already and was left alone).
// noBackup keeps no backup of the previous file.
bool SaveBytesWithBackup(CAppMessages& messages, const void* data, std::int64_t n, const WCHAR* path,
                         bool quiet, bool noBackup);
// The same for a text property table in its file form.
bool SaveTableWithBackup(CAppMessages& messages, const CTextPropertyTable& table, const WCHAR* path,
                         bool quiet, bool noBackup);
