// The edition of the plug-in protocol, one set of constants for the program and every plug-in of a
// build: the tag in interface identifiers, the name of the one exported function, the suffix of plug-in
// files, the edition number, and the host version and language that libraries check.
#pragma once

#include "base/com_type_id.h"
#include "port/win_types.h"

static_assert(sizeof(void*) == 8, "the program and its plug-ins are 64-bit");

#define QUARR_EDITION_TAG_TOKEN quarr_dev_test_ver_zsoft
#define QUARR_EDITION_STRINGIZE_(x) #x
#define QUARR_EDITION_STRINGIZE(x) QUARR_EDITION_STRINGIZE_(x)
#define QUARR_EDITION_CONCAT_(a, b) a##b
#define QUARR_EDITION_CONCAT(a, b) QUARR_EDITION_CONCAT_(a, b)
#define QUARR_EDITION_TAG QUARR_EDITION_STRINGIZE(QUARR_EDITION_TAG_TOKEN)

// The exported function's name, as a token (for its definition) and as text (for the loader).
#define QUARR_PLUGIN_EXPORT_FUNCTION QUARR_EDITION_CONCAT(GetQCom_, QUARR_EDITION_TAG_TOKEN)
inline constexpr char kPluginExportName[] = QUARR_EDITION_STRINGIZE(QUARR_PLUGIN_EXPORT_FUNCTION);

inline constexpr char kEditionTag[] = QUARR_EDITION_TAG;
inline constexpr int kEditionNumber = 1;
inline constexpr WCHAR kPluginModuleSuffix[] = u".tcm_f_64";
inline constexpr int kHostIdeVersion = 26;
inline constexpr int kHostLanguage = 2052;  // simplified Chinese

// The identifier record of an interface: its name, the tag and ".1".
#define QUARR_INTERFACE_ID(name) MakeComTypeId(#name QUARR_EDITION_TAG ".1")

class CComObject;

// The export: the host presets *protocol to -1; a library of this protocol sets it to 1 and returns its
// component object.
using PluginExportFunction = CComObject* (*)(int* protocol);

// Opens the definition of a plug-in's export: QUARR_PLUGIN_EXPORT { *protocol = 1; return &object; }
#define QUARR_PLUGIN_EXPORT \
    extern "C" __attribute__((visibility("default"))) CComObject* QUARR_PLUGIN_EXPORT_FUNCTION(int* protocol)
