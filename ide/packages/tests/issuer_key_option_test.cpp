// The issuer key option: empty means the key the IDE carries; a PEM file names another issuer, whose
// publishers then install as verified; a file that holds no usable key is refused, named.
#include <gtest/gtest.h>

#include "ide/packages/issuer_key.h"
#include "ide/packages/tests/package_test_folder.h"
#include "ide/shell/package_commands.h"

namespace {

TEST(PackageInstall, IssuerKeyOption) {
    PackageWorld world;
    WriteOsFile(world.scratch.OsFile("issuer.pem"), TestIssuer().publicPem);
    WriteOsFile(world.scratch.OsFile("private.pem"), TestIssuer().privatePem);
    WriteOsFile(world.scratch.OsFile("garbage.pem"), "-----BEGIN RSA PUBLIC KEY-----\nxx\n");
    WriteOsFile(world.scratch.OsFile("huge.pem"), std::string(1 << 20, 'A'));
    const struct {
        const char* file;  // empty: the option left empty
        bool ok;
        bool isDefault;
    } cases[] = {
        {"", true, true},
        {"issuer.pem", true, false},
        {"private.pem", false, false},
        {"garbage.pem", false, false},
        {"missing.pem", false, false},
        {"huge.pem", false, false},
    };
    for (const auto& c : cases) {
        const std::u16string path = *c.file ? world.scratch.File(c.file) : u"";
        std::string pem;
        CWString error;
        EXPECT_EQ(ReadIssuerKeySetting(path.c_str(), pem, &error), c.ok) << c.file;
        if (!c.ok) {
            EXPECT_NE(std::u16string(error.GetText()).find(path), std::u16string::npos) << c.file;
            continue;
        }
        EXPECT_EQ(pem == DefaultIssuerPublicKey(), c.isDefault) << c.file;
    }

    // The key read from the option vouches for the test issuer's publishers; under the built-in one
    // their certificates do not check at all.
    const std::u16string package = world.MakePackage(world.ModuleFolder("m"), "vouched");
    std::string builtIn;
    ASSERT_TRUE(ReadIssuerKeySetting(u"", builtIn, nullptr));
    world.context.issuer_key = builtIn.c_str();
    EXPECT_EQ(world.Install(package), -1);
    EXPECT_FALSE(fs::exists(world.Installed("vouched")));
    std::string named;
    ASSERT_TRUE(ReadIssuerKeySetting(world.scratch.File("issuer.pem").c_str(), named, nullptr));
    world.context.issuer_key = named.c_str();
    EXPECT_EQ(world.Install(package), 1);
    ASSERT_EQ(world.prompter.defaultCancel.size(), 1u);
    EXPECT_FALSE(world.prompter.defaultCancel[0]);  // verified
}

}  // namespace
