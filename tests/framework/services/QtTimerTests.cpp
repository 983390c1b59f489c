// The desktop's timers: each timer ticks as a toolkit timer of its own would, whatever the
// other timers of its interval do inside their ticks (stop, start, run a modal box).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "framework/services/QtPlatform.h"
#include "framework/services/Timer.h"

namespace hx {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the event loop until done() holds; false when the deadline passed first.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const Clock::time_point end = Clock::now() + deadline;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        QtPlatform().ProcessEventsFor(2);
    }
    return true;
}

TNotifyEvent Counting(int& count)
{
    return TNotifyEvent([&count](TObject*) { ++count; });
}

class QtTimers : public testing::Test {
protected:
    void SetUp() override { InstallQtPlatform(); }
    void TearDown() override
    {
        EXPECT_EQ(TTimer::RunningCount(), 0);
        SetPlatform(nullptr);
    }
};

// A handler stops every timer of its interval, starts another of the same interval and runs
// a nested loop, in which the new timer ticks.
TEST_F(QtTimers, AHandlerMayStopItsIntervalStartAnotherAndRunANestedLoop)
{
    TTimer first(nullptr), second(nullptr), third(nullptr);
    std::unique_ptr<TTimer> started;
    int newTicks = 0, others = 0;
    bool nestedLoopEnded = false;
    first.SetInterval(16);
    second.SetInterval(16);
    third.SetInterval(16);
    first.SetOnTimer(TNotifyEvent([&](TObject*) {
        first.SetEnabled(false);
        second.SetEnabled(false);
        third.SetEnabled(false);
        started = std::make_unique<TTimer>(nullptr);
        started->SetInterval(16);
        started->SetOnTimer(Counting(newTicks));
        nestedLoopEnded = RunUntil([&] { return newTicks >= 3; });
    }));
    // Started after the first, so they come after it in any list of the interval's timers.
    second.SetOnTimer(Counting(others));
    third.SetOnTimer(Counting(others));
    ASSERT_TRUE(RunUntil([&] { return nestedLoopEnded; }));
    EXPECT_GE(newTicks, 3);
    EXPECT_EQ(others, 0) << "stopped before their first tick";
    started.reset();
}

// A modal box raised in one timer's tick runs a nested loop until it is closed: the other
// timers of the interval go on ticking meanwhile (the loop ends once they have ticked, or at
// a deadline).
TEST_F(QtTimers, ANestedLoopInOneTickLetsTheOtherTimersOfItsIntervalTick)
{
    TTimer boxing(nullptr), fadeA(nullptr), fadeB(nullptr);
    int ticksA = 0, ticksB = 0, duringA = -1, duringB = -1;
    boxing.SetInterval(16);
    fadeA.SetInterval(16);
    fadeB.SetInterval(16);
    fadeA.SetOnTimer(Counting(ticksA));
    fadeB.SetOnTimer(Counting(ticksB));
    boxing.SetOnTimer(TNotifyEvent([&](TObject*) {
        boxing.SetEnabled(false);
        const int a = ticksA, b = ticksB;
        RunUntil([&] { return ticksA >= a + 5 && ticksB >= b + 5; }, std::chrono::seconds(5));
        duringA = ticksA - a;
        duringB = ticksB - b;
    }));
    ASSERT_TRUE(RunUntil([&] { return duringA >= 0; }));
    EXPECT_GE(duringA, 5);
    EXPECT_GE(duringB, 5);
}

// The first tick comes one interval after the timer is enabled, never earlier, and no later
// than a plain toolkit timer of the same interval started just after it (the one that ends
// ProcessEventsFor): whether it is enabled early or late in the period of a running timer of
// the same interval.
TEST_F(QtTimers, TheFirstTickComesOneIntervalAfterEnablingAsAToolkitTimersWould)
{
    for (const int offset : {30, 110}) {
        TTimer running(nullptr);
        int runningTicks = 0;
        running.SetInterval(200);
        running.SetOnTimer(Counting(runningTicks));
        const Clock::time_point runningFrom = Clock::now();
        ASSERT_TRUE(RunUntil([&] { return Clock::now() - runningFrom >= std::chrono::milliseconds(offset); }));

        TTimer timer(nullptr);
        timer.SetEnabled(false);
        timer.SetInterval(200);
        Clock::time_point firstTick{};
        timer.SetOnTimer(TNotifyEvent([&](TObject*) {
            if (firstTick == Clock::time_point{})
                firstTick = Clock::now();
        }));
        const Clock::time_point enabledAt = Clock::now();
        timer.SetEnabled(true);
        QtPlatform().ProcessEventsFor(200);
        EXPECT_NE(firstTick, Clock::time_point{})
            << "enabled " << offset << " ms into a period: later than a plain timer";
        ASSERT_TRUE(RunUntil([&] { return firstTick != Clock::time_point{}; }));
        EXPECT_GE(firstTick - enabledAt, std::chrono::milliseconds(199)) << "enabled " << offset << " ms into a period";
    }
}

} // namespace
} // namespace hx
