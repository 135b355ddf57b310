// Private clipboard formats: a format is registered with the toolkit under its name once per process and
// the same format object serves every later request for that name.
#pragma once

#include "base/wstring.h"

class wxDataFormat;

// The format registered under the name; the first request in the process registers it.
const wxDataFormat& RegisterPrivateClipboardFormat(const WCHAR* name);
// How many distinct formats this process has registered.
int GetPrivateClipboardFormatCount();
