// Registered messages: one event type per name, found again by name, delivered to bound handlers.
#include "ui/registered_messages.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/event.h>

TEST(RegisteredMessages, OneTypePerName) {
    const wxEventType again = RegisterWindowMessageName(u"TovikTipWnd");
    EXPECT_EQ(again, g_msgTipWnd);
    EXPECT_NE(g_msgTipWnd, 0);
    const wxEventType all[] = {g_msgTipWnd, g_msgIsSolutionOpened, g_msgOpenSample, g_msgOpenDocument};
    for (std::size_t i = 0; i < std::size(all); ++i)
        for (std::size_t j = i + 1; j < std::size(all); ++j) EXPECT_NE(all[i], all[j]);
    EXPECT_EQ(std::u16string(GetRegisteredMessageName(g_msgOpenDocument)), u"OpenQuarrDevDocument");
    EXPECT_EQ(GetRegisteredMessageName(wxEVT_PAINT), nullptr);
    EXPECT_EQ(RegisterWindowMessageName(u""), 0);
    EXPECT_EQ(RegisterWindowMessageName(nullptr), 0);
}

TEST(RegisteredMessages, HandlersGetTheParametersAndAnswer) {
    wxEvtHandler handler;
    handler.Bind(RegisteredMessageTag(g_msgIsSolutionOpened), [](CRegisteredMessageEvent& event) {
        event.SetResult(INT_PTR(event.GetWParam()) + event.GetLParam());
    });
    CRegisteredMessageEvent event(g_msgIsSolutionOpened, 40, 2);
    EXPECT_TRUE(handler.ProcessEvent(event));
    EXPECT_EQ(event.GetResult(), 42);
    CRegisteredMessageEvent other(g_msgOpenSample);
    EXPECT_FALSE(handler.ProcessEvent(other));
}

// A plug-in links its own copy of the table; a name must still mean the same type there, whatever was
// registered before in either copy.
TEST(RegisteredMessages, AModuleWithItsOwnTableAgrees) {
    EXPECT_NE(RegisterWindowMessageName(u"RegisteredBeforeTheModule"), 0);
    void* module = dlopen(QUARR_REGISTERED_MESSAGE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(module) << dlerror();
    using TypeOf = int (*)(const WCHAR*);
    auto typeOf = reinterpret_cast<TypeOf>(dlsym(module, "RegisteredMessageTypeOf"));
    ASSERT_TRUE(typeOf);
    EXPECT_EQ(typeOf(kTipWndMessageName), g_msgTipWnd);
    EXPECT_EQ(typeOf(u"RegisteredInTheModuleFirst"), RegisterWindowMessageName(u"RegisteredInTheModuleFirst"));
    EXPECT_EQ(typeOf(u"OpenQuarrDevDocument"), g_msgOpenDocument);
    dlclose(module);
}
