// The layout resource files of a window class: the layout group built from the program and prepared
// for writing (defaults filled, helpers run), and the XML text of each layout written into the resource
// folder's "layout" or "layout-<qualifier>" folder under the window's output name in lower case.
#pragma once

#include <string>

#include "base/wstring.h"
#include "platforms/android/layout/android_win_control.h"

class CPACompiler;
class CPrgElement;

// Collects the member pairs of the class, reads the layouts and prepares each; false when the layout
// classes are missing or a helper refused a control (the messages are reported).
bool BuildLayoutGroup(CPACompiler& compiler, CPrgElement* windowClass, CAndroidWinLayoutGroup& group);
// PrepareDesignAttributes for the control and then its subtree; message 275 or 276 at the first failure.
bool PrepareLayoutControl(CAndroidWinControl& control, CPACompiler& compiler);
// Marks the members of the subtree as created by the view binding (their declarations get no "new").
void MarkLayoutMembers(const CAndroidWinControl& control);
// The layout's file below the resource folder (a path ending in a separator); unchanged files are not
// touched. Failures are messages 173, 199 or 274; false when nothing was written.
bool WriteLayoutFile(CAndroidWinLayout& layout, const std::u16string& resourceFolder, CPACompiler& compiler);
// Appends the element of the control with its subtree; false when a value could not be written or a
// value name is governed by no attribute (message 274).
bool WriteLayoutElement(CAndroidWinControl& control, CWString& text, int depth, CPACompiler& compiler);

// The bit of a member's back-end flag word that says the view binding creates it.
inline constexpr std::uint64_t kLayoutBoundMember = 1;
bool IsLayoutBoundMember(const CPrgElement* member);

// The window's layout file name: its output name in lower case and ".xml".
std::u16string LayoutFileName(const CPrgElement* windowClass);
