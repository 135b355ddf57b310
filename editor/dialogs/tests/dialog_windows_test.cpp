// The dialogs' windows on a display: what their controls show, the clicks, keys and double clicks that
// choose, the boxes they show and screenshots of the two largest.
#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "base/prg_element_kind.h"
#include "editor/dialogs/dialog_images.h"
#include "editor/dialogs/file_names_dialog.h"
#include "editor/dialogs/insert_var_dialog.h"
#include "editor/dialogs/method_adder_dialog.h"
#include "editor/dialogs/spec_content_dialog.h"
#include "editor/dialogs/tests/dialog_fixture.h"
#include "editor/dialogs/value_editor_dialog.h"
#include "editor/ne_global_setting.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "port/os_path.h"
#include "ui/message_box.h"
#include "ui/tests/fixed_scale_host.h"
#include "ui/tests/gui_test.h"
#include "ui/tests/modal_script.h"
#include "ui/wx_convert.h"

namespace {

constexpr WCHAR kProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n"
    u"包 示例\n"
    u"\n"
    u"类 基 <公开> {\n"
    u"    方法 画 <公开 @虚拟方法 = 可覆盖> {\n"
    u"    }\n"
    u"    方法 量 <公开 @虚拟方法 = 可覆盖> {\n"
    u"    }\n"
    u"}\n"
    u"\n"
    u"类 窗 <公开 基础类 = 基> {\n"
    u"    变量 数 为 整数\n"
    u"}\n"
    u"\n"
    u"类 插 <公开 @可插入程序类 = \"type = \\\"class, const\\\"\"> {\n"
    u"}\n"
    u"\n"
    u"类 片 <公开 @可插入程序类 = \"type = embeddable_class\"> {\n"
    u"    变量 值 为 整数\n"
    u"}\n";

class DialogWindows : public DialogFormTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the GUI tests run under Xvfb";
        ASSERT_TRUE(EnsureGuiApp());
        SetDialogImageFolder((FromOsPath((std::filesystem::path(QUARR_SOURCE_DIR) / "editor").string()) + u"/").c_str());
        Load(kProgram);
        CPrgDocDataGroupEntry entry;
        entry.data = &data;
        docs.AddEntry(entry, false);
        SetMessageBoxAnswerer([this](const WCHAR*, const WCHAR* text, long) {
            boxes.emplace_back(text);
            return boxAnswer;
        });
    }
    void TearDown() override {
        SetMessageBoxAnswerer(nullptr);
        SetDialogImageFolder(nullptr);
    }
    CPrgElement* Class(const WCHAR* name) { return Find(name, kPrgKindClass); }
    static void Save(wxWindow* window, const char* name) {
        window->Raise();
        PumpEvents();
        CaptureClientArea(window).SaveFile(std::string(QUARR_SCREENSHOT_DIR "/") + name, wxBITMAP_TYPE_PNG);
    }
    static wxPoint CentreOnScreen(wxListCtrl* list, long item) {
        wxRect rect;
        list->GetItemRect(item, rect, wxLIST_RECT_ICON);
        return list->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    }

    CPrgDocDataGroup docs;
    std::vector<std::u16string> boxes;
    int boxAnswer = wxID_OK;
};

TEST_F(DialogWindows, SpecContentDialogTabsDoubleClickEnterAndEmptyAdd) {
    history.last_sel_spec_content = 0;
    auto makeForm = [this](std::unique_ptr<wxImageList>& images) {
        images = MakeEntryImageList();
        return std::make_unique<CSpecContentForm>(host, u"", &docs, Class(u"窗"), nullptr, history, EntryImageLoader(*images));
    };
    std::unique_ptr<wxImageList> images;
    auto form = makeForm(images);
    {
        CAddSpecContentDialog dialog(nullptr, *form, std::move(images));
        wxNotebook* tabs = dialog.GetTabs();
        ASSERT_EQ(tabs->GetPageCount(), 5u);
        EXPECT_EQ(FromWxString(tabs->GetPageText(0)), u"类 (1)");
        EXPECT_EQ(FromWxString(tabs->GetPageText(1)), u"代码片段 (1)");
        EXPECT_EQ(FromWxString(tabs->GetPageText(2)), u"方法 (3)");
        EXPECT_EQ(FromWxString(tabs->GetPageText(3)), u"常量 (1)");
        EXPECT_EQ(FromWxString(tabs->GetPageText(4)), u"变量 (0)");
        const int end = RunModalScript(dialog, {
            [&] {
                dialog.SetSize(560, 420);
                PumpEvents();
                Save(&dialog, "editor_spec_content_dialog.png");
                // Nothing selected: Add says so and the dialog stays.
                dialog.GetList(0)->SetItemState(0, 0, wxLIST_STATE_SELECTED);
                PumpEvents();
                ClickButton(dialog.FindWindow(1));
                EXPECT_EQ(boxes, std::vector<std::u16string>{u"请选中所需要加入的内容项目"});
                EXPECT_TRUE(dialog.IsModal());
            },
            [&] {
                wxUIActionSimulator sim;
                sim.MouseMove(CentreOnScreen(dialog.GetList(0), 0));
                PumpEvents();
                sim.MouseDblClick();
                PumpEvents();
            },
            [&] {
                if (dialog.IsModal()) dialog.EndModal(99);  // the double click did not add
            },
        });
        EXPECT_EQ(end, 1);
        EXPECT_EQ(form->ResultKind(), 3);
        EXPECT_EQ(form->ResultClass(), Class(u"插"));
    }
    form = makeForm(images);
    CAddSpecContentDialog dialog(nullptr, *form, std::move(images));
    const int end = RunModalScript(dialog, {
        [&] {
            dialog.GetTabs()->SetSelection(1);
            PumpEvents();
            dialog.GetList(1)->SetFocus();
            wxUIActionSimulator sim;
            sim.Char(WXK_RETURN);
            PumpEvents();
        },
        [&] {
            if (dialog.IsModal()) dialog.EndModal(99);  // Enter did not add
        },
    });
    EXPECT_EQ(end, 1);
    EXPECT_EQ(form->ResultKind(), 4);
    EXPECT_EQ(history.last_sel_spec_content, 1);
}

TEST_F(DialogWindows, InsertVarDialogTypeChosenFromTheListIsStored) {
    CNEGlobalSetting global;
    UndeclaredVarList list;
    list.names = {u"甲", u"乙"};
    list.typeTexts = {u"整数", std::nullopt};
    list.positions = {1, 1};
    CAskInsertVarForm form(list, global);
    CAskInsertVarDialog dialog(nullptr, form);
    auto* names = static_cast<wxCheckListBox*>(dialog.FindWindow(CAskInsertVarForm::kIdNames));
    auto* type = static_cast<wxComboBox*>(dialog.FindWindow(CAskInsertVarForm::kIdType));
    EXPECT_TRUE(names->IsChecked(0) && names->IsChecked(1));
    EXPECT_EQ(FromWxString(type->GetValue()), u"整数");
    const int end = RunModalScript(dialog, {
        [&] {
            names->SetSelection(1);
            wxCommandEvent select(wxEVT_LISTBOX, names->GetId());
            select.SetInt(1);
            names->GetEventHandler()->ProcessEvent(select);
            EXPECT_EQ(FromWxString(type->GetValue()), u"");
            type->SetSelection(8);  // 小数? the ninth basic type
            wxCommandEvent choose(wxEVT_COMBOBOX, type->GetId());
            choose.SetInt(8);
            type->GetEventHandler()->ProcessEvent(choose);
        },
        [&] {
            // Taken after the list closed, on a later turn of the loop.
            EXPECT_EQ(list.typeTexts[1], FromWxString(type->GetString(8)));
            ClickButton(dialog.FindWindow(1));
        },
    });
    EXPECT_EQ(end, 1);
    EXPECT_EQ(list.names.size(), 2u);
}

TEST_F(DialogWindows, MethodAdderDialogStateIconClickChecksAndAddReturnsPairs) {
    CMethodAdderForm form(docs, *Class(u"窗"), *Class(u"窗"), Class(u"窗"), history);
    CMethodAdderDialog dialog(nullptr, form);
    EXPECT_EQ(FromWxString(dialog.GetTitle()), u"在类\"窗\"中添加事件接收及虚拟覆盖方法:");
    const int end = RunModalScript(dialog, {
        [&] {
            dialog.SetSize(720, 460);
            PumpEvents();
            wxTreeCtrl* tree = dialog.GetTree();
            // Click the state icon of each method item, found left of its text.
            for (int index : {2, 3}) {
                wxRect text;
                ASSERT_TRUE(tree->GetBoundingRect(dialog.ItemAt(index), text, true));
                wxPoint at(-1, -1);
                for (int x = text.x - 1; x > 0 && at.x < 0; --x) {
                    int flags = 0;
                    tree->HitTest(wxPoint(x, text.y + text.height / 2), flags);
                    if (flags & wxTREE_HITTEST_ONITEMSTATEICON) at = wxPoint(x - 2, text.y + text.height / 2);
                }
                ASSERT_GE(at.x, 0) << "no state icon";
                wxUIActionSimulator sim;
                sim.MouseMove(tree->ClientToScreen(at));
                PumpEvents();
                sim.MouseClick();
                PumpEvents();
                EXPECT_TRUE(form.Items()[index].checked) << index;
            }
            Save(&dialog, "editor_method_adder_dialog.png");
            ClickButton(dialog.FindWindow(1));
        },
        [&] {
            if (dialog.IsModal()) dialog.EndModal(99);
        },
    });
    EXPECT_EQ(end, 1);
    ASSERT_EQ(form.Results().size(), 2u);
    EXPECT_EQ(form.Results()[0].first->GetName(), std::u16string(u"画"));
    EXPECT_EQ(form.Results()[1].first->GetName(), std::u16string(u"量"));
    EXPECT_EQ(form.Results()[0].second, Class(u"基"));
}

TEST_F(DialogWindows, SmallEditorDialogsValueEditorSizeCopyAndPaste) {
    host.projectType = &ServerProject().record;
    CPrgElement* element = Find(u"数", kPrgKindVariable);
    element->SetValueText(u"1\n2");
    CFixedScaleHost scale(2.0);
    history.value_editor_width = 0;
    {
        CValueEditorForm form(*element, -1, host);
        CValueEditorDialog dialog(nullptr, form, history, &scale);
        const int end = RunModalScript(dialog, {[&] {
            EXPECT_TRUE(dialog.IsMaximized());
            dialog.EndModal(2);
        }});
        EXPECT_EQ(end, 2);
    }
    EXPECT_EQ(history.value_editor_width, 0);
    history.value_editor_width = 600;
    history.value_editor_height = 400;
    CValueEditorForm form(*element, -1, host);
    {
        CValueEditorDialog dialog(nullptr, form, history, &scale);
        EXPECT_EQ(FromWxString(dialog.GetEdit()->GetValue()), u"1\n2");
        const int end = RunModalScript(dialog, {
            [&] {
                dialog.SetSize(1100, 700);
                PumpEvents();
                ClickButton(dialog.FindWindow(CValueEditorForm::kIdCopy));
                EXPECT_EQ(boxes.back(), u"将当前内容复制到剪贴板成功");
                dialog.GetEdit()->ChangeValue("x");
                ClickButton(dialog.FindWindow(CValueEditorForm::kIdPaste));
                EXPECT_EQ(FromWxString(dialog.GetEdit()->GetValue()), u"1\n2");
                EXPECT_EQ(dialog.GetEdit()->GetInsertionPoint(), 0);
                // Modified: a cancel asks, No keeps the dialog.
                boxAnswer = wxID_NO;
                ClickButton(dialog.FindWindow(2));
                EXPECT_TRUE(dialog.IsModal());
                EXPECT_EQ(boxes.back(), u"属性值已经被修改,是否确认关闭?");
                dialog.GetEdit()->ChangeValue(" 3 \n4 ");
                ClickButton(dialog.FindWindow(1));
            },
            [&] {
                if (dialog.IsModal()) dialog.EndModal(99);
            },
        });
        EXPECT_EQ(end, 1);
        EXPECT_EQ(form.Result(), u"3 \n4");  // no carriage returns, blanks trimmed at both ends
    }
    EXPECT_EQ(history.value_editor_width, 550);  // 1100 / 2
    EXPECT_EQ(history.value_editor_height, 350);
}

TEST_F(DialogWindows, SmallEditorDialogsRelativePathBoxThroughTheHook) {
    CInsertFileNameForm form(history);
    CRelativePathHook hook(form);
    hook.OnClicked(true);
    EXPECT_EQ(history.ins_file_rel_path, 1);
    hook.OnClicked(false);
    EXPECT_EQ(history.ins_file_rel_path, 0);
}

}  // namespace
