// The Android plug-in's message table and the kinds of its id bands.
#include "platforms/android/android_message_table.h"

const AndroidMessageRow AndroidMessageTable[kAndroidMessageCount] = {
#define ANDROID_MESSAGE(name, id, placeholders, text) {text, sizeof(text) / sizeof(WCHAR) - 1, placeholders},
#include "platforms/android/android_messages.def"
#undef ANDROID_MESSAGE
};

const WCHAR* GetAndroidMessageText(int id) {
    return id >= 0 && id < kAndroidMessageCount ? AndroidMessageTable[id].text : kEmptyText;
}

int GetAndroidMessageKind(int id) {
    if (id >= 121 && id <= 137) return 2;
    if (id >= 138 && id < kAndroidMessageCount) return 3;
    return 0;
}
