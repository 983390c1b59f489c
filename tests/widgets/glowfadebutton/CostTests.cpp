// What a fade button costs the heap; events in particular hold their bound member inside
// them.
#include <gtest/gtest.h>

#include "tests/support/HeapBlocks.h"
#include "widgets/glowfadebutton/Glowfadebutton.h"

namespace hx::test {
namespace {

// The object (its constraints, font and canvas inside it), the canvas's font, pen and brush,
// its timer and the list it owns the timer in, and the scratch bitmap of the paint its colour
// setter asks for.
TEST(FadeButtonCost, EachButtonTakesSevenBlocksWithItsEventsBoundInPlace)
{
    ExpectHeapBlocksEach<TGlowFadeButton>(7);
}

} // namespace
} // namespace hx::test
