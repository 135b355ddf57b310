// Small rules of the server build: the code of an embedded Go line keeps "//" inside its literals, the
// default imports are those of the Go version in use, and the plug-in registers its editor function rows
// and its element-mark processor with the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/string_sort_array.h"
#include "compiler/compile_environment.h"
#include "compiler/embedded_line.h"
#include "compiler/tests/program_builder.h"
#include "model/prg_doc_data.h"
#include "platforms/server/go_import_rules.h"
#include "platforms/server/go_name_tables.h"
#include "platforms/server/ps_com_lib_plugin.h"
#include "tests/support/fake_plugin_owner.h"
#include "tests/support/fake_plugin_peers.h"

namespace {

// Three unrelated areas are driven here: cutting the comment off embedded Go text, filtering the
// default imports by the packages an SDK has, and the plug-in's handshake with a fake owner and
// editor. The handshake depends on call order, because the plug-in looks for the editor in
// OnPluginsLoaded and lets go of it in PrepareUnload. The import checks compare whole ordered
// lists, and the last test only looks for one picture on disk.
TEST(ServerLooseEnds, AnEmbeddedGoLineIsCutOnlyAtAComment) {
    CCompileEnvironment environment;
    environment.targetLanguage = &GoTargetLanguage;
    // The lines added in the loop belong to this document's top group, so it is given back through
    // Release only after the last case.
    CPrgDocData* document = new CPrgDocData(kPrgDocKindText);
    // The expected code also loses the leading "@ " and the blank before the comment. In the
    // second case \" does not end the string, so the // after it is still literal text. In the
    // last case the string never closes, so nothing is cut.
    const struct {
        const char16_t* text;
        const char16_t* code;
    } cases[] = {
        {u"@ get(\"http://x\") // fetch", u"get(\"http://x\")"},
        {u"@ s := \"a\\\"//b\" // escaped quote", u"s := \"a\\\"//b\""},
        {u"@ r := '/' // a rune", u"r := '/'"},
        {u"@ p := `c://d` // raw", u"p := `c://d`"},
        {u"@ n := 1 // \"quoted\" in the comment", u"n := 1"},
        {u"@ t := \"open // never closed", u"t := \"open // never closed"},
    };
    for (const auto& c : cases) {
        CPrgElement* line = AddElement(&document->GetTopGroup(), kPrgKindTextLine, u"");
        line->SetLineText(c.text);
        CWString buffer;
        EXPECT_EQ(std::u16string(GetEmbeddedCode(line, buffer, environment)), c.code);
    }
    document->Release();
}

TEST(ServerLooseEnds, DefaultImportsAreThoseTheSdkProvides) {
    // Vectors are compared, so order counts: fmt stands before errors, and a sorted result would
    // fail.
    const std::vector<std::u16string> all = {u"bytes", u"context", u"fmt",    u"errors",  u"math",    u"os",
                                             u"io",    u"io/fs",   u"slices", u"strconv", u"strings", u"time"};
    CUniqueStringArray unknown;
    EXPECT_EQ(DefaultGoImports(unknown), all) << "a package set not read keeps the whole list";

    CUniqueStringArray go119, go121;
    for (const std::u16string& path : all) {
        if (path != u"slices") go119.Add(path.c_str());
        go121.Add(path.c_str());
    }
    // The set only filters the default list: maps is known to this SDK, yet it must not appear in
    // the result.
    go121.Add(u"maps");
    std::vector<std::u16string> withoutSlices = all;
    std::erase(withoutSlices, u"slices");
    EXPECT_EQ(DefaultGoImports(go119), withoutSlices);
    EXPECT_EQ(DefaultGoImports(go121), all);
}

TEST(ServerLooseEnds, TheEditorGetsTheFunctionRowsAndTheMarkProcessor) {
    CFakePluginOwner owner;
    CFakeEditor editor;
    CPSComLibPlugin plugin;
    plugin.AttachHost(u"", &owner);
    plugin.OnPluginsLoaded();
    EXPECT_EQ(plugin.GetEditor(), nullptr) << "no editor, nothing registered";

    // The first call found no editor; that must not stop a second call from finding one and
    // registering.
    owner.byId[u"tovik.plugin.ne.1"] = &editor;
    plugin.OnPluginsLoaded();
    EXPECT_EQ(plugin.GetEditor(), static_cast<IComNEPluginPublic*>(&editor));
    // The rows must arrive in this order, and exactly three of them, so the earlier call without
    // an editor may not have left any behind.
    const std::int64_t commands[] = {-15, -11, -17};
    ASSERT_EQ(editor.rows.size(), std::size(commands));
    for (std::size_t i = 0; i < editor.rows.size(); ++i) {
        EXPECT_EQ(editor.rows[i].commandId, commands[i]);
        EXPECT_EQ(std::u16string(editor.rows[i].filter), kServerLibraryId);
        EXPECT_EQ(editor.rows[i].processor, static_cast<IComFunctionProcessor*>(&plugin));
    }
    ASSERT_EQ(editor.markProcessors.size(), 1u);
    IElementMarkProcessor* marks = editor.markProcessors[0];
    EXPECT_EQ(std::u16string(marks->GetPluginId()), u"tovik.plugin.pc.server.1");
    EXPECT_EQ(std::u16string(marks->GetProjectTypeId()), u"tovik.qproject.pc.server.1");
    // Without an element the processor answers 0.
    EXPECT_EQ(marks->GetElementMarkId(nullptr, 0, 0, nullptr), 0u);
    EXPECT_EQ(plugin.GetMarkImages(), nullptr) << "no picture strip in an empty folder";
    plugin.PrepareUnload();
    EXPECT_EQ(plugin.GetEditor(), nullptr);
}

TEST(ServerLooseEnds, TheDataFolderHoldsTheMarkPictures) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(QUARR_SERVER_DATA_DIR) / "res/2075.png"));
}

}  // namespace
