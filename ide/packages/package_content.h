// The content of a module install package: the project type it is for and one folder tree of files,
// serialised in the object frame and then signed. Reading takes the bytes as hostile: every length is
// checked against what remains, and the tree's depth and node count are bounded.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/mem.h"
#include "base/object_serialize.h"
#include "base/wstring.h"

inline constexpr std::uint32_t kInstallPackageMagic = 0x99FD1327;
inline constexpr std::int32_t kPackedFolderFlag = 1;

// One file or folder of a package; owns its children.
class CQComPackedFileInfo : public IObjectSerialize {
public:
    bool IsFolder() const { return (flags & kPackedFolderFlag) != 0; }
    void Clear();

    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override;
    bool SaveTo(CBaseOutputStream& stream) override;

    std::int32_t flags = 0;
    CWString name;
    CMMem data;
    std::vector<std::unique_ptr<CQComPackedFileInfo>> children;

private:
    friend class CQComInstallPackage;
    bool LoadLevel(CBaseInputStream& stream, const WCHAR* context, int depth, std::int64_t& nodes);
};

class CQComInstallPackage : public IObjectSerialize {
public:
    void Clear();
    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override;
    bool SaveTo(CBaseOutputStream& stream) override;

    CWString project_identifier;
    CQComPackedFileInfo root;
};
