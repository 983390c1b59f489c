// Events: a bound member or a callable, copied, rebound, cleared and moved as values; the
// target of a bound member (and any callable as small as one) lives inside the event, so
// binding and copying such an event allocates nothing.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "tests/support/AllocationCounter.h"

namespace hx::test {
namespace {

class TListener : public TObject {
public:
    explicit TListener(std::string tag) : Tag(std::move(tag)) { }
    void Heard(TObject* sender) { Log.push_back(Tag + (sender == this ? " from itself" : " from another")); }
    void Close(TObject*, TCloseAction& action) { action = caFree; }

    std::string Tag;
    std::vector<std::string> Log;
};

TEST(EventTest, ABoundMemberCallsItsObjectAndSurvivesCopyRebindAndClear)
{
    TListener a("a"), b("b");
    TNotifyEvent e(&a, &TListener::Heard, "AHeard");
    EXPECT_TRUE(e.Assigned());
    EXPECT_EQ(e.Data(), &a);
    EXPECT_EQ(e.Name(), "AHeard");

    const TNotifyEvent copy = e;
    e = TNotifyEvent(&b, &TListener::Heard); // rebinding the original leaves the copy as it was
    e(&b);
    copy(&a);
    EXPECT_EQ(a.Log, std::vector<std::string>{"a from itself"});
    EXPECT_EQ(b.Log, std::vector<std::string>{"b from itself"});
    EXPECT_EQ(copy.Name(), "AHeard");
    EXPECT_EQ(e.Name(), "");
    EXPECT_EQ(e.Data(), &b);

    TNotifyEvent moved = std::move(e);
    EXPECT_FALSE(e.Assigned()); // NOLINT(bugprone-use-after-move): a moved-from event is unbound
    moved(&a);
    EXPECT_EQ(b.Log.back(), "b from another");

    moved.Clear();
    EXPECT_FALSE(moved.Assigned());
    EXPECT_EQ(moved.Data(), nullptr);
    EXPECT_THROW(moved(&a), std::bad_function_call);

    TNotifyEvent self(&a, &TListener::Heard);
    const TNotifyEvent& alias = self;
    self = alias; // self-assignment keeps the event
    self(&a);
    EXPECT_EQ(a.Log.back(), "a from itself");

    TCloseEvent close(&a, &TListener::Close);
    TCloseAction action = caNone;
    close(&a, action); // reference arguments reach the handler
    EXPECT_EQ(action, caFree);
}

// Callables of every size keep their own state per copy (as std::function does): small ones
// inside the event, larger ones on the heap, and owning ones are released exactly once.
TEST(EventTest, CallablesAreCopiedWithTheirState)
{
    auto counter = std::make_shared<int>(0);
    std::array<int, 16> big{};
    std::vector<TNotifyEvent> events{
        TNotifyEvent([counter, n = 0](TObject*) mutable { *counter += ++n; }),               // inside
        TNotifyEvent([counter, big, n = 0](TObject*) mutable { *counter += ++n + big[0]; }), // heap
    };
    for (TNotifyEvent& e : events) {
        *counter = 0;
        e(nullptr);
        TNotifyEvent copy = e; // n = 1 in both
        copy(nullptr);
        e(nullptr);
        EXPECT_EQ(*counter, 1 + 2 + 2);
        TNotifyEvent moved = std::move(copy);
        moved(nullptr);
        EXPECT_EQ(*counter, 1 + 2 + 2 + 3);
    }
    EXPECT_EQ(counter.use_count(), 3);
    events.clear();
    EXPECT_EQ(counter.use_count(), 1);

    int (*none)(TObject*) = nullptr;
    EXPECT_FALSE(TNotifyEvent(none).Assigned());
    EXPECT_FALSE(TNotifyEvent(std::function<void(TObject*)>()).Assigned());
}

TEST(EventTest, BindingAndCopyingABoundMemberAllocateNothing)
{
    TListener a("a");
    TNotifyEvent named(&a, &TListener::Heard, "a handler name longer than any short string");
    TNotifyEvent target, copy;
    const TAllocationStats stats = AllocationsDuring([&] {
        TNotifyEvent bound(&a, &TListener::Heard);
        TNotifyEvent lambda([&a](TObject* sender) { a.Heard(sender); });
        target = bound;
        copy = named; // the copies share the name
        target = lambda;
    });
    EXPECT_EQ(stats.Count, 0);
    target(&a);
    copy(&a);
    EXPECT_EQ(a.Log.size(), 2u);
    EXPECT_EQ(copy.Name(), named.Name());
}

} // namespace
} // namespace hx::test
