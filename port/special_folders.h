// The user's special folders, after the XDG base-directory rules: an absolute path in the variable
// wins, otherwise the default below the home folder. Paths are system paths without a final '/'.
#pragma once

#include <string>

// $HOME, else the password database's home folder; "/" when neither is known.
std::string GetHomeFolder();
// $XDG_DATA_HOME or ~/.local/share.
std::string GetDataHomeFolder();
// $XDG_CONFIG_HOME or ~/.config.
std::string GetConfigHomeFolder();
// $XDG_CACHE_HOME or ~/.cache.
std::string GetCacheHomeFolder();
// $XDG_STATE_HOME or ~/.local/state.
std::string GetStateHomeFolder();
// $XDG_RUNTIME_DIR when set to an absolute path, else the temporary folder ($TMPDIR or /tmp).
std::string GetRuntimeFolder();
// $TMPDIR when absolute, else /tmp.
std::string GetTempFolder();
