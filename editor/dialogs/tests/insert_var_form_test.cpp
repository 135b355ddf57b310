// The undeclared-variable dialog's form: default positions, the types it normalises, the failure that
// keeps it open, the record edited in place and the follow-up mode stored only on confirm.
#include "editor/dialogs/insert_var_form.h"

#include <gtest/gtest.h>

#include "editor/ne_global_setting.h"

namespace {

UndeclaredVarList MakeList(std::vector<std::u16string> names) {
    UndeclaredVarList list;
    for (auto& name : names) {
        list.names.push_back(name);
        list.typeTexts.emplace_back(u"整数");
        list.positions.push_back(1);
    }
    return list;
}

TEST(InsertVarDialog, DefaultPositionsFollowNamePrefixes) {
    CNEGlobalSetting global;
    global.element_var_name_leader.Assign(u"成_, 成员_");
    global.local_var_name_leader.Assign(u" 局_ ,, 局部_");
    global.auto_insert_var_pos = CNEGlobalSetting::kPosTopLocal;
    EXPECT_EQ(CAskInsertVarForm::PositionNames()[DefaultInsertPosition(u"成员_甲", global)], u"尾部成员变量");
    EXPECT_EQ(CAskInsertVarForm::PositionNames()[DefaultInsertPosition(u"局_乙", global)], u"最近局部变量");
    EXPECT_EQ(CAskInsertVarForm::PositionNames()[DefaultInsertPosition(u"丙", global)], u"顶部局部变量");
    global.element_var_name_leader.Assign(u"");
    EXPECT_EQ(DefaultInsertPosition(u"成员_甲", global), CNEGlobalSetting::kPosTopLocal);
}

TEST(InsertVarDialog, ListsAndSelectionShowTheSelectedName) {
    EXPECT_EQ(CAskInsertVarForm::TypeNames().size(), 11u);
    EXPECT_EQ(CAskInsertVarForm::TypeNames().back(), u"字节集类");
    EXPECT_EQ(CAskInsertVarForm::ModeNames()[1], u"询问是否插入");
    CNEGlobalSetting global;
    UndeclaredVarList list = MakeList({u"甲", u"乙"});
    list.typeTexts[1].reset();
    list.positions[1] = 4;
    CAskInsertVarForm form(list, global);
    EXPECT_EQ(form.Selected(), 0);
    EXPECT_TRUE(form.IsChecked(0) && form.IsChecked(1));
    EXPECT_EQ(form.modeIndex, 1);
    form.Select(1);
    EXPECT_EQ(form.TypeBoxText(), u"");
    EXPECT_EQ(form.PositionSelection(), 4);
    form.Select(-1);
    EXPECT_EQ(form.TypeBoxText(), u"");
    EXPECT_EQ(form.PositionSelection(), -1);
    UndeclaredVarList empty;
    EXPECT_EQ(CAskInsertVarForm(empty, global).Selected(), -1);
}

TEST(InsertVarDialog, ConfirmNormalisesTypesAndKeepsCheckedNames) {
    CNEGlobalSetting global;
    UndeclaredVarList list = MakeList({u"甲", u"乙", u"丙"});
    CAskInsertVarForm form(list, global);
    form.Select(0);
    form.StoreTypeText(u" 整数 [ 10 ]");
    form.ChoosePosition(5);
    form.SetChecked(1, false);
    form.Select(2);
    form.StoreTypeText(u"示例.窗口类");
    form.modeIndex = 0;
    EditorFormError error;
    ASSERT_TRUE(form.Confirm(error));
    ASSERT_EQ(list.names, (std::vector<std::u16string>{u"甲", u"丙"}));
    EXPECT_EQ(list.typeTexts[0], u"整数 [10]");
    EXPECT_EQ(list.typeTexts[1], u"示例.窗口类");
    EXPECT_EQ(list.positions, (std::vector<std::int64_t>{5, 1}));
    // "不检查插入" still inserts these names; later statements are not checked.
    EXPECT_EQ(global.auto_insert_var_ask_mode, CNEGlobalSetting::kAskNoCheck);
}

TEST(InsertVarDialog, UncheckingEveryNameLeavesAnEmptyRecord) {
    CNEGlobalSetting global;
    UndeclaredVarList list = MakeList({u"甲", u"乙"});
    CAskInsertVarForm form(list, global);
    form.SetChecked(0, false);
    form.SetChecked(1, false);
    form.modeIndex = -1;
    EditorFormError error;
    ASSERT_TRUE(form.Confirm(error));
    EXPECT_TRUE(list.names.empty() && list.typeTexts.empty() && list.positions.empty());
    EXPECT_EQ(global.auto_insert_var_ask_mode, CNEGlobalSetting::kAskBeforeInsert);  // no mode chosen
}

TEST(InsertVarDialog, InvalidTypeOfACheckedNameKeepsTheDialogOpen) {
    struct Case {
        const char16_t* type;  // of the second name; null for none
        const char16_t* text;
    };
    const Case cases[] = {{nullptr, u"无效的数据类型\"\""}, {u"", u"无效的数据类型\"\""}, {u"整 数", u"无效的数据类型\"整 数\""}};
    for (const Case& c : cases) {
        CNEGlobalSetting global;
        UndeclaredVarList list = MakeList({u"甲", u"乙", u"丙"});
        list.typeTexts[2] = u"坏[";  // unchecked: not checked
        CAskInsertVarForm form(list, global);
        form.SetChecked(2, false);
        form.Select(1);
        if (c.type) form.StoreTypeText(c.type);
        else list.typeTexts[1].reset();
        form.Select(0);
        form.modeIndex = 2;
        EditorFormError error;
        EXPECT_FALSE(form.Confirm(error));
        EXPECT_EQ(error.text, c.text);
        EXPECT_EQ(error.focusId, CAskInsertVarForm::kIdType);
        EXPECT_EQ(form.Selected(), 1);
        EXPECT_EQ(list.names.size(), 3u);
        EXPECT_EQ(global.auto_insert_var_ask_mode, CNEGlobalSetting::kAskBeforeInsert);
    }
}

TEST(InsertVarDialog, EditsStayInTheRecordOnCancel) {
    CNEGlobalSetting global;
    UndeclaredVarList list = MakeList({u"甲"});
    {
        CAskInsertVarForm form(list, global);
        form.StoreTypeText(u"小数");
        form.ChoosePosition(3);
        form.modeIndex = 0;
    }  // cancelled: nothing confirmed
    EXPECT_EQ(list.typeTexts[0], u"小数");
    EXPECT_EQ(list.positions[0], 3);
    EXPECT_EQ(global.auto_insert_var_ask_mode, CNEGlobalSetting::kAskBeforeInsert);
}

}  // namespace
