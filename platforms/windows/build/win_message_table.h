// PlatformMessageTable: the Windows plug-in's numbered texts (win_messages.def): build and debug
// messages, message-box texts, captions and code templates; the kind an id stands for, and the
// catalogue output through which the build reports.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "model/gen_code_emit.h"

inline constexpr int kWinMessageCount = 445;

// The ids the plug-in's code names.
enum WinMessageId : int {
    kPwMsgEmpty = 0,
    kPwMsgCompilingCannotExit = 58,
    kPwMsgBuildStopped = 59,
    kPwMsgBuildLinked = 60,
    kPwMsgBuildCompiled = 61,
    kPwMsgBuildFailed = 62,
    kPwMsgLinkingTarget = 63,
    kPwMsgSourcesGenerated = 64,
    kPwMsgTargetBuilt = 65,
    kPwMsgTargetFailed = 66,
    kPwMsgInstallBuildTools = 72,
    kPwMsgReplaceCompiler = 73,
    kPwMsgOwnCompilerName = 74,
    kPwMsgToolchainInfo = 75,
    kPwMsgNativeBuildRunning = 76,
    kPwMsgDictionaryLoaded = 194,
    kPwMsgRunningCommandLine = 212,
    kPwMsgDebugInfoNotSaved = 213,
    kPwMsgMacroRedefined = 217,
    kPwMsgMacroOtherDefinition = 218,
    kPwMsgMacroOptionDefinition = 219,
    kPwMsgDictionaryNotLoaded = 227,
    kPwMsgNullAssignUnsupported = 239,
    kPwMsgNullCompareUnsupported = 240,
    kPwMsgCompareUnsupported = 241,
    kPwMsgInstanceTestUnsupported = 242,
    kPwMsgDataFolderNotCreated = 257,
    kPwMsgProgramFileMissing = 259,
    kPwMsgProgramFileUnreadable = 260,
    kPwMsgNoProgramFiles = 263,
    kPwMsgOutputNotCreated = 264,
    kPwMsgRelativeFolderNotRelative = 265,
    kPwMsgFolderNotCreated = 267,
    kPwMsgComFunctionOutdated = 268,
    kPwMsgFileCopyFailed = 269,
    kPwMsgFileExists = 270,
    kPwMsgFolderCopyFailed = 271,
    kPwMsgFolderCopyFailedFiles = 272,
    kPwMsgFolderCopyFailedFile = 273,
    kPwMsgFileNotFound = 274,
    kPwMsgPathNotFound = 275,
    kPwMsgNoStartupClass = 276,
    kPwMsgStartupClassBase = 277,
    kPwMsgNoStartupMethod = 278,
    kPwMsgInternalError = 279,
    kPwMsgNativeClassUnsupported = 280,
    kPwMsgAttributeNeedsContainer = 282,
    kPwMsgInvalidMacroName = 289,
    kPwMsgInvalidHeaderItem = 290,
    kPwMsgUnknownModifier = 291,
    kPwMsgDoubleQuoteMissing = 294,
    kPwMsgSingleQuoteMissing = 295,
    kPwMsgAngleBracketMissing = 296,
    kPwMsgCommentNotClosed = 297,
    kPwMsgNoDefaultBaseClass = 298,
    kPwMsgInvalidDefaultBaseClass = 299,
    kPwMsgWriteFailed = 300,
    kPwMsgToolStartFailed = 329,
    kPwMsgEnvCaptureFailed = 332,
    kPwMsgEnvCaptureFailedWith = 333,
    kPwMsgEnvToolMissing = 334,
    kPwMsgNotVisualStudio = 336,
    kPwMsgXpNeedsOlderTools = 337,
    kPwMsgNoXpSdk = 341,
    kPwMsgNoWindowsSdk = 342,
    kPwMsgNmakeNotFound = 343,
    kPwMsgNativeBuildFailed = 344,
    kPwMsgNoEventHandler = 311,
    kPwMsgEventSourceTemporary = 314,
    kPwMsgNullPlaceInvalid = 315,
    kPwMsgNullToTypeInvalid = 316,
    kPwMsgSetBeforeCreation = 319,
    kPwMsgResultTypeUnsupported = 320,
    kPwMsgCommandLineFailed = 345,
    kPwMsgCommandLineFailedWith = 346,
    kPwMsgHeaderNotFound = 347,
    kPwMsgHeaderNotFoundWith = 348,
    kPwMsgInvalidPacking = 354,
    kPwMsgStructIsAlias = 355,
    kPwMsgStructMemberNotStruct = 356,
    kPwMsgStructWithoutMembers = 357,
    // The native build's last steps: a component DLL finished, the compile state record.
    kPwMsgInstallPackageMade = 93,
    kPwMsgComDllCopied = 196,
    kPwMsgInstallPackageFailed = 214,
    kPwMsgStartTextTooLong = 220,
    kPwMsgDebugPathsTooLong = 221,
    // A component DLL's interface program, module definition file and install-package parameters.
    kPwMsgModuleFileWritten = 67,
    kPwMsgParamFileWritten = 68,
    kPwMsgInterfaceWritten = 69,
    kPwMsgModuleFileFailed = 215,
    kPwMsgParamFileFailed = 216,
    kPwMsgInterfaceWriteFailed = 258,
    kPwMsgInterfaceNotMade = 262,
    kPwMsgModuleNameInvalid = 266,
    kPwMsgNoComDllExports = 368,
    // The program-attribute walks, resources and window layouts.
    kPwMsgRuntimeSwitchDisagrees = 255,
    kPwMsgStaticRuntimeRequired = 256,
    kPwMsgPrefixTextPlacement = 281,
    kPwMsgValueFilePlacement = 283,
    kPwMsgValueFileWithValue = 285,
    kPwMsgUtf8OnlyOnText = 292,
    kPwMsgLayoutPlacement = 301,
    kPwMsgSetTimePlacement = 302,
    kPwMsgLayoutParseFailed = 303,
    kPwMsgLayoutIdMissing = 304,
    kPwMsgLayoutIdInvalid = 305,
    kPwMsgLayoutIdExists = 306,
    kPwMsgLayoutIdOther = 307,
    kPwMsgLayoutParentMissing = 308,
    kPwMsgLayoutParentCycle = 309,
    kPwMsgReturnReferencePlacement = 310,
    kPwMsgLayoutPosInvalid = 312,
    kPwMsgLayoutClientSizeInvalid = 313,
    kPwMsgLayoutParentNotContainer = 317,
    kPwMsgLayoutParentPlace = 318,
    kPwMsgUnsupportedExtension = 321,
    kPwMsgSourceNameClash = 322,
    kPwMsgSourceNameClashOther = 323,
    kPwMsgSourceNamedStdafx = 324,
    kPwMsgExtraParametersInvalid = 325,
    kPwMsgResourceTypeDiffers = 327,
    kPwMsgResourceFirstDefined = 328,
    kPwMsgVsVersionRequired = 338,
    kPwMsgNeedsX64 = 339,
    kPwMsgNeedsWin32 = 340,
    kPwMsgImportExportPlacement = 358,
    kPwMsgExportNeedsOutName = 359,
    kPwMsgImportFormatInvalid = 360,
    kPwMsgImportNameMissing = 361,
    kPwMsgLibraryWithImportName = 362,
    kPwMsgImportExportParameter = 363,
    kPwMsgOutputParameterPlacement = 364,
    kPwMsgOutputParameterType = 365,
    kPwMsgResourceTypePlacement = 366,
    kPwMsgImportExportResult = 367,
    kPwMsgImportAndExport = 369,
    kPwMsgWinControlPlacement = 380,
    kPwMsgStringResourceTooLong = 391,
    kPwMsgHeaderRefersByValue = 412,
    kPwMsgStaticLinkNeedsStaticRuntime = 414,
    kPwMsgDllExportNameExists = 415,
    kPwMsgStreamMethodsUnmatched = 441,
    // The COM wrapper: type reading, the dialog's checks and failures.
    kPwMsgComFailureCount = 231,
    kPwMsgComTypeInfoFailed = 232,
    kPwMsgComOcxTypeInfoFailed = 233,
    kPwMsgComUnsupportedKind = 234,
    kPwMsgComNoContainingLibrary = 235,
    kPwMsgComOtherLibrary = 237,
    kPwMsgComEmptyEnumeration = 238,
    kPwMsgComNoTypeName = 243,
    kPwMsgComNoManifestTool = 244,
    kPwMsgComManifestFailed = 245,
    kPwMsgComNoLibraryFile = 246,
    kPwMsgComLibraryNotLoaded = 247,
    kPwMsgComNoOutputPath = 248,
    kPwMsgComOverwrite = 249,
    kPwMsgComNotCreated = 250,
    kPwMsgComNotSaved = 254,
    kPwMsgComOcxNotRegistered = 284,
};

struct WinMessageRow {
    const WCHAR* text;
    std::int64_t length;       // of the text, in units
    const char* placeholders;  // the printf conversions of the text, in order
};

extern const WinMessageRow PlatformMessageTable[kWinMessageCount];

// The text of an id; the empty text for an id the table does not hold.
const WCHAR* GetWinMessageText(int id);
// 2 (warning) for ids 213 to 228, 3 (error) for 229 to 444, 0 (information) otherwise.
int GetWinMessageKind(int id);

inline constexpr NumberedMessageTable kWinMessageTable{GetWinMessageText, GetWinMessageKind};

// Formats the entry of the id with the arguments and hands it to the message outer with its kind, even
// when it formats to nothing; nothing without a message outer.
template <typename... A>
void OutputCatalogueMessage(IMessageOuter* outer, CPrgElement* element, int id, const A&... args) {
    ReportNumberedMessage(outer, kWinMessageTable, element, id, args...);
}
