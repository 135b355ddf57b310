// Hostile packages, each signed with the test keys where a signature would stop it first: bad names and
// trees, lying lengths, a decompression bomb, damage, wrong passwords, oversized files. Each is refused
// before a file or folder appears, and an earlier installation stays.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <cstring>
#include <functional>

#include "ide/packages/package_content.h"
#include "ide/packages/package_limits.h"
#include "ide/packages/package_tree.h"
#include "ide/packages/signature_block.h"
#include "ide/packages/tests/package_test_folder.h"

namespace {

// Writes v low byte first, whatever the machine's byte order: 0x1234 becomes 34 12 00 00. The
// certificate length reads below put their bytes together the same way.
void PutU32(BYTE* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

// Appends a node without checking it, so a test can build trees that must be refused, such as a
// folder with data. The parent owns the node through a unique_ptr, so the returned pointer stays
// good when siblings are added.
CQComPackedFileInfo* AddNode(CQComPackedFileInfo& parent, const char16_t* name, bool folder,
                             const std::string& data = {}) {
    parent.children.push_back(std::make_unique<CQComPackedFileInfo>());
    CQComPackedFileInfo* node = parent.children.back().get();
    node->name.Assign(name);
    node->flags = folder ? kPackedFolderFlag : 0;
    if (!data.empty()) node->data.Append(data.data(), static_cast<std::int64_t>(data.size()));
    return node;
}

// A package content of the given tree under the sub-folder "lib".
CMMem Content(const std::function<void(CQComPackedFileInfo&)>& fill) {
    CQComInstallPackage package;
    package.project_identifier.Assign(u"tovik.qproject.pc.win.1");
    package.root.flags = kPackedFolderFlag;
    package.root.name.Assign(u"lib");
    // This well-formed file goes in before fill runs, so the "case twins" case has a name to clash
    // with.
    AddNode(package.root, u"ok.qgrp", false, "module");
    fill(package.root);
    CMMem bytes;
    EXPECT_TRUE(package.SaveToMemory(bytes));
    return bytes;
}

// The signed package of content bytes under the test publisher.
CMMem SignedPackage(const CMMem& content, const char* password = nullptr) {
    const CMMem certificate = MakeTestCertificate();
    SIGN_WITH_CERTIFICATE sign;
    sign.password = password;
    CMMem package;
    EXPECT_TRUE(SignWithCertificate(certificate.GetData(), certificate.GetSize(), content.GetData(),
                                    content.GetSize(), sign, package));
    return package;
}

// A package whose content block carries the given flags and payload under a valid RSA signature of an
// arbitrary record, so that only what comes after the signature can refuse it.
CMMem ForgedPackage(std::uint32_t flags, const CMMem& payload) {
    CRsaKeyPair key;
    EXPECT_TRUE(key.Load(TestPublisher().privatePem.c_str(), true));
    CMMem block;
    // Fields by offset: magic at 0, version at 4, flags at 8, signature from 12 to 267, payload
    // length at 268, checksum at 272.
    BYTE* header = block.SetSize(kSignatureHeaderBytes);
    std::memset(header, 0, kSignatureHeaderBytes);
    PutU32(header, kSignatureBlockMagic);
    PutU32(header + 4, 1);
    PutU32(header + 8, flags);
    // The rest of the record is zero. Its signature is genuine, made with the publisher's key, yet
    // the record says nothing about the payload.
    const BYTE record[kSignedRecordBytes] = {1, 2, 3};
    EXPECT_TRUE(RsaSignRaw(key.Key(), record, kSignedRecordBytes, header + 12));
    PutU32(header + 268, static_cast<std::uint32_t>(payload.GetSize()));
    PutU32(header + 272, XorFoldChecksum(payload.GetData(), payload.GetSize()));
    block.Append(payload.GetData(), payload.GetSize());
    // The certificate block of a real package, then this block.
    const CMMem real = SignedPackage(Content([](CQComPackedFileInfo&) {}));
    // The certificate block's length is read from three bytes, low one first, which is enough
    // below 16 MiB. Bytes 34 12 00 give 0x1234 = 4660, so the content block starts at 24 + 4660 =
    // 4684.
    const std::uint32_t certLength = real.GetData()[16] | real.GetData()[17] << 8 | real.GetData()[18] << 16;
    CMMem package;
    package.Append(real.GetData(), kSignedPackageHeaderBytes + certLength);
    // The copied header still gives the length of the real content block. Offset 20 must carry the
    // new one, or the lengths would no longer add up.
    PutU32(package.GetData() + 20, static_cast<std::uint32_t>(block.GetSize()));
    package.Append(block.GetData(), block.GetSize());
    return package;
}

// Builds a compressed payload: four bytes of declared length, then a zlib stream of the given
// count of zero bytes. The two numbers are independent, so the declaration can lie in either
// direction.
CMMem Deflated(std::uint32_t declared, std::int64_t zeros) {
    CMMem payload;
    BYTE d[4];
    PutU32(d, declared);
    payload.Append(d, 4);
    z_stream z{};
    deflateInit(&z, 9);
    std::string chunk(1 << 20, '\0');
    // Feeds the zeros in chunks of 1 MiB. 4096 zeros take one pass, already the last; 600 MiB take
    // 600 passes, and only the final one uses Z_FINISH. A count of zero still makes one pass,
    // which closes an empty stream.
    for (std::int64_t left = zeros; left >= 0; left -= static_cast<std::int64_t>(chunk.size())) {
        z.next_in = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_in = static_cast<uInt>(left < static_cast<std::int64_t>(chunk.size()) ? left : chunk.size());
        const bool last = left <= static_cast<std::int64_t>(chunk.size());
        // A full output buffer means deflate may hold more, so it is called again with an emptied
        // buffer until some room is left over.
        do {
            BYTE out[1 << 16];
            z.next_out = out;
            z.avail_out = sizeof out;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            payload.Append(out, static_cast<std::int64_t>(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
        if (last) break;
    }
    deflateEnd(&z);
    return payload;
}

class HostileWorld : public PackageWorld {
public:
    HostileWorld() {
        fs::create_directories(Installed("lib"));
        WriteOsFile(Installed("lib/earlier.txt"), "earlier installation");
        before = FolderFiles(Installed("lib"));
    }
    // Installs the bytes as a package file: it must fail and leave everything as it was.
    void ExpectRefused(const CMMem& package, const char* password = nullptr) {
        WriteOsFile(scratch.OsFile("hostile.qcip"), Bytes(package));
        // Errors are cleared because one world serves many packages and each refusal must report
        // exactly one.
        prompter.errors.clear();
        // A null password leaves the scripted answers alone; an empty string is not null and
        // scripts an empty answer.
        if (password) prompter.passwords = {FromOsPath(password)};
        // -1 is failure; a cancelled installation would give 0 and a finished one 1.
        EXPECT_EQ(Install(scratch.File("hostile.qcip")), -1);
        EXPECT_EQ(prompter.errors.size(), 1u);
        EXPECT_EQ(FolderFiles(Installed("lib")), before);
        // Catches a folder made beside lib, which comparing the files inside lib would miss.
        EXPECT_EQ(UserFolderNames(), std::set<std::string>{"lib"});
    }
    std::map<std::string, std::string> before;
};

TEST(HostilePackage, BadNamesAndTreesAreRefusedBeforeWriting) {
    // Each tree is properly signed, so the refusal has to come from the names or the tree's shape.
    // Windows drops a trailing dot or blank, takes CON and com1.txt for devices and ignores case,
    // so such names could land on something else. The long name is one byte over the common limit
    // of 255.
    const struct {
        const char* label;
        std::function<void(CQComPackedFileInfo&)> fill;
    } cases[] = {
        {"..", [](auto& r) { AddNode(r, u"..", false, "x"); }},
        {"..\\x", [](auto& r) { AddNode(r, u"..\\x", false, "x"); }},
        {"a/b", [](auto& r) { AddNode(r, u"a/b", false, "x"); }},
        {"empty", [](auto& r) { AddNode(r, u"", false, "x"); }},
        {"x.", [](auto& r) { AddNode(r, u"x.", false, "x"); }},
        {"trailing blank", [](auto& r) { AddNode(r, u"x ", false, "x"); }},
        {"CON", [](auto& r) { AddNode(r, u"CON", false, "x"); }},
        {"com1.txt", [](auto& r) { AddNode(r, u"com1.txt", false, "x"); }},
        {"colon", [](auto& r) { AddNode(r, u"a:b", false, "x"); }},
        {"control", [](auto& r) { AddNode(r, u"a\nb", false, "x"); }},
        {"case twins", [](auto& r) { AddNode(r, u"OK.QGRP", false, "x"); }},
        {"256 bytes", [](auto& r) { AddNode(r, std::u16string(256, u'n').c_str(), false, "x"); }},
        {"folder with data", [](auto& r) { AddNode(r, u"dir", true, "data"); }},
        {"file with children",
         [](auto& r) { AddNode(*AddNode(r, u"file", false, "x"), u"child", false, "y"); }},
        {"flag bit 1", [](auto& r) { AddNode(r, u"flagged", false, "x")->flags = 2; }},
        {"depth 65",
         [](auto& r) {
             CQComPackedFileInfo* node = &r;
             for (int i = 0; i < 65; ++i) node = AddNode(*node, u"d", true);
         }},
    };
    HostileWorld world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        world.ExpectRefused(SignedPackage(Content(c.fill)));
    }
    // The root name itself.
    CQComInstallPackage package;
    package.project_identifier.Assign(u"tovik.qproject.pc.win.1");
    package.root.flags = kPackedFolderFlag;
    package.root.name.Assign(u"..");
    CMMem bytes;
    ASSERT_TRUE(package.SaveToMemory(bytes));
    world.ExpectRefused(SignedPackage(bytes));
}

TEST(HostilePackage, DeclaredLengthsOutsideTheLimits) {
    HostileWorld world;
    // The stream inflates to 4096 bytes each time, so none of these declarations is true. They try
    // zero, the largest 32-bit value and one just over the content limit.
    for (std::uint32_t declared :
         {0u, 0xFFFFFFFFu, static_cast<std::uint32_t>(kMaxPackageContentBytes + 13)}) {
        SCOPED_TRACE(declared);
        world.ExpectRefused(ForgedPackage(kSignatureFlagCompressed, Deflated(declared, 4096)));
    }
    // Inflating to more or less than declared.
    world.ExpectRefused(ForgedPackage(kSignatureFlagCompressed, Deflated(1000, 4096)));
    world.ExpectRefused(ForgedPackage(kSignatureFlagCompressed, Deflated(8192, 4096)));
    // Enciphered frames whose length is not a multiple of 8, or whose inner length lies.
    world.ExpectRefused(
        ForgedPackage(kSignatureFlagCompressed | kSignatureFlagPassword, Deflated(4100, 4100)), "pw");
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUARR_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The feature test sits in a nested #if because a preprocessor that lacks __has_feature could not
// parse the call, even behind a defined() check on the same line.
#define QUARR_UNDER_SANITIZER 1
#endif
#endif

TEST(HostilePackage, BombIsStoppedInFixedMemory) {
#ifdef QUARR_UNDER_SANITIZER
    GTEST_SKIP() << "peak memory is not meaningful under sanitizers";
#endif
    HostileWorld world;
    // About 600 KB that declare 512 MiB and inflate to 600 MiB.
    const CMMem payload =
        Deflated(static_cast<std::uint32_t>(kMaxPackageContentBytes), std::int64_t{600} << 20);
    ASSERT_LT(payload.GetSize(), 1 << 20);
    const CMMem package = ForgedPackage(kSignatureFlagCompressed, payload);
    WriteOsFile(world.scratch.OsFile("bomb.qcip"), PackageWorld::Bytes(package));
    // The child does nothing but install between its two readings of ru_maxrss. That figure is a
    // high-water mark that never falls, so its growth is down to the installation.
    const pid_t child = fork();
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const int result = world.Install(world.scratch.File("bomb.qcip"));
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // ru_maxrss counts kilobytes on Linux, so the bound below is 64 MiB, an eighth of the
        // declared 512 MiB. A buffer filled to the declared size would break it.
        const long grownKb = after.ru_maxrss - before.ru_maxrss;
        // A failed EXPECT in the child would not reach the parent's results, so the verdict
        // travels as the exit status. _exit also skips exit handlers and the destructor of world,
        // which the parent still needs.
        _exit(result == -1 && grownKb < 64 * 1024 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FolderFiles(world.Installed("lib")), world.before);
}

TEST(HostilePackage, DamagePasswordsAndHeaderFields) {
    HostileWorld world;
    const CMMem content = Content([](CQComPackedFileInfo& r) { AddNode(r, u"new.txt", false, "new"); });
    const CMMem plain = SignedPackage(content);
    const CMMem locked = SignedPackage(content, "pw");
    const std::uint32_t certLength =
        plain.GetData()[16] | plain.GetData()[17] << 8 | plain.GetData()[18] << 16;
    const std::int64_t blockAt = kSignedPackageHeaderBytes + certLength;
    const struct {
        const char* label;
        std::int64_t at;  // byte to flip; -1 none
        std::function<void(CMMem&)> change;
    } cases[] = {
        {"header byte", 2, nullptr},
        {"certificate byte", kSignedPackageHeaderBytes + 40, nullptr},
        {"certificate payload byte", kSignedPackageHeaderBytes + kSignatureHeaderBytes + 3, nullptr},
        {"content version byte", blockAt + 4, nullptr},
        {"content signature byte", blockAt + 100, nullptr},
        {"content payload byte", blockAt + kSignatureHeaderBytes + 10, nullptr},
        {"zeroed signature", -1, [&](CMMem& p) { std::memset(p.GetData() + blockAt + 12, 0, kRsaKeyBytes); }},
        {"S = 0", -1, [](CMMem& p) { std::memset(p.GetData() + 20, 0, 4); }},
        {"kind 0", -1, [](CMMem& p) { std::memset(p.GetData() + 8, 0, 4); }},
        {"truncated", -1, [](CMMem& p) { p.SetSize(p.GetSize() - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CMMem copy;
        copy.Append(plain.GetData(), plain.GetSize());
        if (c.at >= 0) copy.GetData()[c.at] ^= 0x20;
        if (c.change) c.change(copy);
        world.ExpectRefused(copy);
    }
    world.ExpectRefused(locked, "wrong");
    world.prompter.passwords.clear();
    world.ExpectRefused(locked, "");  // missing password
}

TEST(HostilePackage, OversizedFileIsRefusedBeforeReading) {
    HostileWorld world;
    const fs::path sparse = world.scratch.OsFile("sparse.qcip");
    WriteOsFile(sparse, "");
    // Extends the empty file to 600 MiB, over the 512 MiB limit, usually without using disk
    // blocks. ExpectRefused does not fit here because it takes the whole package in memory.
    fs::resize_file(sparse, std::uintmax_t{600} << 20);
    world.prompter.errors.clear();
    EXPECT_EQ(world.Install(world.scratch.File("sparse.qcip")), -1);
    EXPECT_EQ(world.prompter.passwordPrompts, 0);
    EXPECT_EQ(FolderFiles(world.Installed("lib")), world.before);
}

TEST(HostilePackage, PlannedPathsStayBelowTheTarget) {
    CQComPackedFileInfo root;
    root.flags = kPackedFolderFlag;
    AddNode(*AddNode(root, u"a", true), u"b.txt", false, "x");
    std::vector<std::string> paths;
    ASSERT_TRUE(PlanPackagePaths(root, "/t/lib", paths));
    EXPECT_EQ(paths, (std::vector<std::string>{"/t/lib/a", "/t/lib/a/b.txt"}));
    // Below is strict, so the target itself does not count, and /t/lib2 shares only the first
    // letters of /t/lib. Dot and empty segments are refused even where they would resolve inside,
    // as in /t/lib/./a.
    const struct {
        const char* path;
        bool below;
    } cases[] = {{"/t/lib/a", true},     {"/t/lib", false},     {"/t/lib2/a", false},
                 {"/t/lib/../x", false}, {"/t/lib/./a", false}, {"/t/lib//a", false}};
    for (const auto& c : cases) EXPECT_EQ(IsPathBelow(c.path, "/t/lib"), c.below) << c.path;
}

}  // namespace

// A certificate whose text doubles a value with "#" references, signed by the issuer and, for the
// unverified path, by the key it carries itself: both are refused and leave the caller's table as it
// was.
TEST(HostileFiles, ACertificateThatDoublesItsTextIsRefused) {
    for (const TestKeyPair* signer : {&TestIssuer(), &TestPublisher()}) {
        std::string text = "name = p\nformat_version = 1\nkey = \"";
        // Line breaks of the PEM text are written as a backslash and an n, so the key stays one
        // quoted value on one line.
        for (char c : TestPublisher().publicPem) text += c == '\n' ? std::string("\\n") : std::string(1, c);
        text += "\"\na = \"x\"\n";
        // Starting from one character, 39 doublings would give 2^39 = 549,755,813,888 characters,
        // from lines that add only 39 x 12 = 468 bytes to the text.
        for (int i = 1; i < 40; ++i) text += "a = #a + #a\n";
        SIGN_PARAMS params;
        params.private_key = signer->privatePem.c_str();
        CMMem block;
        ASSERT_TRUE(SignDataBlock(text.c_str(), static_cast<std::int64_t>(text.size() + 1), block, params));
        CUniqueTextPropertyTable table;
        // An entry set beforehand shows whether a refused certificate replaced the caller's table
        // or added to it.
        ASSERT_TRUE(table.LoadFromText(u"kept = 1"));
        std::string publisherKey;
        // (How fast the reader refuses the doubling is the text-table tests' concern.)
        EXPECT_EQ(CheckCertificateBlock(block.GetData(), block.GetSize(), TestIssuer().publicPem.c_str(), table,
                                        publisherKey),
                  CertificateTrust::None);
        EXPECT_TRUE(publisherKey.empty());
        EXPECT_EQ(std::u16string(table.GetValue(u"kept", u"")), u"1");
        EXPECT_EQ(table.GetValue(u"a", nullptr), nullptr);
    }
}

// The PEM text of an encrypted key written with 65536 rounds, its round count then changed to
// 0x7FFFFF in place (the same three bytes of the encoding), as a hostile file would carry it.
std::string KeyAskingForRounds(evp_pkey_st* key) {
    // In DER, 0x10000 is the INTEGER 02 03 01 00 00 and 0x7FFFFF is 02 03 7F FF FF. Both have
    // three value bytes, so no enclosing length has to change. A first value byte of 80 or more
    // would make the number negative.
    const std::string written = WritePrivateKeyPem(key, "pw", 0x10000);
    BIO* in = BIO_new_mem_buf(written.data(), static_cast<int>(written.size()));
    char *name = nullptr, *header = nullptr;
    unsigned char* der = nullptr;
    long length = 0;
    // The PEM body is base64, so it is decoded to DER before its bytes can be searched. The call
    // allocates name, header and der, which are freed at the end.
    EXPECT_EQ(PEM_read_bio(in, &name, &header, &der, &length), 1);
    BIO_free(in);
    const unsigned char rounds[] = {0x02, 0x03, 0x01, 0x00, 0x00};
    unsigned char* found = std::search(der, der + length, std::begin(rounds), std::end(rounds));
    EXPECT_NE(found, der + length);
    // EXPECT_NE does not stop the function, and without a match found points past the end, so the
    // write needs its own guard.
    if (found != der + length) {
        found[2] = 0x7F;
        found[3] = found[4] = 0xFF;
    }
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio(out, name, header, der, length);
    char* text = nullptr;
    const long n = BIO_get_mem_data(out, &text);
    // The text lies in the BIO's own memory, so it is copied before BIO_free.
    std::string pem(text, static_cast<std::size_t>(n));
    BIO_free(out);
    OPENSSL_free(name);
    OPENSSL_free(header);
    OPENSSL_free(der);
    return pem;
}

// The rounds of an encrypted private key come from the certificate file: a key asking for more than
// the bound is refused before any round runs; one within it loads.
TEST(HostileFiles, AnEncryptedKeyAskingForTooManyRoundsIsRefusedAtOnce) {
    // With a bound above this count, the changed key would be allowed to run its rounds and the
    // test would prove nothing.
    static_assert(0x7FFFFF > kMaxPrivateKeyRounds);
    CRsaKeyPair pair;
    ASSERT_NE(pair.Generate(), nullptr);
    const std::string tooMany = KeyAskingForRounds(pair.Key());
    const std::string fine = WritePrivateKeyPem(pair.Key(), "pw", 1000);
    CRsaKeyPair loaded;
    // std::clock measures processor time, so waiting on a busy machine does not count against the
    // 0.1 seconds.
    const std::clock_t start = std::clock();
    EXPECT_EQ(loaded.Load(tooMany.c_str(), true, "pw"), nullptr);
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 0.1);
    EXPECT_NE(loaded.Load(fine.c_str(), true, "pw"), nullptr);
}
