// The description texts of the module dialogs.
#include "ide/modules/module_description.h"

#include "base/file_name_parts.h"
#include "base/qcom_info.h"
#include "ide/shell/ide_messages.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/wide_crt.h"

namespace {

// Turns a module into display text, either from a record already in memory or from a path that is
// checked and read on the spot.
constexpr std::size_t kModuleSuffixLength = 5;  // ".qgrp"

}  // namespace

std::u16string DescribeModuleRecord(const CQComInfo& record) {
    CWString description, text;
    record.GetDescription(description);
    return FormatIdeMessage(text, kMsgModulesNotInstalledText, record.filePath.GetText(), description.GetText());
}

std::u16string DescribeModuleFile(const WCHAR* path) {
    const WCHAR* name = GetFileNamePart(path ? path : u"");
    FileStatus status;
    // The name tests come first, so an empty or dot name returns before the file system is asked.
    if (IsEmptyText(name) || name[0] == u'.' || !GetLinkStatus(ToOsPath(path), status) || status.kind != FileKind::File)
        return {};
    const std::size_t length = wcslen(name);
    // The length test keeps the pointer inside the name: "a.qgrp" has 6 characters, so the
    // comparison starts at index 1.
    if (length < kModuleSuffixLength || _wcsicmp(name + length - kModuleSuffixLength, u".qgrp") != 0)
        return GetIdeMessageText(kMsgNotModuleFile);
    CQComInfo record;
    CWString text;
    // Success and failure share one variable: the description, or what the reader left there.
    if (LoadQGrpFile(record, path, nullptr, &text)) record.GetDescription(text);
    return text.GetText();
}
