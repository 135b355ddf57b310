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
// A folder that only this user can enter, for the program's runtime objects (locks, sockets):
// $XDG_RUNTIME_DIR/<name>, else <temp>/<name>-<uid>. Made with mode 0700 when missing (a folder of this
// user with a wider mode is narrowed). Empty when it cannot be made, or when what is there is not a
// folder owned by this user (a link, another user's folder).
std::string GetPrivateRuntimeFolder(const std::string& name);
