// The class of a control in the designer's stream records: the package and class name of its setting's
// class, written when both are valid names and looked up among the loaded settings when read.
#pragma once

#include "base/wstring.h"

class CAutoDestroyWinControlSettingArray;
class CBaseInputStream;
class CBaseOutputStream;
class CWinControlSetting;

// int32 1 for no setting, else int32 0, the package name and the class name. False (nothing written)
// when the class's name or its document's package name is not valid.
bool WriteControlClassRef(const CWinControlSetting* setting, CBaseOutputStream& stream);
// *setting receives the loaded setting of the pair, null for the "no setting" form; a pair no setting
// has fails with its message in error.
bool ReadControlClassRef(const CAutoDestroyWinControlSettingArray& settings, CBaseInputStream& stream,
                         CWString* error, const CWinControlSetting** setting);
