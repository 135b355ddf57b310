// The desktop and child programs from stored paths and Windows-style command lines: file-type
// registration, opening links and folders, starting programs, loading libraries, and colour scaling.
#pragma once

#include <string>
#include <vector>

#include "base/wstring.h"
#include "port/file_types.h"
#include "port/library.h"
#include "port/win_types.h"

// Registers files with the extension (e.g. ".qsln") as the type identifier, opened by the program:
// a mime package whose glob is the extension, the icon image (a .png or .svg file) as the type's icon,
// and the program's desktop entry, whose Exec line quotes the program path (RegisterDesktopFileType).
// Nothing happens (false) for an empty identifier or an icon index of -1; an empty program or icon
// path means the running program's own file. The icon index has no meaning here.
bool RegisterFileType(const WCHAR* program, const WCHAR* extensionKey, const WCHAR* identifier,
                      const WCHAR* iconPath, int iconIndex, const WCHAR* description);
// The registration RegisterFileType writes for its arguments; false, and nothing to register, for an
// empty identifier or an icon index of -1.
bool MakeFileTypeRegistration(const WCHAR* program, const WCHAR* extensionKey, const WCHAR* identifier,
                              const WCHAR* iconPath, int iconIndex, const WCHAR* description,
                              FileTypeRegistration& registration);
// Shows the file selected in the session's file manager; where none answers, opens the folder that
// holds the path.
bool ShowFileInExplorer(const WCHAR* path);
// Opens a link: "browse://" followed by a path shows that path with ShowFileInExplorer; "http://" and
// "https://" links go to the desktop's browser as one argument of xdg-open. Every other link (other
// schemes, texts without "://") is refused with false. Letter case of the scheme does not matter.
bool OpenUrl(const WCHAR* link);
// The arguments of a Windows-style command line as UTF-8 system texts; the program (the first) is a
// stored path and becomes a system path.
std::vector<std::string> CommandLineToSystemArgs(const WCHAR* commandLine);
// Starts the program of a command line and forgets it; false for a null or empty command line or a
// program that cannot be started. No shell reads the command line.
bool RunCommandLine(const WCHAR* commandLine);
// out becomes the program (in double quotes when it contains a blank), then, when the arguments are
// not empty, a blank and the arguments. Returns out's text.
const WCHAR* BuildCommandLine(const WCHAR* program, const WCHAR* arguments, CWString& out);
// Loads a library by stored path; its own dependencies are found through its run path, so the
// current folder is never changed. Null for a null or empty path or a failed load.
HMODULE LoadLibraryInOwnFolder(const WCHAR* path);
// Each of the red, green and blue bytes times the factor, rounded half up and clamped to 0..255.
COLORREF ScaleColor(COLORREF colour, double factor);
