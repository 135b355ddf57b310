// The SDK tool pipeline: without Gradle, the generated project (Java sources, resources, manifest,
// libraries) becomes a signed and aligned APK through aapt, javac, dx or D8, ApkBuilder, zipalign and
// apksigner or jarsigner, one step after the other. It reports nothing itself: it returns success and
// leaves the log of the step run last (or a check's text) for the caller to show.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "platforms/android/android_sdk_discovery.h"
#include "platforms/android/android_tool_runner.h"

struct CAndroidSdkBuildRequest {
    CWString root;  // the generated project's folder
    CWString sourceFolder{u"src"};
    CWString resourceFolder{u"res"};
    std::vector<std::u16string> extraResourceFolders;  // relative to the root
    CWString assetFolder{u"assets"};
    CWString libraryFolder{u"libs"};
    CWString compileOnlyFolder{u"np_libs"};
    CWString keyStore;
    CWString keyAlias;
    CWString storePassword;
    CWString keyPassword;  // the store password when empty
    bool debug = true;
    bool multiDex = false;  // with the main-dex classes
    std::vector<std::u16string> mainDexClasses;  // dotted class names
    CWString jvmOptions;
    CWString outputPath;
};

// The support classes of the multi-dex library that always go into the main dex, in their order.
extern const WCHAR* const kMultiDexSupportClasses[15];
// The variables that carry the store and key passwords to the signing tool.
inline constexpr WCHAR kStorePasswordVariable[] = u"QUARR_STORE_PASSWORD";
inline constexpr WCHAR kKeyPasswordVariable[] = u"QUARR_KEY_PASSWORD";

// toolSeconds, when given, receives the sum of the tools' run times.
bool BuildApkWithSdkTools(const CAndroidToolSet& set, const CAndroidSdkBuildRequest& request, CWString& log,
                          std::int64_t& errorStart, bool verbose, ToolProgressRecord* progress,
                          const std::atomic<std::intptr_t>* stopFlag, double* toolSeconds = nullptr);

// Every '.' of the text becomes the character; whether any did.
bool ReplaceDotsInText(std::u16string& text, char16_t with);
