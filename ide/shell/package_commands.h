// The shell's side of install packages: the project types the host offers a package, and installing
// a package file (the install command and opening a .qcip file) with the IDE's boxes.
#pragma once

#include <vector>

#include "ide/packages/package_install.h"

class CQuarrDevHost;
class wxWindow;

// The host's project types in registration order, each with its plug-in's own folder.
std::vector<PACKAGE_PROJECT_TYPE> PackageProjectTypes(const CQuarrDevHost& host);
// InstallQComPackage with the toolkit's boxes over parent (null: the active window).
int InstallPackageFile(const CQuarrDevHost& host, const WCHAR* path, wxWindow* parent);
