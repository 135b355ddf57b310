// Listeners: a bound member receives the arguments and the user value; binding is recognised; the
// receiver ends a listener through the abstract interface.
#include "base/event_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "port/win_types.h"

namespace {
// Stands in for an object whose members are bound as listeners. OnChosen keeps a record in calls;
// OnResult and OnFive answer through an out pointer instead, so the pointer must stay valid during
// Invoke.
struct Receiver {
    std::vector<std::u16string> calls;

    // Turns each number into one character by adding it to '0', so the numbers must stay within 0
    // to 9 to read as digits: "abc", 1, 2 with user value 7 is recorded as "abc|127".
    void OnChosen(const WCHAR* text, std::uint64_t data, std::uint64_t context, std::uint64_t user) {
        calls.push_back(std::u16string(text) + u"|" + char16_t(u'0' + data) + char16_t(u'0' + context) +
                        char16_t(u'0' + user));
    }
    // Has the signature of OnChosen, so a comparison with it can differ only by the member itself.
    void OnOther(const WCHAR*, std::uint64_t, std::uint64_t, std::uint64_t) {}
    void OnResult(int value, int* out, std::uint64_t user) { *out = value * 10 + static_cast<int>(user); }
    void OnFive(int a, int b, int c, int d, int* sum, std::uint64_t user) {
        *sum = a + b + c + d + static_cast<int>(user);
    }
};

using ChoiceListener = CEventListener3<const WCHAR*, std::uint64_t, std::uint64_t>;
}  // namespace

TEST(EventListener, InvokeCallsTheMemberWithTheUserValue) {
    Receiver receiver;
    std::unique_ptr<ChoiceListener, CEventListenerDestroyer> listener(
        CMethodEventListener3<Receiver, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
            &receiver, &Receiver::OnChosen, 7));
    // The caller passes three arguments; the 7 given to Create arrives as the fourth.
    listener->Invoke(u"abc", 1, 2);
    listener->Invoke(u"x", 3, 4);
    EXPECT_EQ(receiver.calls, (std::vector<std::u16string>{u"abc|127", u"x|347"}));

    int out = 0;
    auto* single = CMethodEventListener2<Receiver, int, int*>::Create(&receiver, &Receiver::OnResult, 5);
    // From here only the abstract type is used. No smart pointer holds this listener, so the test
    // must call Destroy itself, and after the last use.
    CEventListener2<int, int*>* abstract = single;
    abstract->Invoke(4, &out);
    EXPECT_EQ(out, 45);
    abstract->Destroy();

    int sum = 0;
    auto* five =
        CMethodEventListener5<Receiver, int, int, int, int, int*>::Create(&receiver, &Receiver::OnFive, 100);
    // 1 + 2 + 3 + 4 plus the user value 100 gives 110.
    five->Invoke(1, 2, 3, 4, &sum);
    EXPECT_EQ(sum, 110);
    five->Destroy();
}

TEST(EventListener, IsBoundToComparesObjectAndMember) {
    Receiver receiver, other;
    std::unique_ptr<ChoiceListener, CEventListenerDestroyer> listener(
        CMethodEventListener3<Receiver, const WCHAR*, std::uint64_t, std::uint64_t>::Create(
            &receiver, &Receiver::OnChosen, 0));
    EXPECT_TRUE(listener->IsBoundTo(&receiver, &Receiver::OnChosen));
    // One half of the binding changes at a time: first the member, then the object.
    EXPECT_FALSE(listener->IsBoundTo(&receiver, &Receiver::OnOther));
    EXPECT_FALSE(listener->IsBoundTo(&other, &Receiver::OnChosen));
}
