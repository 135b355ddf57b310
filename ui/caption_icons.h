// The small caption icons of the shared dialogs (information, question, warning, error, key, ...): images
// by resource id from the program's data folder, which the application names once at start-up.
#pragma once

#include <string>

class wxTopLevelWindow;

// The data folder whose res/ holds the icons; empty (the start) gives windows no icon.
void SetUiResourceFolder(const std::string& dataFolder);
const std::string& GetUiResourceFolder();
// Gives the window the icon of the resource id; false, the window unchanged, when the image is missing.
bool SetSmallCaptionIcon(wxTopLevelWindow* window, int id);

// The icon ids the shared dialogs use.
inline constexpr int kIconKey = 381;
inline constexpr int kIconInformation = 392;
inline constexpr int kIconRename = 393;
inline constexpr int kIconSamples = 394;
inline constexpr int kIconNewDocument = 396;
inline constexpr int kIconNewProject = 397;
inline constexpr int kIconSettings = 399;
inline constexpr int kIconError = 406;
inline constexpr int kIconWarning = 414;
inline constexpr int kIconQuestion = 418;
