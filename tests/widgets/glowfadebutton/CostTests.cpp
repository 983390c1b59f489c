// What a fade button costs the heap. A form of 100,000 buttons touches every block of every
// one of them while it is read, painted and freed, so a block more per button is a form
// that reads slower; events in particular hold their bound member inside them.
#include <gtest/gtest.h>

#include "framework/runtime/Form.h"
#include "framework/services/RecordingPlatform.h"
#include "tests/support/AllocationCounter.h"
#include "widgets/glowfadebutton/Glowfadebutton.h"

namespace hx::test {
namespace {

TEST(FadeButtonCost, EachButtonTakesSevenBlocksWithItsEventsBoundInPlace)
{
    TPlatformScope platform;
    TForm form(nullptr);
    constexpr long n = 64;
    const TAllocationStats made = AllocationsDuring([&] {
        for (long i = 0; i < n; ++i)
            new TGlowFadeButton(&form);
    });
    // The object (its constraints, font and canvas inside it), the canvas's font, pen and
    // brush, its timer and the list it owns the timer in, and the scratch bitmap of the paint
    // its colour setter asks for. The rest is the growth of the form's list and tables,
    // shared.
    EXPECT_GE(made.Count, n * 7);
    EXPECT_LE(made.Count, n * 7 + 16);
}

} // namespace
} // namespace hx::test
