// The version number setting of Android builds.
#include "platforms/android/android_helpers.h"

#include "port/wide_crt.h"

int GetAppVersionNumber(const CTextPropertyTable* projectTable) {
    const WCHAR* text = CTextPropertyTable::FindInParents(projectTable, u"project.app_ver_number");
    return text ? _wtoi(text) : 1;
}
