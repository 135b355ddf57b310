// The uninstall of user modules: what is listed, what goes with a ticked module, the warnings and the
// two confirmations, and the folders deleted.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

#include "ide/modules/module_uninstall_form.h"
#include "ide/modules/tests/module_fixture.h"

using namespace module_fixture;

namespace {

// Root passes every permission check. While this lives, the calling thread checks file permissions
// like an ordinary owner, so a read-only folder keeps its entries.
class ScopedOwnerPermissions {
public:
    // Does nothing unless the effective user is root, and leaves m_active false when either system
    // call fails, so the destructor then has nothing to restore. The header's pid stays 0 from its
    // initialiser, which means the calling thread.
    ScopedOwnerPermissions() {
        if (geteuid() != 0) return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // The three capabilities have numbers below 32, so their bits lie in the first of the two
        // data blocks. Only the effective set is reduced: they stay in the permitted set, and that
        // is what lets the destructor raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ScopedOwnerPermissions() {
        if (m_active) syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedOwnerPermissions(const ScopedOwnerPermissions&) = delete;
    ScopedOwnerPermissions& operator=(const ScopedOwnerPermissions&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

class ModuleUninstall : public ModuleFixture {
protected:
    std::vector<std::string> Names(CModuleUninstallForm& form) {
        std::vector<std::string> names;
        for (const UNINSTALL_ITEM& item : form.Items()) names.push_back(Utf8(item.record->name.GetText()));
        return names;
    }
    // The items are taken by reference, so the tick lands in the form's own list. A name that no
    // item has changes nothing.
    void Tick(CModuleUninstallForm& form, const std::string& name) {
        for (UNINSTALL_ITEM& item : form.Items())
            if (Utf8(item.record->name.GetText()) == name) item.ticked = true;
    }
    bool Exists(const std::string& sub) { return std::filesystem::exists(folder.OsFile("inst/plugins/alpha/classlib/" + sub)); }
};

TEST_F(ModuleUninstall, SharedFoldersDependantsAndTheTwoConfirmations) {
    Module("direct", "", "user");  // directly in user\: not listed
    Module("p1", "", "user/pack");
    Module("p2", "", "user/pack");
    // After C++ unescaping the dependence reads *user\pack\p1.qgrp, so q, in another folder,
    // depends on p1.
    Module("q", "dependence = \"*user\\\\pack\\\\p1.qgrp\"\n", "user/other");
    Module("sys", "", "ui");
    CModuleUninstallForm form(&installed, host.ClassLib(0).c_str(), app.prompter);
    EXPECT_EQ(Names(form), (std::vector<std::string>{"p1", "p2", "q"}));

    EXPECT_FALSE(form.UninstallCheckedModules());  // nothing ticked
    EXPECT_EQ(app.prompter.errors.size(), 1u);

    Tick(form, "p1");
    // One answer for each confirmation: the first is accepted and the second declined, which must
    // leave the files untouched.
    app.prompter.details = {true, false};  // the second confirmation declined
    EXPECT_FALSE(form.UninstallCheckedModules());
    EXPECT_TRUE(Exists("user/pack/p1.qgrp"));
    const std::string question = Utf8(app.prompter.asked[0].c_str());
    // Only p1 was ticked. p2 is listed as well because it lies in the same folder, user/pack,
    // while q is named only in a warning as a dependant.
    EXPECT_NE(question.find("1. 卸载模块\"p1\""), std::string::npos) << question;
    EXPECT_NE(question.find("2. 卸载模块\"p2\""), std::string::npos) << question;
    EXPECT_NE(question.find("模块\"q\"依赖于将被卸载的模块\"p1\""), std::string::npos) << question;
    EXPECT_TRUE(app.prompter.defaultCancel[1]);

    // p1 is not ticked again: the form has to keep its ticks after a declined run.
    app.prompter.details = {true, true};
    EXPECT_TRUE(form.UninstallCheckedModules());
    EXPECT_FALSE(Exists("user/pack"));
    // The dependant stays on disk although the module it needs is gone.
    EXPECT_TRUE(Exists("user/other/q.qgrp"));
    EXPECT_TRUE(Exists("user/direct.qgrp"));
    EXPECT_EQ(Utf8(app.prompter.infos.back().c_str()), "所选模块已卸载。");
}

TEST_F(ModuleUninstall, LinksAreDeletedNotFollowed) {
    Module("p", "", "user/pack");
    std::filesystem::create_directories(folder.OsFile("keep"));
    WriteFile(folder, "keep/precious.txt", "x");
    // The link sits inside the folder to be deleted and points outside it. A delete that followed
    // it would remove precious.txt.
    std::filesystem::create_directory_symlink(folder.OsFile("keep"), folder.OsFile("inst/plugins/alpha/classlib/user/pack/link"));
    CModuleUninstallForm form(&installed, host.ClassLib(0).c_str(), app.prompter);
    form.TickAll(true);
    EXPECT_TRUE(form.UninstallCheckedModules());
    EXPECT_FALSE(Exists("user/pack"));
    EXPECT_TRUE(std::filesystem::exists(folder.OsFile("keep/precious.txt")));
}

TEST_F(ModuleUninstall, AFolderThatStaysIsReportedAndNoSuccessShows) {
    Module("p", "", "user/pack");
    CModuleUninstallForm form(&installed, host.ClassLib(0).c_str(), app.prompter);
    form.TickAll(true);
    app.prompter.details = {true, true};
    const std::filesystem::path user = folder.OsFile("inst/plugins/alpha/classlib/user");
    // Removing an entry needs write permission on the folder that holds it, so without it on user
    // the folder pack itself cannot be removed.
    std::filesystem::permissions(user, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    bool ended = false;
    {
        // The guard covers only the uninstall call. Without it a test run as root would delete the
        // folder in spite of the missing write bit.
        ScopedOwnerPermissions owner;
        ended = form.UninstallCheckedModules();
    }
    // Write permission comes back before the checks, because a failing ASSERT_EQ leaves the test
    // at once and would skip the line.
    std::filesystem::permissions(user, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // The call returns true although a folder stayed. The failure shows only in the error box and
    // in the missing success message.
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Exists("user/pack"));
    // ASSERT rather than EXPECT, since the next line reads errors[0].
    ASSERT_EQ(app.prompter.errors.size(), 1u);
    const std::string error = Utf8(app.prompter.errors[0].c_str());
    EXPECT_NE(error.find("无法删除目录"), std::string::npos) << error;
    EXPECT_NE(error.find("pack"), std::string::npos) << error;
    EXPECT_TRUE(app.prompter.infos.empty());
}

}  // namespace
