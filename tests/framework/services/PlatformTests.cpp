// The recording platform's own promises (other areas' tests lean on them), the clipboard
// object, and the Qt platform on the headless desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "framework/core/Exception.h"
#include "framework/services/Clipboard.h"
#include "framework/services/QtPlatform.h"
#include "framework/services/RecordingPlatform.h"
#include "framework/services/Timer.h"

namespace hx {
namespace {

TEST(RecordingPlatform, ScopePutsThePreviousPlatformBack)
{
    TPlatform* before = &Platform();
    {
        TPlatformScope outer;
        {
            TPlatformScope inner;
            EXPECT_EQ(&Platform(), &inner);
        }
        EXPECT_EQ(&Platform(), &outer);
    }
    EXPECT_EQ(&Platform(), before);
}

TEST(RecordingPlatform, AdvanceFiresDueTimersInOrder)
{
    TPlatformScope platform;
    std::string order;
    const int a = platform.StartTimer(30, [&] { order += "a"; });
    const int b = platform.StartTimer(20, [&] { order += "b"; });
    platform.Advance(60); // b@20 a@30 b@40 a@60 b@60 (tie: the older one first)
    EXPECT_EQ(order, "babab");
    platform.FireTimer(b); // one extra tick, period unchanged
    platform.StopTimer(a);
    platform.FireTimer(a); // stopped: nothing
    EXPECT_EQ(order, "bababb");
    EXPECT_FALSE(platform.IsRunning(a));
    EXPECT_EQ(platform.Interval(a), 0);
    EXPECT_EQ(platform.RunningTimers(), std::vector<int>{b});
    platform.StopTimer(b);
}

TEST(Clipboard, PutsTextThroughThePlatform)
{
    TPlatformScope platform;
    Clipboard()->SetTextBuf("#ff9900");
    Clipboard()->SetTextBuf("");
    Clipboard()->SetTextBuf(nullptr);
    Clipboard()->SetAsText("#0033ff");
    EXPECT_EQ(platform.ClipboardTexts(), (std::vector<std::string>{"#ff9900", "", "", "#0033ff"}));
    EXPECT_EQ(Clipboard()->AsText(), "#0033ff");
}

TEST(Clipboard, BusyClipboardRaisesTheClipboardError)
{
    TPlatformScope platform;
    platform.SetClipboardFails(true);
    try {
        Clipboard()->SetTextBuf("#ff9900");
        FAIL() << "expected EClipboardException";
    } catch (const EClipboardException& e) {
        EXPECT_EQ(e.Message(), "クリップボードを開くことができません");
    }
    EXPECT_TRUE(platform.ClipboardTexts().empty());
}

TEST(QtPlatform, HeadlessDesktopServices)
{
    TQtPlatform& qt = QtPlatform();
    // Without a desktop the classic scheme answers: grey faces, navy highlight, pale yellow
    // tool tips; an index outside the table reads as black.
    const struct {
        int Index;
        TColor Expected;
    } kSchemeCases[] = {
        {COLOR_SCROLLBAR, RGB(212, 208, 200)},
        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_HIGHLIGHT, RGB(10, 36, 106)},
        {COLOR_BTNFACE, RGB(212, 208, 200)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
        {COLOR_3DDKSHADOW, RGB(64, 64, 64)},
        {COLOR_INFOBK, RGB(255, 255, 225)},
        {COLOR_HOTLIGHT, RGB(0, 0, 128)},
        {COLOR_MENUBAR, RGB(212, 208, 200)},
        {-1, 0},
        {COLOR_ENDCOLORS + 1, 0},
        {99, 0},
    };
    for (const auto& c : kSchemeCases)
        EXPECT_EQ(qt.GetSysColor(c.Index), c.Expected) << "index " << c.Index;

    qt.SetClipboardText("#ff9900");
    EXPECT_EQ(qt.GetClipboardText(), "#ff9900");
    qt.SetClipboardText("");
    EXPECT_EQ(qt.GetClipboardText(), "");

    const std::string exe = qt.ModuleFileName();
    EXPECT_EQ(exe.front(), '/');
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "services_tests");
    EXPECT_EQ(qt.GetKeyState(VK_LBUTTON) & 0x8000, 0);
}

// The headless display puts the pointer nowhere near (12345, 678) and holds no key down, so
// each answer shows where it came from. Event times count on a clock of the test's own, as
// the display's do: only their differences mean anything.
TEST(QtPlatform, APointerEventAnswersPositionAndModifiersOnlyWhileFresh)
{
    using Clock = std::chrono::steady_clock;
    TQtPlatform& qt = QtPlatform();
    const TPoint far{12345, 678};
    const auto msSince = [](Clock::time_point t) {
        return static_cast<unsigned long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
    };
    const Clock::time_point start = Clock::now();
    const unsigned long base = 4000000000UL; // the event clock is not the steady clock
    // The answers from the event hold only while it is fresh: on a busy machine the check
    // is repeated until it ran within the time an event stays fresh.
    bool checked = false;
    for (int attempt = 0; attempt < 50 && !checked; ++attempt) {
        const Clock::time_point before = Clock::now();
        qt.PointerSeen(far, ssAlt | ssCtrl, base + msSince(start));
        const TPoint pos = qt.GetCursorPos();
        const bool alt = qt.GetKeyState(VK_MENU) < 0, ctrl = qt.GetKeyState(VK_CONTROL) < 0;
        const bool shift = qt.GetKeyState(VK_SHIFT) < 0;
        if (Clock::now() - before >= std::chrono::milliseconds(TQtPlatform::kPointerSeenMs))
            continue;
        checked = true;
        EXPECT_EQ(pos, far);
        EXPECT_TRUE(alt);
        EXPECT_TRUE(ctrl);
        EXPECT_FALSE(shift);
    }
    EXPECT_TRUE(checked);

    qt.ForgetPointerEvent();
    EXPECT_NE(qt.GetCursorPos(), far) << "the pointer left or a key changed: the display is asked";
    EXPECT_EQ(qt.GetKeyState(VK_MENU), 0);

    qt.PointerSeen(far, ssAlt, base + msSince(start));
    QtPlatform().ProcessEventsFor(TQtPlatform::kPointerSeenMs + 10); // a menu ran in between
    EXPECT_NE(qt.GetCursorPos(), far) << "a stale event is not the pointer's place";
    EXPECT_EQ(qt.GetKeyState(VK_MENU), 0);

    // An event that happened longer ago than that, handled only now, is stale at once.
    qt.PointerSeen(far, ssAlt, base + msSince(start) - 3 * TQtPlatform::kPointerSeenMs);
    EXPECT_NE(qt.GetCursorPos(), far) << "an event handled late is not the pointer's place";
    EXPECT_EQ(qt.GetKeyState(VK_MENU), 0);
}

TEST(QtPlatform, TimersTickFromTheEventLoopAndSurviveBeingFreedInATick)
{
    InstallQtPlatform();
    int fast = 0, once = 0;
    TTimer keeps(nullptr);
    keeps.SetInterval(5);
    keeps.SetOnTimer(TNotifyEvent([&](TObject*) { ++fast; }));
    auto* freesItself = new TTimer(nullptr);
    freesItself->SetInterval(5);
    freesItself->SetOnTimer(TNotifyEvent([&](TObject* sender) {
        ++once;
        delete static_cast<TTimer*>(sender);
    }));
    EXPECT_EQ(TTimer::RunningCount(), 2);
    QtPlatform().ProcessEventsFor(100);
    EXPECT_GE(fast, 5);
    EXPECT_EQ(once, 1);
    keeps.SetEnabled(false);
    EXPECT_EQ(TTimer::RunningCount(), 0);
    const int ticked = fast;
    QtPlatform().ProcessEventsFor(30);
    EXPECT_EQ(fast, ticked);
    SetPlatform(nullptr);
}

} // namespace
} // namespace hx
