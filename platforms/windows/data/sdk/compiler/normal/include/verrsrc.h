// The version-resource definitions of the plug-in's own compiler: mingw-w64's.
#pragma once
#include <winver.h>
