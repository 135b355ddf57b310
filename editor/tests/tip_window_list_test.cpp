// The parameter-name tip list: popups reused by position, moved or relabelled only when their request
// changed, surplus ones destroyed from the end, and all of them following scrolls and the owner.
#include "editor/view/tip_window_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the popups were asked to do, in order: "set name", "show name l,t,r,b", "destroy name", "make name".
using TipLog = std::vector<std::string>;

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += static_cast<char>(c);  // the tests' names are ASCII
    return out;
}

std::string RectText(const UiRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A popup 40 pixels wide and 16 high per text it shows; it hides (records "hidden") left of x 0.
class RecordingTip : public CTipPopup {
public:
    RecordingTip(TipLog& log, const ParamTipRequest& request) : m_log(log) {
        CTipPopup::SetTip(request.name, request.dataType, request.x, request.y);
        Place(request.x, request.y);
        m_log.push_back("make " + Utf8(m_name) + " " + RectText(m_rect));
    }
    ~RecordingTip() override { m_log.push_back("destroy " + Utf8(m_name)); }
    void SetTip(const std::u16string& name, const std::u16string& dataType, std::int64_t x, std::int64_t y) override {
        CTipPopup::SetTip(name, dataType, x, y);
        Place(x, y);
        m_log.push_back("set " + Utf8(name) + " " + RectText(m_rect));
    }
    void ShowNearRect(const UiRect& rect) override {
        CTipPopup::ShowNearRect(rect);
        m_log.push_back("show " + Utf8(m_name) + " " + RectText(rect) + (rect.left < 0 ? " hidden" : ""));
    }

private:
    void Place(std::int64_t x, std::int64_t y) {
        const int width = m_dataType.empty() ? 40 : 80;
        m_rect = UiRect{static_cast<std::int32_t>(x) - width, static_cast<std::int32_t>(y), static_cast<std::int32_t>(x),
                        static_cast<std::int32_t>(y) + 16};
    }
    TipLog& m_log;
};

class TipWindowList : public ::testing::Test {
protected:
    void SetUp() override {
        list.SetOwner([this] { return origin; });
        list.SetTipMaker([this](const ParamTipRequest& r) { return std::make_unique<RecordingTip>(log, r); });
    }
    void Update(const std::vector<ParamTipRequest>& requests) {
        log.clear();
        list.Update(requests.data(), requests.size());
    }

    TipLog log;
    UiPoint origin{100, 50};
    CTipWindowList list;
};

TEST_F(TipWindowList, UpdateReusesMovesRelabelsAndTrims) {
    Update({{u"a", u"", 200, 10}, {u"b", u"int", 300, 10}, {u"c", u"", 400, 10}});
    EXPECT_EQ(log, (TipLog{"make a 160,10,200,26", "make b 220,10,300,26", "make c 360,10,400,26"}));
    // The same requests again: nothing is set or shown.
    Update({{u"a", u"", 200, 10}, {u"b", u"int", 300, 10}, {u"c", u"", 400, 10}});
    EXPECT_TRUE(log.empty());
    // a moved (size kept), b renamed, c gone from the end.
    Update({{u"a", u"", 210, 30}, {u"x", u"", 300, 10}});
    EXPECT_EQ(log, (TipLog{"show a 170,30,210,46", "set x 260,10,300,26", "destroy c"}));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1).GetName(), u"x");
    // Fewer again: only the surplus at the end goes.
    Update({{u"a", u"", 210, 30}});
    EXPECT_EQ(log, (TipLog{"destroy x"}));
    // No requests: everything goes; then every popup is made anew.
    Update({});
    EXPECT_EQ(log, (TipLog{"destroy a"}));
    Update({{u"a", u"", 210, 30}});
    EXPECT_EQ(log, (TipLog{"make a 170,30,210,46"}));
}

TEST_F(TipWindowList, WithoutAnOwnerEveryPopupGoes) {
    Update({{u"a", u"", 200, 10}});
    list.SetOwner(nullptr);
    Update({{u"a", u"", 200, 10}});
    EXPECT_EQ(log, (TipLog{"destroy a"}));
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(TipWindowList, ScrollsMoveEveryPopupAndHideThoseThatLeave) {
    Update({{u"a", u"", 30, 10}, {u"b", u"", 100, 10}});
    log.clear();
    list.MoveAll(0, 0);
    EXPECT_TRUE(log.empty());
    list.MoveAll(0, -5);
    EXPECT_EQ(log, (TipLog{"show a -10,5,30,21 hidden", "show b 60,5,100,21"}));
    log.clear();
    list.MoveAll(-20, 0);
    list.MoveAll(20, 0);
    EXPECT_EQ(log, (TipLog{"show a -30,5,10,21 hidden", "show b 40,5,80,21", "show a -10,5,30,21 hidden",
                           "show b 60,5,100,21"}));
    log.clear();
    list.MoveAll(12, 0);
    EXPECT_EQ(log.front(), "show a 2,5,42,21");  // back in view
}

TEST_F(TipWindowList, FollowOwnerMovesByTheOriginsChange) {
    Update({{u"a", u"", 200, 10}});
    log.clear();
    list.FollowOwner();
    EXPECT_TRUE(log.empty());  // the owner did not move
    origin = UiPoint{130, 40};
    list.FollowOwner();
    EXPECT_EQ(log, (TipLog{"show a 190,0,230,16"}));
    log.clear();
    list.FollowOwner();
    EXPECT_TRUE(log.empty());
    list.DestroyAll();
    origin = UiPoint{0, 0};
    list.FollowOwner();  // an empty list has nothing to follow
    EXPECT_EQ(log, (TipLog{"destroy a"}));
}

}  // namespace
