// The SDK version header of the plug-in's own compiler: mingw-w64's.
#pragma once
#include <sdkddkver.h>
