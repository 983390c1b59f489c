// What a shine button costs the heap: a form of 100,000 of them touches every block of every
// one while it is read, painted and freed. Its six bound events (colour sets, fonts, glyph,
// timer) hold their bound member inside them.
#include <gtest/gtest.h>

#include "framework/runtime/Form.h"
#include "framework/services/RecordingPlatform.h"
#include "tests/support/AllocationCounter.h"
#include "widgets/shinespdbtn/Shinespdbtn.h"

namespace hx::test {
namespace {

TEST(ShineButtonCost, EachButtonTakesTwelveBlocksWithItsEventsBoundInPlace)
{
    TPlatformScope platform;
    TForm form(nullptr);
    constexpr long n = 64;
    const TAllocationStats made = AllocationsDuring([&] {
        for (long i = 0; i < n; ++i)
            new TShineSpeedButton(&form);
    });
    // The object (the control's constraints, font and canvas inside it), the canvas's font,
    // pen and brush, its two colour sets, its own two fonts, its glyph (the bitmap and its
    // image), its timer and the list it owns the timer in. The rest is the growth of the
    // form's list and tables, shared.
    EXPECT_GE(made.Count, n * 12);
    EXPECT_LE(made.Count, n * 12 + 16);
}

} // namespace
} // namespace hx::test
