// The installation of one package file.
#include "ide/packages/package_install.h"

#include <string>

#include "base/folder_files.h"
#include "base/input_stream.h"
#include "base/name_rules.h"
#include "base/qcom_info.h"
#include "base/text_array.h"
#include "base/text_convert.h"
#include "base/text_property_table.h"
#include "ide/modules/installed_modules.h"
#include "ide/packages/package_content.h"
#include "ide/packages/package_folder.h"
#include "ide/packages/package_limits.h"
#include "ide/packages/package_prompter.h"
#include "ide/packages/package_tree.h"
#include "ide/packages/rsa_keys.h"
#include "ide/packages/signed_package.h"
#include "ide/shell/ide_messages.h"

namespace {

// Takes one package file from disk to an installed folder, stopping at the first failure or
// cancel. InstallQComPackage runs the steps in order: read, unlock, verify, load, validate, ask,
// extract, refresh. The two confirm helpers build the text of their boxes and hand the user's
// answer back. A run object carries the path, the context and the error text, and failures leave
// through it, so a failed run shows one box and gives -1.
struct InstallRun {
    const WCHAR* path;
    const PACKAGE_INSTALL_CONTEXT& context;
    CWString error;

    template <typename... A>
    int Fail(int message, const A&... args) {
        // Overwrites whatever error held, so a step that has already filled error must end with
        // Failed() instead.
        FormatIdeMessage(error, message, args...);
        return Failed();
    }

    // The one error box of every failure.
    int Failed() {
        CWString text;
        // Without a detail the box names only the package; with one, the detail follows as a
        // second argument.
        if (error.IsEmpty())
            FormatIdeMessage(text, kMsgPkgInstallFailed, path);
        else
            FormatIdeMessage(text, kMsgPkgInstallFailedDetail, path, error.GetText());
        context.prompter->ShowError(text.GetText());
        return -1;
    }
};

const WCHAR* TableText(const CTextPropertyTable& table, const WCHAR* key) { return table.GetValue(key, u""); }

// The first match in registration order wins, even when a later type would match too. The result
// points into context.project_types, so that vector must not change while it is in use; null means
// no type fits.
const PACKAGE_PROJECT_TYPE* FindProjectType(const PACKAGE_INSTALL_CONTEXT& context, const WCHAR* identifier) {
    for (const PACKAGE_PROJECT_TYPE& type : context.project_types)
        if (IsNewerOrSameVersionName(type.identifier.GetText(), identifier)) return &type;
    return nullptr;
}

// The publisher box: verified particulars, or claims with the key's fingerprint defaulting to cancel.
bool ConfirmPublisher(InstallRun& run, const CTextPropertyTable& table, CertificateTrust trust,
                      const WCHAR* userFolder) {
    const CWString contract = DecodeEscapedText(TableText(table, u"contract"));
    const CWString remark = DecodeEscapedText(TableText(table, u"remark"));
    CWString text;
    CWString caption;
    FormatIdeMessage(caption, kMsgPkgPublisherCaption);
    // Only Verified gets the plain box. Every other trust value, including the initial None, falls
    // through to the one that shows the particulars as claims.
    if (trust == CertificateTrust::Verified) {
        FormatIdeMessage(text, kMsgPkgPublisher, run.path, TableText(table, u"id"), TableText(table, u"time"),
                         TableText(table, u"name"), TableText(table, u"org"), TableText(table, u"address"),
                         contract.GetText(), remark.GetText(), userFolder);
        return run.context.prompter->AskDetail(caption.GetText(), text.GetText(), false);
    }
    CMMem utf8;
    // The table holds the key as escaped text, so it is unescaped and turned into UTF-8 before
    // loading. The fingerprint is computed from that key and not read from a row of its own.
    ConvertWideToUtf8(DecodeEscapedText(TableText(table, u"key")).GetText(), -1, utf8, nullptr);
    CRsaKeyPair key;
    key.Load(reinterpret_cast<const char*>(utf8.GetData()), false);
    CWString fingerprint;
    ConvertUtf8ToWide(RsaKeyFingerprint(key.Key()).c_str(), fingerprint);
    FormatIdeMessage(text, kMsgPkgPublisherUnverified, run.path, fingerprint.GetText(),
                     TableText(table, u"id"), TableText(table, u"time"), TableText(table, u"name"),
                     TableText(table, u"org"), TableText(table, u"address"), contract.GetText(),
                     remark.GetText(), userFolder);
    return run.context.prompter->AskDetail(caption.GetText(), text.GetText(), true);
}

// The replacement box listing the modules found in the earlier installation.
bool ConfirmReplacement(InstallRun& run, const CMTextArray& modules, const WCHAR* target,
                        const WCHAR* classLib) {
    CWString text;
    FormatIdeMessage(text, kMsgPkgReplaceNotice, run.path, target);
    // Counts only the modules that get a description, so skipped ones leave no gap: of three
    // modules with the second undescribed, the others are numbered 1 and 2. With none described,
    // the heading is left out and the notice stands alone.
    int number = 0;
    for (std::int64_t i = 0; i < modules.GetCount(); ++i) {
        CWString description;
        if (!GetModuleFileDescription(modules.GetAt(i), classLib, description)) continue;
        if (number == 0) text.Append(GetIdeMessageText(kMsgPkgReplaceHeading));
        CWString line;
        line.Format(u"\r\n%d. ------------------------------\r\n\r\n", ++number);
        text.Append(line.GetText());
        text.Append(description.GetText());
    }
    CWString caption;
    FormatIdeMessage(caption, kMsgPkgReplaceCaption);
    return run.context.prompter->AskDetail(caption.GetText(), text.GetText(), false);
}

}  // namespace

int InstallQComPackage(const WCHAR* path, const PACKAGE_INSTALL_CONTEXT& context) {
    InstallRun run{path, context, {}};
    CMMem file;
    FILE_SIZE_AND_TIME info{};
    // The order matters: the size is tested before LoadFile, so a file above 513 MiB (537,919,488
    // bytes) is refused without being read into memory.
    if (IsEmptyText(path) || !GetFileSizeAndTime(path, info) || info.size > kMaxPackageFileBytes ||
        file.LoadFile(path) < 0)
        return run.Fail(kMsgPkgUnreadable, path ? path : u"");

    std::string password;
    if (SignedPackageWantsPassword(file.GetData(), file.GetSize())) {
        CWString answer;
        // A cancelled prompt ends the run with 0 and no error box. An empty answer is not a
        // cancel: it goes on to verification as an empty password.
        if (!context.prompter->AskPassword(GetIdeMessageText(kMsgPkgPasswordPrompt), answer)) return 0;
        CMMem utf8;
        std::int64_t bytes = 0;
        ConvertWideToUtf8(answer.GetText(), -1, utf8, &bytes);
        if (bytes > 0)
            password.assign(reinterpret_cast<const char*>(utf8.GetData()), static_cast<std::size_t>(bytes));
    }

    CUniqueTextPropertyTable table;
    CertificateTrust trust = CertificateTrust::None;
    CMMem content;
    if (!VerifySignedPackage(file.GetData(), file.GetSize(), password.c_str(), context.issuer_key, table,
                             content, &trust))
        return run.Fail(kMsgPkgCheckFailed, path);
    file.Free();  // only the checked content is needed from here on

    CQComInstallPackage package;
    if (!package.LoadFromMemory(content.GetData(), content.GetSize()))
        return run.Fail(kMsgPkgDamagedContent, path);
    content.Free();
    // The root name becomes part of the target path below, so it is checked before any path is
    // built from it. The tree check gets no place to report to, since this message names only the
    // package.
    if (!IsValidName(package.root.name.GetText()) ||
        !IsDottedAsciiIdentifier(package.project_identifier.GetText()) ||
        !ValidatePackedTree(package.root, nullptr))
        return run.Fail(kMsgPkgInvalidContent, path);
    const PACKAGE_PROJECT_TYPE* type = FindProjectType(context, package.project_identifier.GetText());
    if (!type) return run.Fail(kMsgPkgNoProjectType, path, package.project_identifier.GetText());

    CWString classLib;
    GetClassLibFolder(type->plugin_folder.GetText(), classLib);
    CWString userFolder;
    // No separator is put before "user", so classLib has to end in one. With a root named demo,
    // target becomes classLib followed by user\demo.
    userFolder.InitConcatText(classLib, u"user");
    CWString target;
    target.InitConcatText(userFolder, u"\\");
    target.Append(package.root.name.GetText());

    // Both questions are asked before ExtractPackageTo, so cancelling either one leaves an earlier
    // installation as it is.
    if (!ConfirmPublisher(run, table, trust, userFolder.GetText())) return 0;
    CMTextArray earlier;
    const bool replacing = PathExists(target.GetText());
    if (replacing) {
        // Must run before the extraction, which replaces this folder. The list feeds the
        // replacement box and later tells whether the manual had modules to forget.
        ListFolderFilesByExt(target.GetText(), true, u".qgrp", earlier);
        if (!ConfirmReplacement(run, earlier, target.GetText(), classLib.GetText())) return 0;
    }
    // ExtractPackageTo writes its reason into run.error, so Failed() is used to keep it.
    if (!ExtractPackageTo(package, userFolder.GetText(), &run.error)) return run.Failed();

    CMTextArray installed;
    ListFolderFilesByExt(target.GetText(), true, u".qgrp", installed);
    // The installed-module lists are read again on their next use.
    CInstalledModules::ReloadLibraries();
    // Either list is reason enough to reload: if the earlier installation had two modules and the
    // new one has none, the manual still has to drop the two, but there is nothing to show.
    // Otherwise the first module listed is opened.
    if (context.manual && (installed.GetCount() > 0 || earlier.GetCount() > 0)) {
        context.manual->ReloadLibraries();
        if (installed.GetCount() > 0)
            context.manual->ShowModuleFile(installed.GetAt(0), type->identifier.GetText());
    }
    CWString done;
    FormatIdeMessage(done, kMsgPkgInstalled, path);
    context.prompter->ShowInfo(done.GetText());
    return 1;
}
