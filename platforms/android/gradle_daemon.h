// The Gradle user home of Android builds and the stop of the Gradle daemon at unload, with the Gradle
// found in the IDE's own wrapper distributions.
#pragma once

#include "base/wstring.h"

// gradle_cache_path without a final backslash when set, else the user's home folder and
// ".QuarrDevGradle"; the empty text (and out empty) when neither is known.
const WCHAR* GetGradleUserHome(const WCHAR* option, CWString& out);

// Starts "gradle --stop" without waiting, with the "gradle" found below the IDE's
// tools\.QuarrDevGradle\wrapper\dists, JAVA_HOME the given JDK (when known) and GRADLE_USER_HOME the
// Gradle user home; false when there is no Gradle user home or no such program, or it did not start.
bool StopGradleDaemon(const WCHAR* ideFolder, const WCHAR* jdkFolder, const WCHAR* gradleCacheOption);
