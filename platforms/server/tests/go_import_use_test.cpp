// The imports a generated Go file writes itself: read from the identifiers that start selectors, and
// left to the Go import tool wherever the text leaves a doubt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platforms/server/go_import_use.h"

namespace {

TEST(GoImportUse, KeepsTheImportsTheTextUsesOrLeavesADoubtOpen) {
    const struct {
        const char16_t* text;
        std::vector<std::u16string> names;  // "_" for a side-effect import, empty for an unknown name
        bool decided;
        std::vector<bool> keep;  // checked when decided
    } cases[] = {
        {u"x := fmt.Sprint(1)\n_ = x\n", {u"fmt", u"strings", u"_"}, true, {true, false, true}},
        // Strings, raw strings, runes, comments and numbers name no package.
        {u"s := \"strings.X\" // os.Exit\n/* io.EOF */ r := '.'\nt := `time.Now\n` + `x`\nf := 1.5e+3 + .5\n"
         u"_, _, _ = s, r, t, f\n",
         {u"strings", u"os", u"io", u"time"},
         true,
         {false, false, false, false}},
        {u"q := '\\''\nw := \"\\\"fmt.X\"\n", {u"fmt"}, true, {false}},
        // A name after a dot is a field or method, wherever the dot is.
        {u"var p T\np.fmt.X()\np.\n    strings.Y()\n", {u"fmt", u"strings"}, true, {false, false}},
        // "..." is no selector: the package after it is used.
        {u"func f(a ...quarr.IObject) {}\n", {u"quarr"}, true, {true}},
        {u"fmt .Println()\n", {u"fmt"}, true, {true}},
        {u"q.X()\n", {u"q"}, true, {true}},
        // A name also used as a plain identifier may be a local hiding the package.
        {u"time := quarr.X()\ntime.Sleep()\n", {u"time", u"quarr"}, false, {}},
        // An import whose name the path does not tell.
        {u"fmt.X()\n", {u"", u"fmt"}, false, {}},
        // A qualifier that is neither imported nor declared: a package the generator did not import.
        {u"m := sync.Mutex{}\n_ = m\n", {u"fmt"}, false, {}},
        // Two imports of one name.
        {u"rand.Int()\n", {u"rand", u"rand"}, false, {}},
    };
    for (const auto& c : cases) {
        GoIdentifierUse use;
        use.Scan(c.text);
        std::vector<bool> keep;
        const std::string shown(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        ASSERT_EQ(ChooseGoImports(use, c.names, keep), c.decided) << shown;
        if (c.decided) {
            EXPECT_EQ(keep, c.keep) << shown;
        }
    }
}

TEST(GoImportUse, ScansSeveralTextsIntoOneUse) {
    // The start-up checks and the body are scanned apart; a use in either counts.
    GoIdentifierUse use;
    use.Scan(u"quarr.CheckClass[T]()\n");
    use.Scan(u"var x int\n");
    std::vector<bool> keep;
    ASSERT_TRUE(ChooseGoImports(use, {u"quarr", u"fmt"}, keep));
    EXPECT_EQ(keep, (std::vector<bool>{true, false}));
}

TEST(GoImportUse, DefaultPackageNameIsTheLastElementBeforeAMajorVersion) {
    const struct {
        const char16_t* path;
        const char16_t* name;
    } cases[] = {
        {u"fmt", u"fmt"},
        {u"io/fs", u"fs"},
        {u"math/rand/v2", u"rand"},
        {u"example.com/quarr", u"quarr"},
        {u"example.com/quarrdev/userprj/rg_demo_app", u"rg_demo_app"},
        {u"example.com/v2x", u"v2x"},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultGoPackageName(c.path), std::u16string(c.name));
}

}  // namespace
