// The JDK and Android SDK tools of the SDK tool pipeline: which files of a JDK folder, of a platform's
// android.jar and of the SDK's build tools a build runs, each checked against the JDK version it needs,
// kept in one tool set that later builds reuse while their request stays the same.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// One Android API level: its version name and the JDK version the SDK tools of that level need.
struct AndroidApiLevelRow {
    const WCHAR* versionName;
    double jdkVersion;
};
// The row of a level; below 7 {"Unknown", 1.8}, from 35 on {"Unknown", 17.0}.
const AndroidApiLevelRow& GetAndroidApiLevelRow(std::int64_t level);

// The slots of a tool set.
enum AndroidToolSlot : int {
    kToolSlotJava = 0,
    kToolSlotJavac,
    kToolSlotJarsigner,  // only without apksigner
    kToolSlotJar,
    kToolSlotKeytool,
    kToolSlotAapt,
    kToolSlotDx,         // without D8
    kToolSlotD8,         // with D8
    kToolSlotApksigner,  // with apksigner
    kToolSlotSdklib,
    kToolSlotZipalign,
    kToolSlotAdb,
    kAndroidToolSlotCount
};

// What a discovery was asked for; the cache key of a tool set.
struct CAndroidToolRequest {
    CWString jdkFolder;
    CWString jdkVersion;  // the required version as text; empty means "1.8"
    CWString androidJar;
    bool useD8 = false;
    bool useApksigner = false;
    CWString tempFolder;

    // Paths equal ignoring case, version texts exactly, both flags alike.
    static bool Equals(const CAndroidToolRequest& key, const CAndroidToolRequest& request);
    void CopyFrom(const CAndroidToolRequest& other);
};

// The tools of one JDK and Android SDK, kept across builds.
class CAndroidToolSet {
public:
    bool valid = false;
    CWString tools[kAndroidToolSlotCount];
    std::int64_t apiLevel = 0;
    std::int64_t jdkMajor = 1, jdkMinor = 8;
    CWString sdkRoot;  // the folder that holds "platforms\", with its final backslash
    CWString androidJar;
    CWString requiredJdkVersion;
    CWString tempFolder;
    CAndroidToolRequest cacheKey;

    double GetJdkVersion() const { return static_cast<double>(jdkMajor) + static_cast<double>(jdkMinor) / 10; }
    const WCHAR* GetTool(AndroidToolSlot slot) const { return tools[slot].GetText(); }
    // The version java (else javac) prints for "-version": the first number and the one after its
    // point; 1 and 8 with false when neither tool answers.
    bool ProbeJdkVersion(std::int64_t& major, std::int64_t& minor) const;
};

void ClearAndroidToolSet(CAndroidToolSet& set);

// Fills the set for the request; false with one error text. The note tells that the JDK's version
// could not be read (1.8 assumed then).
bool DiscoverAndroidTools(CAndroidToolSet& set, const CAndroidToolRequest& request, CWString& error, CWString& note);
// The set as it is when it is valid for an equal request, else a new discovery, whose request becomes
// the set's cache key on success.
bool PrepareAndroidToolSet(CAndroidToolSet& set, const CAndroidToolRequest& request, CWString& error,
                           CWString& note);

// "…\platforms\android-<n>\android.jar": the level n (above 0) and the folder above "platforms\".
bool ParseAndroidJarPath(const WCHAR* path, std::int64_t& level, CWString& sdkRoot);
// The tool file below the build-tools folder (any depth) whose version folder gives the highest level
// the JDK can run, else the highest level; it must reach the minimum level and pass CheckToolJdk.
bool FindBuildTool(const WCHAR* folder, const WCHAR* name, std::int64_t minimumLevel, CWString& path,
                   std::int64_t jdkMajor, std::int64_t jdkMinor, CWString& error, std::int64_t& level);
// The JDK must reach the version the level's row needs.
bool CheckToolJdk(const WCHAR* path, std::int64_t level, std::int64_t jdkMajor, std::int64_t jdkMinor,
                  CWString& error);
// The slot's file must exist (a link to a file counts).
bool CheckToolFile(const CAndroidToolSet& set, AndroidToolSlot slot, CWString& error);
