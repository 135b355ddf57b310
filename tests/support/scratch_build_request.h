// The request part of a platform build in a scratch tree, as tests of the build's steps fill it: the
// eleven folders, the project's options and its two texts, linked into the request as the IDE does.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "model/compile/project_build_request.h"
#include "plugin_api/build_folders.h"
#include "port/os_path.h"
#include "tests/support/scratch_folder.h"

struct ScratchBuildRequest {
    // Folder i becomes names[i] below the scratch folder (an absolute name stays as it is), stored with
    // a trailing backslash; each is created unless its index is listed in keepMissing.
    void SetFolders(const ScratchFolder& scratch, const char* const (&names)[kBuildFolderCount],
                    std::initializer_list<int> keepMissing = {}) {
        for (int i = 0; i < kBuildFolderCount; ++i) {
            const std::filesystem::path name(names[i]);
            const std::filesystem::path path = name.is_absolute() ? name : scratch.OsFile(names[i]);
            bool create = true;
            for (int missing : keepMissing) create = create && missing != i;
            if (create) std::filesystem::create_directories(path);
            folders[i] = FromOsPath((path / "").string());
            folderTexts[i] = folders[i].c_str();
        }
        request.pathTexts = folderTexts;
    }
    // The project's shown name and its file's base name, and its options, into the request.
    void SetTexts(const std::u16string& name, const std::u16string& baseName) {
        texts[0] = name;
        texts[1] = baseName;
        request.texts[0] = texts[0].c_str();
        request.texts[1] = texts[1].c_str();
        request.settings = &options;
    }
    // The paths into the request's three document lists, as the IDE links them (no module folders).
    void LinkDocuments(const std::vector<std::u16string>& paths) {
        pathPointers.clear();
        for (const std::u16string& path : paths) pathPointers.push_back(path.c_str());
        request.documentCount = static_cast<std::int64_t>(pathPointers.size());
        request.documentPaths = pathPointers.empty() ? nullptr : pathPointers.data();
        holders.assign(pathPointers.size(), BuildDocumentHolder{});
        moduleFolders.assign(pathPointers.size(), nullptr);
        request.documents = moduleFolders.empty() ? nullptr : moduleFolders.data();
        request.documentHolders = holders.empty() ? nullptr : holders.data();
    }
    std::filesystem::path Folder(BuildFolderIndex index) const {
        return std::filesystem::path(ToOsPath(folders[index].c_str()));
    }

    CUniqueTextPropertyTable options;
    std::u16string folders[kBuildFolderCount];
    const WCHAR* folderTexts[kBuildFolderCount] = {};
    std::u16string texts[2];
    ProjectCompileRequest request;
    std::vector<const WCHAR*> pathPointers;
    std::vector<BuildDocumentHolder> holders;
    std::vector<void*> moduleFolders;
};
