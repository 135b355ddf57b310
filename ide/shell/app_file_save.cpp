// Saving files with backups for the application.
#include "ide/shell/app_file_save.h"

#include <string>
#include <vector>

#include "base/file_backup_save.h"
#include "base/safe_file_save.h"
#include "base/text_property_table.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_messages.h"
#include "ide/solution/global_setting.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Saves bytes or a property table to a file with backups and tells the user how it went.
// SaveTableWithBackup turns the table into UTF-8 text and hands it to SaveBytesWithBackup, which
// takes the backup options from the global settings and calls the shared save routine. That
// routine returns one result and a list of notices. Notices go to the output and a failed result
// to an error box; quiet suppresses both, leaving the return value as the only report.
void ShowNotices(CAppMessages& messages, const std::vector<CBackupSaveNotice>& notices) {
    for (const CBackupSaveNotice& notice : notices) {
        switch (notice.kind) {
            case CBackupSaveNotice::kBackupNotMade:
                messages.OutputMessageAndShow(kMsgBackupNotMade, notice.first.GetText(),
                                              notice.second.GetText());
                break;
            case CBackupSaveNotice::kBackupFolderNotMade:
                messages.OutputMessageAndShow(kMsgBackupFolderNotMade, notice.first.GetText());
                break;
            case CBackupSaveNotice::kBackupRootNotAbsolute:
                messages.OutputMessageAndShow(kMsgBackupRootNotAbsolute, notice.first.GetText());
                break;
        }
    }
}

// The two successful results are listed without a message, so the caller can pass on whatever
// result it has.
void ShowFailure(CAppMessages& messages, BackupSaveResult result, const WCHAR* path) {
    switch (result) {
        case BackupSaveResult::kEmptyPath:
            messages.ShowErrorBox(kMsgSaveNoPath);
            break;
        case BackupSaveResult::kReadOnly:
            messages.ShowErrorBox(kMsgSaveReadOnly, path);
            break;
        case BackupSaveResult::kNoExtension:
            messages.ShowErrorBox(kMsgSaveNoExtension, path);
            break;
        case BackupSaveResult::kWriteFailed:
            messages.ShowErrorBox(kMsgSaveWriteFailed, path);
            break;
        case BackupSaveResult::kMoveFailed:
            // The message names the temporary file as well as the target, since the move between
            // them is what failed.
            messages.ShowErrorBox(kMsgSaveMoveFailed, SafeSaveTemporaryPath(path).GetText(), path);
            break;
        case BackupSaveResult::kSaved:
        case BackupSaveResult::kUnchanged:
            break;
    }
}

// About the UTF-16 units of the table's text form: keys, values and a few units each for the blanks,
// the equals sign, quotes and the line break, with room for escapes.
std::int64_t EstimateTextUnits(const CTableStore& store) {
    std::int64_t units = 1 << 12;
    for (std::int64_t i = 0; i < store.GetCount(); ++i)
        units += static_cast<std::int64_t>(wcslen(store.GetKeyAt(i)) + wcslen(store.GetValueAt(i))) + 8;
    // A quarter is added for escapes. One entry with a key of 4 and a value of 8 units gives 4096
    // + 12 + 8 = 4116, plus 1029 makes 5145.
    return units + units / 4;
}

}  // namespace

bool SaveBytesWithBackup(CAppMessages& messages, const void* data, std::int64_t n, const WCHAR* path,
                         bool quiet, bool noBackup) {
    const CQDGlobalSetting& setting = GetGlobalSetting();
    // The options take the root path as text from the setting, so they are built afresh for this
    // save.
    const CBackupSaveOptions options{setting.docSaveBackCount, setting.docBackRootPath.GetText()};
    std::vector<CBackupSaveNotice> notices;
    // The flag is turned round: the save routine is told whether to keep a backup.
    const BackupSaveResult result = SaveFileWithBackups(path, data, n, !noBackup, options, notices);
    if (quiet) return result == BackupSaveResult::kSaved || result == BackupSaveResult::kUnchanged;
    // Shown before the result, since a save can succeed although a backup could not be made.
    ShowNotices(messages, notices);
    ShowFailure(messages, result, path);
    return result == BackupSaveResult::kSaved || result == BackupSaveResult::kUnchanged;
}

bool SaveTableWithBackup(CAppMessages& messages, const CTextPropertyTable& table, const WCHAR* path,
                         bool quiet, bool noBackup) {
    CTableStore* store = table.GetStore();
    CWString text;
    text.SetStep(EstimateTextUnits(*store) * 2);  // in bytes: one step holds the whole text
    std::int64_t badIndex = -1;
    // The whole text is made in memory first. A key that cannot be written ends the save here,
    // before the file is touched.
    if (!store->WriteText(text, 0, store->GetCount(), nullptr, 0, &badIndex)) {
        if (!quiet) messages.ShowErrorBox(kMsgSaveBadKey, path, store->GetKeyAt(badIndex));
        return false;
    }
    const std::string bytes = Utf16ToUtf8(text.GetText(), static_cast<std::size_t>(text.GetLength()));
    return SaveBytesWithBackup(messages, bytes.data(), static_cast<std::int64_t>(bytes.size()), path, quiet,
                               noBackup);
}
