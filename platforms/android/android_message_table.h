// AndroidMessageTable: the Android plug-in's numbered messages (android_messages.def), the kind an id
// stands for, and the catalogue output through which the build and the designer report.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "model/gen_code_emit.h"

enum AndroidMessageId : int {
#define ANDROID_MESSAGE(name, id, placeholders, text) name = id,
#include "platforms/android/android_messages.def"
#undef ANDROID_MESSAGE
    kAndroidMessageCount
};

struct AndroidMessageRow {
    const WCHAR* text;
    std::int64_t length;       // of the text, in units
    const char* placeholders;  // the printf conversions of the text, in order
};

extern const AndroidMessageRow AndroidMessageTable[kAndroidMessageCount];

// The text of an id; the empty text for an id the table does not hold.
const WCHAR* GetAndroidMessageText(int id);
// 2 (warning) for ids 121 to 137, 3 (error) for 138 to 378, 0 (information) otherwise.
int GetAndroidMessageKind(int id);

inline constexpr NumberedMessageTable kAndroidMessageTable{GetAndroidMessageText, GetAndroidMessageKind};

// Formats the message of the id with the arguments and hands it to the sink with its kind; nothing
// without a sink.
template <typename... A>
void OutputCatalogueMessage(IMessageOuter* sink, CPrgElement* element, int id, const A&... args) {
    ReportNumberedMessage(sink, kAndroidMessageTable, element, id, args...);
}
