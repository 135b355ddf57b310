// The three option groups together: the descriptor the plug-in hands the IDE, class identities, clones
// and the round trip of every group through the option tables.
#include "editor/ne_setting_groups.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/tests/editor_options_fixture.h"

namespace {

using EditorOptionsGroups = EditorOptionsLookTest;

struct DestroyGroup {
    void operator()(CEditingPropTable* group) const { group->Destroy(); }
};
using GroupPtr = std::unique_ptr<CEditingPropTable, DestroyGroup>;

// One group of each class with values other than the defaults (clamped ones among them).
void ChangeGlobal(CNEGlobalSetting& g) {
    LoadGroupText(g,
                  u"global.max_undo_mem_size = \"4194304\"\nglobal.auto_complement_arg = \"false\"\n"
                  u"global.auto_insert_var_pos = \"5\"\nglobal.local_var_name_leader = \"\"\n"
                  u"global.element_var_name_leader = \"m_, 成员_, \\\"引\\\"\"");
}
void ChangeHistory(CNEHistorySetting& h) {
    LoadGroupText(h,
                  u"history.ea_grid.width = \"0\"\nhistory.ins_file_rel_path = \"true\"\n"
                  u"history.tip_name_list = \"甲, 乙\"");
    h.AddTipName(u"计数器", 3);
}
void ChangeDoc(CNEDocSetting& d) {
    LoadGroupText(d,
                  u"ne_doc.indent_width = \"5000\"\nne_doc.font = \"Serif, 11, 0, 1\"\n"
                  u"ne_doc.mark_before_empty_line = \"·\"\nne_doc.statment_line_auto_warp = \"false\"\n"
                  u"ne_doc.DRC_B_SELECTION = \"#123456\"\nne_doc.DRC_M_CHECK_FLAG = \"#000001\"");
}

}  // namespace

TEST_F(EditorOptionsGroups, DescriptorListsGlobalDocThenHiddenHistory) {
    const CSettingGroupEntry* groups = GetNESettingGroups();
    const struct {
        std::uint32_t flags;
        const char16_t* name;
        const char16_t* caption;
        const char* className;
    } expected[] = {
        {0, u"global", u"全局", "CNEGlobalSetting"},
        {0, u"ne_doc", u"文档", "CNEDocSetting"},
        {kSettingGroupHidden | kSettingGroupInCache, u"history", u"历史", "CNEHistorySetting"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(groups[i].flags, expected[i].flags);
        EXPECT_EQ(std::u16string(groups[i].group->GetGroupName()), expected[i].name);
        EXPECT_EQ(std::u16string(groups[i].group->GetCaption()), expected[i].caption);
        EXPECT_EQ(std::string(groups[i].group->GetClassId()->name), expected[i].className);
        EXPECT_TRUE(groups[i].group->IsKindOf(groups[i].group->GetClassId()));
        EXPECT_TRUE(groups[i].group->IsKindOf(&CEditingPropTable::ClassIdentity()));
        EXPECT_FALSE(groups[i].group->IsKindOf(groups[(i + 1) % 3].group->GetClassId()));
    }
    EXPECT_EQ(groups[3].group, nullptr);
    EXPECT_EQ(groups[0].group, &GetNEGlobalSetting());
}

TEST_F(EditorOptionsGroups, DefaultsWriteNothingAndChangesComeBack) {
    CNEGlobalSetting global;
    CNEHistorySetting history;
    CNEDocSetting doc;
    CEditingPropTable* groups[] = {&global, &history, &doc};
    for (CEditingPropTable* group : groups)
        EXPECT_TRUE(DumpGroup(*group, true).empty()) << group->GetClassId()->name;

    ChangeGlobal(global);
    ChangeHistory(history);
    ChangeDoc(doc);
    EXPECT_EQ(global.GetUndoMemoryLimit(), 4294967296);
    EXPECT_EQ(doc.indent_width, 1024);
    for (CEditingPropTable* group : groups) {
        SCOPED_TRACE(group->GetClassId()->name);
        // The clone holds the defaults, whatever the group holds now.
        GroupPtr clone(group->Clone());
        EXPECT_EQ(std::u16string(clone->GetGroupName()), group->GetGroupName());
        EXPECT_TRUE(DumpGroup(*clone, true).empty());
        EXPECT_NE(DumpGroup(*clone, false), DumpGroup(*group, false));

        // Saved as an option file holds it (only what differs) and read into a fresh group: equal.
        CUniqueTextPropertyTable stored;
        group->SaveToTable(nullptr, stored, true);
        EXPECT_GT(stored.GetStore()->GetCount(), 0);
        clone->LoadFromTable(nullptr, stored);
        EXPECT_EQ(DumpGroup(*clone, false), DumpGroup(*group, false));

        // Copying goes through the same forms.
        GroupPtr copy(group->Clone());
        copy->CopyFrom(*group);
        EXPECT_EQ(DumpGroup(*copy, false), DumpGroup(*group, false));
    }
}
