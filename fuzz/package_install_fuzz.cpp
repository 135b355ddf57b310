// Fuzzing the install and unpack path: InstallQComPackage on signed packages whose content the input
// describes, installed into a plug-in folder of the private folder with a prompter that answers every
// question with yes. Whatever the package holds, nothing appears outside the class-library folder and
// no link is made. The keys and the certificate are made once per process.
//
// Input: a flags byte (bit 0: an installation password; bit 7: the rest is the serialised content
// itself), then the installation sub-folder name up to a zero byte, then entries of a depth byte, a
// kind byte (bit 0: folder), a name up to a zero byte, a length byte and that many data bytes.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ide/packages/package_content.h"
#include "ide/packages/package_install.h"
#include "ide/packages/package_prompter.h"
#include "ide/packages/rsa_keys.h"
#include "ide/packages/signature_block.h"
#include "ide/packages/signed_package.h"

namespace fs = std::filesystem;

namespace {

constexpr WCHAR kProjectType[] = u"tovik.qproject.pc.win.1";
constexpr char kPassword[] = "pw";

struct FuzzWorld {
    std::string issuerPublic;
    CMMem certificate;
    fs::path plugin = fs::path(PrivateFolder()) / "plugins" / "qprj_win";
    fs::path classLib = plugin / "classlib";
    fs::path package = fs::path(PrivateFolder()) / "p.qcip";

    FuzzWorld() {
        CRsaKeyPair issuer, publisher;
        if (!issuer.Generate() || !publisher.Generate()) FuzzFinding("no keys");
        issuerPublic = WriteRsaPublicKeyPem(issuer.Key());
        const std::string issuerPrivate = WritePrivateKeyPem(issuer.Key(), nullptr);
        std::u16string key;
        for (char c : WriteRsaPublicKeyPem(publisher.Key())) key += c == '\n' ? std::u16string(u"\\n") : std::u16string(1, c);
        CUniqueTextPropertyTable table;
        table.GetStore()->Set(u"name", u"fuzz");
        table.GetStore()->Set(u"format_version", u"1");
        table.GetStore()->Set(u"key", key.c_str());
        CMMem block;
        if (!BuildCertificateBlock(table, issuerPrivate.c_str(), nullptr, block)) FuzzFinding("no certificate");
        BuildCertificateFile(WritePrivateKeyPem(publisher.Key(), nullptr), block, certificate);
        fs::create_directories(classLib);
    }
};

// Says yes to everything; the password is the package's.
class YesPrompter : public IPackagePrompter {
public:
    bool AskPassword(const WCHAR*, CWString& answer) override {
        answer.Assign(u"pw");
        return true;
    }
    bool AskDetail(const WCHAR*, const WCHAR*, bool) override { return true; }
    void ShowError(const WCHAR*) override {}
    void ShowInfo(const WCHAR*) override {}
    void ShowWarning(const WCHAR*) override {}
    int AskYesNoCancel(const WCHAR*) override { return kAnswerYes; }
};

// Reads a zero-ended UTF-8 text from p; false at the end of the input.
bool ReadName(const std::uint8_t*& p, const std::uint8_t* end, CWString& out) {
    const std::uint8_t* start = p;
    while (p < end && *p) ++p;
    if (p >= end) return false;
    const std::u16string name = InputAsText(start, static_cast<std::size_t>(p - start));
    out.Assign(name.c_str());
    ++p;
    return true;
}

void BuildTree(const std::uint8_t* p, const std::uint8_t* end, CQComInstallPackage& package) {
    package.project_identifier.Assign(kProjectType);
    package.root.flags = kPackedFolderFlag;
    if (!ReadName(p, end, package.root.name)) return;
    std::vector<CQComPackedFileInfo*> folders{&package.root};
    while (end - p >= 2) {
        const std::size_t depth = std::min<std::size_t>(p[0] & 3, folders.size() - 1);
        const bool folder = p[1] & 1;
        p += 2;
        auto node = std::make_unique<CQComPackedFileInfo>();
        node->flags = folder ? kPackedFolderFlag : 0;
        if (!ReadName(p, end, node->name) || p >= end) return;
        const std::size_t length = std::min<std::size_t>(*p++, static_cast<std::size_t>(end - p));
        node->data.Append(p, static_cast<std::int64_t>(length));
        p += length;
        CQComPackedFileInfo* parent = folders[depth];
        folders.resize(depth + 1);
        if (folder) folders.push_back(node.get());
        parent->children.push_back(std::move(node));
    }
}

// Every path below the private folder outside the class library, and whether a link lies anywhere.
std::set<std::string> OutsideClassLib(const FuzzWorld& world, bool& linkFound) {
    std::set<std::string> paths;
    linkFound = false;
    std::error_code error;
    for (fs::recursive_directory_iterator it(PrivateFolder(), error), end; it != end; it.increment(error)) {
        if (error) break;
        if (it->is_symlink()) linkFound = true;
        const fs::path& path = it->path();
        const auto [stop, rest] = std::mismatch(world.classLib.begin(), world.classLib.end(), path.begin(), path.end());
        if (stop != world.classLib.end()) paths.insert(path.string());
    }
    return paths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzWorld world;
    if (size < 1) return 0;
    const bool password = data[0] & 1;
    CMMem content;
    if (data[0] & 0x80) {
        content.Append(data + 1, static_cast<std::int64_t>(size - 1));
    } else {
        CQComInstallPackage package;
        BuildTree(data + 1, data + size, package);
        if (!package.SaveToMemory(content)) return 0;
    }
    if (content.GetSize() == 0) return 0;
    SIGN_WITH_CERTIFICATE sign;
    sign.password = password ? kPassword : nullptr;
    sign.issuer_key = world.issuerPublic.c_str();
    CMMem signedPackage;
    if (!SignWithCertificate(world.certificate.GetData(), world.certificate.GetSize(), content.GetData(),
                             content.GetSize(), sign, signedPackage))
        FuzzFinding("the fuzzer's certificate cannot sign");
    WritePrivateFile(world.package.string(), signedPackage.GetData(),
                     static_cast<std::size_t>(signedPackage.GetSize()));

    bool linkBefore = false;
    const std::set<std::string> before = OutsideClassLib(world, linkBefore);
    YesPrompter prompter;
    PACKAGE_INSTALL_CONTEXT context;
    context.project_types.push_back(
        {CWString(kProjectType), CWString((FromOsPath(world.plugin.string()) + u"\\").c_str()), CWString(u"win")});
    context.prompter = &prompter;
    context.issuer_key = world.issuerPublic.c_str();
    InstallQComPackage(FromOsPath(world.package.string()).c_str(), context);
    bool linkAfter = false;
    if (OutsideClassLib(world, linkAfter) != before) FuzzFinding("an installation wrote outside the class library");
    if (linkAfter) FuzzFinding("an installation made a link");
    std::error_code ignored;
    fs::remove_all(world.classLib / "user", ignored);
    return 0;
}
