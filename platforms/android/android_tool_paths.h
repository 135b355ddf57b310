// CAndroidToolPaths: where the JDK and the Android SDK are and the paths of adb, monitor, java and
// keytool in them, found again whenever the plug-ins are loaded or either SDK option changes. A
// configured folder is never replaced by a found one.
#pragma once

#include "base/wstring.h"
#include "platforms/android/pa_global_setting.h"

enum AndroidTool : int { kToolAdb = 0, kToolMonitor, kToolJava, kToolKeytool, kAndroidToolCount };

class CAndroidToolPaths : public ISdkPathListener {
public:
    explicit CAndroidToolPaths(const CPAGlobalSetting& options) : m_options(options) {}

    // The IDE's installation root and the plug-in's data folder, stored forms ending with '\'.
    void SetHostFolders(const WCHAR* ideFolder, const WCHAR* pluginFolder);
    // Discovery runs from now on (every plug-in is loaded).
    void Enable() { m_enabled = true; }
    // The JDK: java_sdk_path, the IDE's tools\jdk, $JAVA_SDK_HOME, $JAVA_HOME, the JDK of the first javac
    // on PATH; the SDK: android_sdk_path, the plug-in's sdk\android, $ANDROID_SDK_HOME, $ANDROID_HOME.
    // Then the tools of each folder found; nothing before Enable.
    void Discover();
    void OnSdkPathChanged() override { Discover(); }

    const WCHAR* GetJdkFolder() const { return m_jdkFolder.GetText(); }
    const WCHAR* GetSdkFolder() const { return m_sdkFolder.GetText(); }
    // Empty when not found.
    const WCHAR* GetToolPath(AndroidTool tool) const { return m_tools[tool].GetText(); }

private:
    // Sets the tool paths of a folder that was found, each emptied when its file is missing; the paths
    // of a folder not found stay as they were.
    void SetToolPaths();

    const CPAGlobalSetting& m_options;
    bool m_enabled = false;
    CWString m_ideFolder;
    CWString m_pluginFolder;
    CWString m_jdkFolder;
    CWString m_sdkFolder;
    CWString m_tools[kAndroidToolCount];
};

// The first non-empty candidate (given a final '\') that holds the probe file, in out; empty when none
// does, and at once when the first candidate is not empty and fails.
void FindToolFolder(const WCHAR* const* candidates, int count, const WCHAR* probe, CWString& out);
// The folder above the "bin" folder of the first javac on PATH, by its real path; false when none.
bool FindJdkOfPathJavac(CWString& out);
// True when the stored path names a file (a link is followed).
bool IsExistingFile(const WCHAR* path);
