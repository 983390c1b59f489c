// Live ids and notices: a control's number is never another's, even at a freed control's
// address, and is found while the control lives; a notice reaches its subscribers in order
// and copes with subscribers that come and go while it is raised.
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Notice.h"
#include "framework/runtime/GraphicControl.h"
#include "framework/runtime/LiveIds.h"
#include "framework/runtime/Menus.h"

namespace hx::test {
namespace {

TEST(LiveIds, AFreedControlsAddressGetsANewNumberAndTheOldOneFindsNothing)
{
    alignas(TGraphicControl) unsigned char storage[sizeof(TGraphicControl)];
    auto* first = new (storage) TGraphicControl(nullptr);
    const TObjectId old = first->ObjectId();
    EXPECT_EQ(FindLive(old), first);
    EXPECT_EQ(FindLive<TControl>(old), first);
    EXPECT_EQ(FindLive<TMenuItem>(old), nullptr) << "found as what it is";

    std::vector<TObjectId> freed;
    const int token = LiveIdFreed().Subscribe([&](TObjectId id) {
        EXPECT_EQ(FindLive(id), nullptr) << "given back before the notice";
        freed.push_back(id);
    });
    first->~TGraphicControl();
    EXPECT_EQ(freed, std::vector<TObjectId>{old});
    EXPECT_EQ(FindLive(old), nullptr);

    auto* second = new (storage) TGraphicControl(nullptr);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(storage));
    EXPECT_GT(second->ObjectId(), old) << "numbers are never reused";
    EXPECT_EQ(FindLive(second->ObjectId()), second);
    EXPECT_EQ(FindLive(old), nullptr) << "the old number does not lead to the new control";

    TMenuItem item(nullptr);
    EXPECT_NE(item.ObjectId(), second->ObjectId()) << "menu items count from the same counter";
    EXPECT_EQ(FindLive<TMenuItem>(item.ObjectId()), &item);

    second->~TGraphicControl();
    LiveIdFreed().Unsubscribe(token);
    EXPECT_EQ(freed.size(), 2u);
    EXPECT_EQ(FindLive(0), nullptr) << "0 is nobody's";
}

// Numbers are kept in pages of consecutive numbers: objects freed out of order, whole pages
// emptied and numbers asked for far from the last one still find exactly the living.
TEST(LiveIds, ManyObjectsFreedOutOfOrderLeaveOnlyTheLivingFound)
{
    std::vector<std::unique_ptr<TGraphicControl>> controls;
    for (int i = 0; i < 300; ++i)
        controls.push_back(std::make_unique<TGraphicControl>(nullptr));
    std::vector<TObjectId> ids;
    for (const auto& c : controls)
        ids.push_back(c->ObjectId());
    for (size_t i = 0; i < controls.size(); ++i)
        if (i % 3 == 0 || (i >= 64 && i < 200)) // a scattered third, and whole pages in the middle
            controls[i].reset();
    for (size_t i = controls.size(); i-- > 0;) { // asked for backwards, away from the last page
        SCOPED_TRACE(i);
        EXPECT_EQ(FindLive(ids[i]), controls[i].get());
    }
    controls.clear();
    for (const TObjectId id : ids)
        EXPECT_EQ(FindLive(id), nullptr);
    TGraphicControl again(nullptr);
    EXPECT_GT(again.ObjectId(), ids.back());
    EXPECT_EQ(FindLive(again.ObjectId()), &again);
}

TEST(Notice, SubscribersHearInOrderAndMayComeAndGoWhileItIsRaised)
{
    TNotice<int> notice;
    std::vector<std::string> heard;
    int late = 0;
    int second = 0;
    const int first = notice.Subscribe([&](int n) { heard.push_back("first " + std::to_string(n)); });
    second = notice.Subscribe([&](int n) {
        heard.push_back("second " + std::to_string(n));
        notice.Unsubscribe(second); // leaves on its first raise
        if (late == 0)
            late = notice.Subscribe([&](int m) { heard.push_back("late " + std::to_string(m)); });
    });
    notice.Subscribe([&](int n) { heard.push_back("third " + std::to_string(n)); });
    EXPECT_NE(first, 0);

    notice.Raise(1);
    notice.Raise(2);
    notice.Unsubscribe(first);
    notice.Raise(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "third 1", "first 2", "third 2", "late 2",
                                               "third 3", "late 3"}));

    notice.Unsubscribe(late);
    EXPECT_TRUE(notice.HasSubscribers());
    notice.Unsubscribe(999); // no such subscriber: nothing happens
    notice.Raise(4);
    EXPECT_EQ(heard.back(), "third 4");
}

TEST(Notice, AThrowingSubscriberLeavesTheNoticeWhole)
{
    TNotice<> notice;
    int heard = 0;
    const int thrower = notice.Subscribe([] { throw std::runtime_error("no"); });
    notice.Subscribe([&] { ++heard; });
    EXPECT_THROW(notice.Raise(), std::runtime_error);
    notice.Unsubscribe(thrower);
    notice.Raise();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(notice.HasSubscribers());
}

} // namespace
} // namespace hx::test
