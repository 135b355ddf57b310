// CTempFolder: a new folder of its own under the system's folder of temporary files (TMPDIR, else
// /tmp), removed with everything in it when the object goes.
#pragma once

#include <string>

class CTempFolder {
public:
    // The folder's name starts with the prefix; an empty path when it could not be made.
    explicit CTempFolder(const char* prefix);
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
