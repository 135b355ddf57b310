// Discovery of the JDK and Android SDK tools the SDK tool pipeline runs.
#include "platforms/android/android_sdk_discovery.h"

#include <string>
#include <vector>

#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "base/text_search.h"
#include "base/text_array.h"
#include "model/literal_classify.h"
#include "platforms/android/android_tool_paths.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "system/child_process.h"

namespace {

constexpr AndroidApiLevelRow kApiLevelRows[] = {
    {u"2.1", 1.5},    {u"2.2", 1.5},    {u"2.3.1", 1.6},  {u"2.3.3", 1.6},  {u"3.0", 1.6},   {u"3.1", 1.6},
    {u"3.2", 1.6},    {u"4.0", 1.6},    {u"4.0.3", 1.6},  {u"4.1.2", 1.6},  {u"4.2.2", 1.6}, {u"4.3.1", 1.6},
    {u"4.4.2", 1.6},  {u"4.4W2", 1.6},  {u"5.0.1", 1.7},  {u"5.1.1", 1.7},  {u"6.0", 1.7},   {u"7.0", 1.8},
    {u"7.1.1", 1.8},  {u"8.0", 1.8},    {u"8.1", 1.8},    {u"28", 1.8},     {u"29", 1.8},    {u"30", 1.8},
    {u"31", 1.8},     {u"32", 11.0},    {u"33", 11.0},    {u"34", 17.0}};
// The table is indexed by level - 7, so its 28 rows must cover levels 7 to 34 without a gap. A new
// row at the end needs kLastTableLevel raised with it.
constexpr std::int64_t kFirstTableLevel = 7;
constexpr std::int64_t kLastTableLevel = 34;
// Levels outside the table still get a row, so callers need no null check: older ones count as
// needing JDK 1.8, newer ones as needing 17.
constexpr AndroidApiLevelRow kOldLevelRow = {u"Unknown", 1.8};
constexpr AndroidApiLevelRow kNewLevelRow = {u"Unknown", 17.0};
// The number is also written out in kErrorAaptTooOld, so the two must change together.
constexpr std::int64_t kMinimumAaptLevel = 23;
// Versions are compared as floating-point numbers, some of them built from a major and a minor
// number; the tolerance keeps rounding from making 1.8 look smaller than 1.8.
constexpr double kLevelTolerance = 0.0001;
constexpr double kVersionTolerance = 0.00001;

constexpr WCHAR kErrorJdkFolder[] = u"所提供的Java SDK目录\"%s\"为空/不存在/无效";
constexpr WCHAR kErrorAndroidJar[] = u"所提供的android.jar文件位置\"%s\"为空/不存在/无效";
constexpr WCHAR kErrorTempFolder[] = u"所提供的临时工作目录\"%s\"为空/不存在/无效";
constexpr WCHAR kErrorJdkVersionText[] = u"所指定使用的JDK版本号\"%s\"格式无效或者太小(不能低于1.8)";
constexpr WCHAR kErrorToolMissing[] = u"所指定的工具软件\"%s\"不存在";
constexpr WCHAR kNoteJdkVersion[] = u"获取当前所使用JDK版本失败";
constexpr WCHAR kErrorJdkBelowRequired[] =
    u"当前程序指定了至少使用JDK版本%s编译,但是当前所配置的JDK版本为%d.%d,请修改您所使用的JDK.";
// The arguments must follow the order and the types of the placeholders: version name, level,
// needed JDK, then the JDK's major and minor number. The 64-bit values are cast to int for the %d
// fields.
constexpr WCHAR kErrorJdkBelowPlatform[] =
    u"所指定Android系统(版本%s,API级别%d)使用了JDK版本%.8G,但是当前所配置的JDK版本为%d.%d,请升级您的JDK.";
constexpr WCHAR kErrorPlatformBelowRequired[] =
    u"当前程序指定了使用JDK版本%s编译,但是所指定对应的Android系统(版本%s,API级别%d)只能识别JDK版本最大为%.8G的程序.";
constexpr WCHAR kErrorAaptTooOld[] =
    u"所找到的\"%s\"工具软件的安卓API版本为%d,不能满足最低为23的要求,请安装最新的安卓SDK.";
constexpr WCHAR kErrorToolNeedsJdk[] =
    u"所找到的匹配工具软件\"%s\"(API级别%d)使用了JDK版本%.8G,但是当前所配置的JDK版本为%d.%d,"
    u"请升级您的JDK或者安装对应低版本的安卓工具软件.";

// The folder text without its final backslash; one after a drive colon, and a one-character text,
// stay.
CWString WithoutFinalBackslash(const CWString& folder) {
    CWString out(folder.GetText());
    const std::int64_t n = out.GetLength();
    if (n > 1 && out.GetText()[n - 1] == u'\\' && out.GetText()[n - 2] != u':') out.AssignN(folder.GetText(), n - 1);
    return out;
}

// A file of that name does not count, and an empty path is refused before the file system is
// asked.
bool IsExistingFolder(const WCHAR* path) {
    FileStatus status;
    return !IsEmptyText(path) && GetTargetStatus(ToOsPath(path), status) && status.kind == FileKind::Folder;
}

// The decimal number of the digits from text on up to end; -1 when that run is empty or holds another
// character.
std::int64_t DigitRunValue(const WCHAR* text, const WCHAR* end) {
    // More than nine digits are refused as well, which keeps the value below 1,000,000,000 and so
    // within an int.
    if (text >= end || end - text > 9) return -1;
    std::int64_t value = 0;
    for (; text < end; ++text) {
        if (*text < u'0' || *text > u'9') return -1;
        value = value * 10 + (*text - u'0');
    }
    return value;
}

// Stops at the terminator when there is no dot, so the result can serve as the end of a run in
// either case.
const WCHAR* FirstDot(const WCHAR* text) {
    while (*text && *text != u'.') ++text;
    return text;
}

// With JDK 11, level 33 passes because its row asks for 11, and level 34 fails because its row
// asks for 17.
bool JdkRunsLevel(std::int64_t level, double jdkVersion) {
    return GetAndroidApiLevelRow(level).jdkVersion <= jdkVersion + kLevelTolerance;
}

// Of candidate levels, the highest the JDK can run, else the highest; -1 for none.
struct LevelChoice {
    // -1 means no candidate yet. Levels start at 0, so the first one offered always replaces it.
    std::int64_t highest = -1, highestRunnable = -1;
    std::int64_t highestIndex = -1, runnableIndex = -1;
    // The comparisons are strict, so of two candidates with the same level the one offered first
    // stays.
    void Offer(std::int64_t level, std::int64_t index, double jdkVersion) {
        if (level > highest) highest = level, highestIndex = index;
        if (JdkRunsLevel(level, jdkVersion) && level > highestRunnable) highestRunnable = level, runnableIndex = index;
    }
    // Falls back to the highest candidate when the JDK can run none, so that the later JDK check
    // can name the tool and the version it needs. With levels 33 and 34, JDK 11 gets 33; with 34
    // alone it gets 34, and CheckToolJdk then refuses it.
    std::int64_t Index() const { return runnableIndex >= 0 ? runnableIndex : highestIndex; }
    // Tests the same condition as Index, so both speak of the same candidate.
    std::int64_t Level() const { return runnableIndex >= 0 ? highestRunnable : highest; }
};

// The terminator is compared too, so a name that is only the beginning of the wanted one does not
// match. Letter case counts.
bool HasFileName(const WCHAR*, const WCHAR* name, const void* wanted) {
    return std::char_traits<char16_t>::compare(name, static_cast<const WCHAR*>(wanted),
                                               std::char_traits<char16_t>::length(name) + 1) == 0;
}

// "sdklib*.jar", without case.
bool IsSdklibJarName(const WCHAR*, const WCHAR* name, const void*) {
    return StartsWithNoCase(name, u"sdklib") && EndsWithNoCase(name, u".jar");
}

// The level of an ApkBuilder library's file name ("sdklib-25.2.2.jar" is 25); -1 when it has none.
std::int64_t SdklibLevel(const WCHAR* name) {
    const WCHAR* dot = FirstDot(name);
    // In "sdklib.jar" the dot comes straight after the prefix, so there is no level to read.
    if (dot - name <= 6) return -1;
    const WCHAR* digits = name + 6;
    // The hyphen is optional: "sdklib-25.2.2.jar" and "sdklib25.jar" both give 25.
    if (*digits == u'-') ++digits;
    return DigitRunValue(digits, dot);
}

// The folder must end with a backslash, since the two texts are simply joined. The path is stored
// before the check, so a failure leaves it in the slot.
bool SetToolBelow(CAndroidToolSet& set, AndroidToolSlot slot, const CWString& folder, const WCHAR* rest,
                  CWString& error) {
    set.tools[slot].InitConcatText(folder, rest);
    return CheckToolFile(set, slot, error);
}

// The ApkBuilder library below the SDK's "tools\lib\".
bool FindSdklib(CAndroidToolSet& set, CWString& error) {
    CWString folder;
    folder.InitConcatText(set.sdkRoot, u"tools\\lib\\");
    CMTextArray files;
    ListFolderFiles(folder.GetText(), false, files, IsSdklibJarName, nullptr);
    LevelChoice choice;
    for (std::int64_t i = 0; i < files.GetCount(); ++i) {
        // The listed paths begin with the folder text, so skipping its length leaves the file
        // name.
        const std::int64_t level = SdklibLevel(files.GetAt(i) + folder.GetLength());
        if (level >= 0) choice.Offer(level, i, set.GetJdkVersion());
    }
    // Without a file name that carries a level, the plain "sdklib.jar" must exist; its level is
    // unknown, so no JDK check is made.
    if (choice.Index() < 0) return SetToolBelow(set, kToolSlotSdklib, folder, u"sdklib.jar", error);
    set.tools[kToolSlotSdklib].Assign(files.GetAt(choice.Index()));
    return CheckToolJdk(files.GetAt(choice.Index()), choice.Level(), set.jdkMajor, set.jdkMinor, error);
}

// Checks in turn that the JDK reaches the requested version, that it reaches what the platform
// needs, and that the platform reaches the requested version. With 11 requested, JDK 17 and level
// 30, the first two pass and the third fails, because the row of level 30 says 1.8.
bool CheckJdkLevels(const CAndroidToolSet& set, double required, CWString& error) {
    const double jdk = set.GetJdkVersion();
    const AndroidApiLevelRow& row = GetAndroidApiLevelRow(set.apiLevel);
    const int major = static_cast<int>(set.jdkMajor), minor = static_cast<int>(set.jdkMinor);
    const int level = static_cast<int>(set.apiLevel);
    if (jdk < required - kVersionTolerance)
        error.Format(kErrorJdkBelowRequired, set.requiredJdkVersion.GetText(), major, minor);
    else if (jdk < row.jdkVersion - kLevelTolerance)
        error.Format(kErrorJdkBelowPlatform, row.versionName, level, row.jdkVersion, major, minor);
    else if (row.jdkVersion < required - kLevelTolerance)
        error.Format(kErrorPlatformBelowRequired, set.requiredJdkVersion.GetText(), row.versionName, level,
                     row.jdkVersion);
    else
        return true;
    return false;
}

// The build tools: aapt (of level 23 at least), zipalign, the dexer and apksigner.
bool FindBuildTools(CAndroidToolSet& set, const CAndroidToolRequest& request, CWString& error) {
    CWString folder;
    folder.InitConcatText(set.sdkRoot, u"build-tools\\");
    // The aapt level is kept apart for the check below; the other tools share a variable whose
    // value is not read.
    std::int64_t aaptLevel = 0, level = 0;
    auto find = [&](const WCHAR* name, AndroidToolSlot slot, std::int64_t& found) {
        // The platform's API level is the lowest level accepted for each tool. Every tool is
        // chosen on its own, so they may come from different build-tools folders.
        return FindBuildTool(folder.GetText(), name, set.apiLevel, set.tools[slot], set.jdkMajor, set.jdkMinor,
                             error, found);
    };
    if (!find(u"aapt", kToolSlotAapt, aaptLevel) || !find(u"zipalign", kToolSlotZipalign, level)) return false;
    if (aaptLevel < kMinimumAaptLevel) {
        error.Format(kErrorAaptTooOld, set.GetTool(kToolSlotAapt), static_cast<int>(aaptLevel));
        return false;
    }
    // Just one dexer is looked for; the slot of the other stays empty.
    if (!(request.useD8 ? find(u"d8.jar", kToolSlotD8, level) : find(u"dx.jar", kToolSlotDx, level))) return false;
    return !request.useApksigner || find(u"apksigner.jar", kToolSlotApksigner, level);
}

// The run of java or javac for "-version" with both streams in one text; true when it ended with 0.
bool RunVersionProbe(const WCHAR* tool, CWString& output) {
    // Success needs both a run that worked and an exit code of 0; the start value keeps a code
    // that was never set from passing as 0.
    std::uint32_t exitCode = kExitCodeNone;
    const std::vector<std::u16string> args = {tool, u"-version"};
    // The caller may probe two programs with the same text, so what the first one wrote must go.
    // Both streams are caught because java prints its version to the error stream.
    output.Free();
    return RunArgsCaptureOutput(nullptr, args, nullptr, kOutputSystemCodePage, &output, &output, false, &exitCode,
                                nullptr) == 0 &&
           exitCode == 0;
}

// The first number of the text and the one after its point (0 without).
bool ReadVersionNumbers(const WCHAR* text, std::int64_t& major, std::int64_t& minor) {
    while (*text && (*text < u'0' || *text > u'9')) ++text;
    // Leaves major and minor untouched when the text holds no digit.
    if (!*text) return false;
    auto number = [&text]() {
        std::int64_t value = 0;
        // Digits after the ninth are skipped but still consumed, so the value cannot overflow and
        // the point is still found.
        for (int digits = 0; *text >= u'0' && *text <= u'9'; ++text)
            if (++digits <= 9) value = value * 10 + (*text - u'0');
        return value;
    };
    // "1.8.0_291" gives 1 and 8, "17.0.2" gives 17 and 0, and a lone "11" gives 11 and 0.
    major = number();
    minor = 0;
    if (*text == u'.') {
        ++text;
        minor = number();
    }
    return true;
}

}  // namespace

const AndroidApiLevelRow& GetAndroidApiLevelRow(std::int64_t level) {
    if (level < kFirstTableLevel) return kOldLevelRow;
    if (level > kLastTableLevel) return kNewLevelRow;
    // Level 24 reads row 17: version 7.0, JDK 1.8. The two tests above keep the index within 0 to
    // 27.
    return kApiLevelRows[level - kFirstTableLevel];
}

// Paths are compared without case, the version text exactly. An empty version and "1.8" therefore
// count as different requests, though both lead to 1.8; the only effect is a new discovery.
bool CAndroidToolRequest::Equals(const CAndroidToolRequest& key, const CAndroidToolRequest& request) {
    return CompareTextNoCase(key.jdkFolder.GetText(), request.jdkFolder.GetText()) == 0 &&
           CompareTextNoCase(key.androidJar.GetText(), request.androidJar.GetText()) == 0 &&
           CompareTextNoCase(key.tempFolder.GetText(), request.tempFolder.GetText()) == 0 &&
           std::u16string_view(key.jdkVersion.GetText()) == request.jdkVersion.GetText() &&
           key.useD8 == request.useD8 && key.useApksigner == request.useApksigner;
}

// Covers the same six fields that Equals compares. A field added to the request belongs in both,
// or a changed request would still match the cached set.
void CAndroidToolRequest::CopyFrom(const CAndroidToolRequest& other) {
    jdkFolder.Assign(other.jdkFolder.GetText());
    jdkVersion.Assign(other.jdkVersion.GetText());
    androidJar.Assign(other.androidJar.GetText());
    useD8 = other.useD8;
    useApksigner = other.useApksigner;
    tempFolder.Assign(other.tempFolder.GetText());
}

bool CAndroidToolSet::ProbeJdkVersion(std::int64_t& major, std::int64_t& minor) const {
    CWString output;
    // javac is tried only when java did not run or ended with an error, not when its output held
    // no number.
    if ((RunVersionProbe(GetTool(kToolSlotJava), output) || RunVersionProbe(GetTool(kToolSlotJavac), output)) &&
        ReadVersionNumbers(output.GetText(), major, minor))
        return true;
    // A failed probe still leaves a usable version, 1.8, so the caller can go on.
    major = 1;
    minor = 8;
    return false;
}

void ClearAndroidToolSet(CAndroidToolSet& set) {
    // The cache key is left alone; it is not consulted while valid is false.
    set.valid = false;
    for (CWString& tool : set.tools) tool.Free();
    set.apiLevel = 0;
    set.jdkMajor = 1;
    set.jdkMinor = 8;
    set.sdkRoot.Free();
    set.androidJar.Free();
    set.requiredJdkVersion.Free();
    set.tempFolder.Free();
}

// The steps depend on each other: the jar path gives the level and the SDK root, java and javac
// must be in their slots before the version probe, and the version must be known before levels are
// compared and tools chosen. A failure leaves the set partly filled but not valid.
bool DiscoverAndroidTools(CAndroidToolSet& set, const CAndroidToolRequest& request, CWString& error,
                          CWString& note) {
    ClearAndroidToolSet(set);
    error.Free();
    note.Free();
    // One final backslash is dropped because "\bin\" brings its own: "C:\jdk\" leads to
    // "C:\jdk\bin\".
    const CWString jdkFolder = WithoutFinalBackslash(request.jdkFolder);
    const CWString tempFolder = WithoutFinalBackslash(request.tempFolder);
    if (!IsExistingFolder(jdkFolder.GetText())) {
        error.Format(kErrorJdkFolder, ToOsPathText(jdkFolder.GetText()).c_str());
        return false;
    }
    if (!IsExistingFile(request.androidJar.GetText())) {
        error.Format(kErrorAndroidJar, ToOsPathText(request.androidJar.GetText()).c_str());
        return false;
    }
    if (!IsExistingFolder(tempFolder.GetText())) {
        error.Format(kErrorTempFolder, ToOsPathText(tempFolder.GetText()).c_str());
        return false;
    }
    const WCHAR* versionText = request.jdkVersion.IsEmpty() ? u"1.8" : request.jdkVersion.GetText();
    double required = 0;
    // "1.7" is refused and "1.8" accepted. The negated comparison would refuse a NaN too, since it
    // compares false with everything.
    if (!ParseDoubleLiteralText(versionText, static_cast<std::int64_t>(std::char_traits<char16_t>::length(versionText)),
                                required) ||
        !(required >= 1.8 - kVersionTolerance)) {
        error.Format(kErrorJdkVersionText, versionText);
        return false;
    }
    set.tempFolder.Assign(tempFolder.GetText());
    set.androidJar.Assign(request.androidJar.GetText());
    set.requiredJdkVersion.Assign(versionText);
    // An existing jar is refused as well when its path does not show an API level, with the same
    // message as a missing file.
    if (!ParseAndroidJarPath(request.androidJar.GetText(), set.apiLevel, set.sdkRoot)) {
        error.Format(kErrorAndroidJar, ToOsPathText(request.androidJar.GetText()).c_str());
        return false;
    }
    CWString jdkBin;
    jdkBin.InitConcatText(jdkFolder, u"\\bin\\");
    if (!SetToolBelow(set, kToolSlotJava, jdkBin, u"java", error) ||
        !SetToolBelow(set, kToolSlotJavac, jdkBin, u"javac", error))
        return false;
    // A failed probe is a note and not an error. Discovery goes on with 1.8, so a request for
    // version 11 then fails in CheckJdkLevels.
    if (!set.ProbeJdkVersion(set.jdkMajor, set.jdkMinor)) note.Assign(kNoteJdkVersion);
    // The checks stop at the first failure, so error keeps the message of that one.
    if (!CheckJdkLevels(set, required, error) || !FindBuildTools(set, request, error) || !FindSdklib(set, error))
        return false;
    CWString platformTools;
    platformTools.InitConcatText(set.sdkRoot, u"platform-tools\\");
    // jarsigner is required only when apksigner is not used, which FindBuildTools has then looked
    // up instead.
    if (!SetToolBelow(set, kToolSlotJar, jdkBin, u"jar", error) ||
        !SetToolBelow(set, kToolSlotKeytool, jdkBin, u"keytool", error) ||
        !SetToolBelow(set, kToolSlotAdb, platformTools, u"adb", error) ||
        (!request.useApksigner && !SetToolBelow(set, kToolSlotJarsigner, jdkBin, u"jarsigner", error)))
        return false;
    // Set only at the very end, so a set that failed halfway is not reused.
    set.valid = true;
    return true;
}

bool PrepareAndroidToolSet(CAndroidToolSet& set, const CAndroidToolRequest& request, CWString& error,
                           CWString& note) {
    error.Free();
    note.Free();
    // A reused set is returned without looking at the files again, and the note stays empty even
    // if the version probe failed when the set was discovered.
    if (set.valid && CAndroidToolRequest::Equals(set.cacheKey, request)) return true;
    if (!DiscoverAndroidTools(set, request, error, note)) return false;
    // The key is stored only after success; after a failure the set is not valid, and the next
    // call discovers again.
    set.cacheKey.CopyFrom(request);
    return true;
}

bool ParseAndroidJarPath(const WCHAR* path, std::int64_t& level, CWString& sdkRoot) {
    const std::u16string text = path ? path : u"";
    const std::size_t last = text.rfind(u'\\');
    // The test for 0 is needed because last - 1 would wrap around and make rfind search the whole
    // text.
    const std::size_t middle = last == 0 || last == std::u16string::npos ? std::u16string::npos : text.rfind(u'\\', last - 1);
    const std::size_t first =
        middle == 0 || middle == std::u16string::npos ? std::u16string::npos : text.rfind(u'\\', middle - 1);
    // Three backslashes are needed. In "C:\sdk\platforms\android-30\android.jar" they are the ones
    // before "platforms", before "android-30" and before the file name.
    if (first == std::u16string::npos) return false;
    const std::size_t dash = text.rfind(u'-', last);
    // The dash must lie in the folder directly above the jar; one further up belongs to another
    // folder.
    if (dash == std::u16string::npos || dash <= middle) return false;
    level = DigitRunValue(text.c_str() + dash + 1, text.c_str() + last);
    // Refuses 0 as well as -1. The level has been written by then, so it means nothing after a
    // failure.
    if (level <= 0) return false;
    // Keeps the backslash, here "C:\sdk\", because the tool folders are joined straight onto the
    // root.
    sdkRoot.AssignN(text.c_str(), static_cast<std::int64_t>(first + 1));
    return true;
}

bool FindBuildTool(const WCHAR* folder, const WCHAR* name, std::int64_t minimumLevel, CWString& path,
                   std::int64_t jdkMajor, std::int64_t jdkMinor, CWString& error, std::int64_t& level) {
    CMTextArray files;
    ListFolderFiles(folder, true, files, HasFileName, name);
    const std::int64_t folderLength = static_cast<std::int64_t>(std::char_traits<char16_t>::length(folder));
    const double jdk = static_cast<double>(jdkMajor) + static_cast<double>(jdkMinor) / 10;
    LevelChoice choice;
    for (std::int64_t i = 0; i < files.GetCount(); ++i) {
        const WCHAR* rest = files.GetAt(i) + folderLength;
        // The level is the run of digits that begins the path below the folder: "30.0.3\aapt"
        // gives 30. Folders without such a number are passed over.
        const std::int64_t candidate = DigitRunValue(rest, FirstDot(rest));
        if (candidate >= 0) choice.Offer(candidate, i, jdk);
    }
    // A caller sees level 0 when no fitting tool is found.
    level = 0;
    if (choice.Index() < 0 || choice.Level() < minimumLevel) {
        error.Format(kErrorToolMissing, name);
        return false;
    }
    path.Assign(files.GetAt(choice.Index()));
    level = choice.Level();
    // Path and level are already set here, so they are filled even when the JDK turns out too old.
    return CheckToolJdk(path.GetText(), level, jdkMajor, jdkMinor, error);
}

bool CheckToolJdk(const WCHAR* path, std::int64_t level, std::int64_t jdkMajor, std::int64_t jdkMinor,
                  CWString& error) {
    // The minor number counts as tenths: 1 and 8 give 1.8, 17 and 0 give 17, the same form as in
    // the level table.
    const double jdk = static_cast<double>(jdkMajor) + static_cast<double>(jdkMinor) / 10;
    const AndroidApiLevelRow& row = GetAndroidApiLevelRow(level);
    if (jdk >= row.jdkVersion - kLevelTolerance) return true;
    error.Format(kErrorToolNeedsJdk, ToOsPathText(path).c_str(), static_cast<int>(level), row.jdkVersion,
                 static_cast<int>(jdkMajor), static_cast<int>(jdkMinor));
    return false;
}

// Checks the path already stored in the slot, so the slot must be filled first; on failure the
// message shows the path in the form of the system.
bool CheckToolFile(const CAndroidToolSet& set, AndroidToolSlot slot, CWString& error) {
    if (IsExistingFile(set.GetTool(slot))) return true;
    error.Format(kErrorToolMissing, ToOsPathText(set.GetTool(slot)).c_str());
    return false;
}
