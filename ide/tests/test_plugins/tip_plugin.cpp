// A small plug-in for the test of the tip windows the IDE lends: once every library is loaded it makes a
// tip list and a tip label through the plug-in owner, as a plug-in's editor would, and reports on output
// channel 0 what their class identities answer and when the list has a window.
#include <cstdint>

#include "base/wstring.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "plugin_api/lib_interfaces.h"
#include "plugin_api/owner_interfaces.h"
#include "plugin_api/tip_windows.h"
#include "ui/choose_items.h"

namespace {

// Borrows a tip list and a tip label from the host and reports what they answer, all within one
// OnPluginsLoaded call. AttachHost has to run first, because it stores the owner that Report,
// TryTipList and TryTipLabel use. The list is tried before the label and each is released at the
// end of its own function, so the order of the messages is fixed and neither window is kept.
IComPluginOwner* g_owner = nullptr;

// Takes three numbers whatever the format needs; callers fill the unused ones with 0.
void Report(const WCHAR* format, int a, int b, int c) {
    CWString text;
    text.Format(format, a, b, c);
    g_owner->AddOutputMessage(nullptr, u"tips", kChannelMessages, kOutputPlain, text.GetText(), 0, 0, 0,
                              nullptr);
}

struct Chooser {
    void OnChosen(const WCHAR*, std::uint64_t, std::uint64_t, std::uint64_t) {}
};

void TryTipList(wxWindow* parent) {
    CComTipListWindow* list = nullptr;
    // A zero result and a null pointer both count as failure and end the trial with this single
    // line.
    if (!g_owner->CreateTipListWindow(parent, 0, &list) || !list) return Report(u"list none", 0, 0, 0);
    Report(u"list kind-of list=%d label=%d object=%d", list->IsKindOf(&CComTipListWindow::ClassIdentity()),
           list->IsKindOf(&CComTipLabelWindow::ClassIdentity()),
           list->IsKindOf(&CComObject::ClassIdentity()));

    const bool before = list->GetWindowHandle() != nullptr;
    // Static, so the listener's pointer to it stays valid even if the list keeps the listener
    // beyond this function.
    static Chooser chooser;
    const CChooseItem items[] = {{u"甲", 0, -1, 0, 1}, {u"乙", 0, -1, 0, 2}};
    const RECT anchor{40, 40, 50, 56};
    const BOOL shown =
        list->ShowList(&anchor, nullptr, items, 2, 0,
                       CMethodEventListener3<Chooser, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
                           &chooser, &Chooser::OnChosen, 0),
                       0, nullptr);
    const bool during = list->GetWindowHandle() != nullptr;
    list->CloseList();
    const bool after = list->GetWindowHandle() != nullptr;
    // The middle value is 1 only if ShowList succeeded and a window handle existed while the list
    // was up; either one alone gives 0.
    Report(u"list window before=%d shown=%d after=%d", before, shown && during, after);
    // Must be the last use of the list, as this gives back the reference obtained from the owner.
    Report(u"list released=%d", list->Release(), 0, 0);
}

void TryTipLabel(wxWindow* parent) {
    CComTipLabelWindow* label = nullptr;
    if (!g_owner->CreateTipLabelWindow(parent, &label) || !label) return Report(u"label none", 0, 0, 0);
    Report(u"label kind-of label=%d list=%d object=%d", label->IsKindOf(&CComTipLabelWindow::ClassIdentity()),
           label->IsKindOf(&CComTipListWindow::ClassIdentity()),
           label->IsKindOf(&CComObject::ClassIdentity()));
    Report(u"label released=%d", label->Release(), 0, 0);
}

const CComLibInfoRecord kRecord{u"test.plugin.tips.1", u"1.0",          2,   0, 26, 2052, 1, kPlatformNone,
                                u"提示测试",           u"测试提示窗口", u"", 0};

class CTipPlugin : public CComObject, public IComVersion, public IComLibInfo {
public:
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override {
        return AnswerComInterfaces<IComVersion, IComLibInfo>(this, id);
    }
    INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) override {
        // The edition is fixed at 1, so a host that passes another one gets 0.
        return languageId == 2052 && ideVersion <= 26 && editionId == 1;
    }
    const CSettingGroupEntry* GetSettingGroups() override { return nullptr; }
    BOOL AttachHost(const WCHAR*, IComPluginOwner* owner) override {
        g_owner = owner;
        return 1;
    }
    void OnPluginsLoaded() override {
        wxWindow* parent = g_owner->GetMainWindowHandle();
        TryTipList(parent);
        TryTipLabel(parent);
    }
    const CComLibInfoRecord* GetLibInfo() override { return &kRecord; }
};

CTipPlugin g_plugin;

}  // namespace

QUARR_PLUGIN_EXPORT {
    *protocol = 1;
    return &g_plugin;
}
