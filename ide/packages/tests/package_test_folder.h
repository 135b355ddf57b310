// A scratch world for install tests: a certificate file, folders to pack, a plug-in folder whose
// class library receives the packages, and the packages themselves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ide/packages/issuer_key.h"
#include "ide/packages/package_install.h"
#include "ide/packages/package_maker.h"
#include "ide/packages/tests/package_test_keys.h"
#include "port/os_path.h"
#include "tests/support/os_files.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

// Every file below a folder, by relative path, with its bytes.
inline std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // A missing folder gives the same empty map as an empty one; without this test the iterator
    // would throw.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string rel = fs::relative(entry.path(), folder).string();
        // Directories get an entry too, so that a lost or extra empty folder shows when two maps
        // are compared.
        files[rel] = entry.is_directory() ? std::string("<dir>") : ReadOsFile(entry.path());
    }
    return files;
}

// Set up wholly by the constructor and then used through MakePackage and Install. The issuer key
// it sets lies outside the object, so two worlds alive at once would share it, and the first to go
// would empty it for the other.
class PackageWorld {
public:
    PackageWorld() {
        // MakeTestCertificate signs with the test issuer's private key by default, so the matching
        // public key has to be in place before a package is made or installed.
        SetIssuerPublicKey(TestIssuer().publicPem);
        WriteOsFile(scratch.OsFile("publisher.qcert"), Bytes(MakeTestCertificate()));
        fs::create_directories(scratch.OsFile("plugins/qprj_win"));
        // The identifier is the one MakePackage writes by default; a package made with another has
        // no project type here to match.
        context.project_types.push_back({CWString(u"tovik.qproject.pc.win.1"), PluginFolder("qprj_win")});
        // The context holds the address of a member, so a copied or moved world would still point
        // at the old prompter.
        context.prompter = &prompter;
    }
    ~PackageWorld() { SetIssuerPublicKey(""); }

    static std::string Bytes(const CMMem& mem) {
        return std::string(reinterpret_cast<const char*>(mem.GetData()),
                           static_cast<std::size_t>(mem.GetSize()));
    }
    CWString PluginFolder(const std::string& name) const {
        return CWString((scratch.File("plugins/" + name) + u"\\").c_str());
    }
    fs::path Installed(const std::string& sub, const std::string& plugin = "qprj_win") const {
        return scratch.OsFile("plugins/" + plugin + "/classlib/user/" + sub);
    }
    // Names in the user folder (temporary siblings would show here).
    std::set<std::string> UserFolderNames(const std::string& plugin = "qprj_win") const {
        const fs::path user = scratch.OsFile("plugins/" + plugin + "/classlib/user");
        // Before a first install the folder may not exist, which counts as holding no names.
        return fs::exists(user) ? FileNames(user) : std::set<std::string>();
    }

    // A folder of two modules and a nested file.
    fs::path ModuleFolder(const std::string& name, const std::string& flavour = "v1") {
        const fs::path folder = scratch.OsFile(name);
        fs::create_directories(folder / "sub" / "empty");
        const std::string head = "doc_format_version = 1\nproject_identifier = \"tovik.qproject.pc.win.1\"\n";
        // The flavour goes into net.qgrp, net.tcq and data.bin but not io.qgrp, so "v1" and "v2"
        // folders differ in three files and agree in one.
        WriteOsFile(folder / "net.qgrp",
                    head + "name = net\nauthor = \"" + flavour + "\"\nfile.name = net.tcq\n");
        WriteOsFile(folder / "net.tcq", "component " + flavour);
        // The path climbs out of sub, so both modules name the same net.tcq.
        WriteOsFile(folder / "sub" / "io.qgrp", head + "name = io\nfile.name = ../net.tcq\n");
        // The explicit length keeps the leading zero byte, at which a plain literal would end;
        // "v1" gives five bytes.
        WriteOsFile(folder / "sub" / "data.bin", std::string("\0\1\2", 3) + flavour);
        return folder;
    }

    // Makes a package file of a folder through the real maker; the path of the package.
    std::u16string MakePackage(const fs::path& folder, const std::string& sub,
                               const std::string& password = "",
                               const char16_t* identifier = u"tovik.qproject.pc.win.1") {
        PACKAGE_PARAMS params;
        params.project_identifier.Assign(identifier);
        params.install_sub_dir.Assign(FromOsPath(sub).c_str());
        params.cert_file.Assign(scratch.File("publisher.qcert").c_str());
        params.data_path.Assign(FromOsPath(folder.string()).c_str());
        params.password = password;
        CMMem bytes;
        CWString error;
        // A failed make is recorded but does not stop the function, which still writes the file
        // and returns its path.
        EXPECT_TRUE(MakeQComPackage(params, u"", nullptr, bytes, &error)) << ToOsPath(error.GetText());
        // The name depends on sub and on having a password: "net" gives net.qcip or net_pw.qcip.
        // Two folders packed under one sub share a path.
        const std::string name = sub + (password.empty() ? "" : "_pw") + ".qcip";
        WriteOsFile(scratch.OsFile(name), Bytes(bytes));
        return scratch.File(name);
    }

    int Install(const std::u16string& path) { return InstallQComPackage(path.c_str(), context); }

    // Declared first, so the folder is ready for the constructor body and outlives the prompter
    // and context.
    ScratchFolder scratch;
    ScriptedPrompter prompter;
    PACKAGE_INSTALL_CONTEXT context;
};
