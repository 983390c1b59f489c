// The screen pick's parts that need no screen: which way a session picks, and what the
// portal's answer gives, malformed ones included.
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "framework/runtime/ScreenPick.h"

namespace hx::test {
namespace {

TEST(ScreenPickRoute, TheEnvironmentChoosesThePortalOverTheXServer)
{
    const struct {
        const char* SessionType;
        const char* WaylandDisplay;
        bool OnX11;
        TScreenPickRoute Route;
    } cases[] = {
        {"x11", nullptr, true, prX11},          {nullptr, nullptr, true, prX11},
        {"wayland", nullptr, true, prPortal},                             // through Xwayland: the root holds no pixels
        {nullptr, "wayland-1", true, prPortal}, {"x11", "", true, prX11}, // set but empty counts as unset
        {"wayland", nullptr, false, prPortal},  {nullptr, nullptr, false, prNone}, // offscreen, no display
        {"tty", nullptr, false, prNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseScreenPickRoute(c.SessionType, c.WaylandDisplay, c.OnX11), c.Route)
            << (c.SessionType ? c.SessionType : "-") << " " << (c.WaylandDisplay ? c.WaylandDisplay : "-");
}

TEST(ScreenPickPortal, ResponsesAndColours)
{
    using TColour = std::optional<std::array<double, 3>>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        unsigned Response;
        TColour Colour;
        TScreenPickOutcome Outcome;
        TColor Color;
    } cases[] = {
        {0, std::array{0.941, 0.627, 0.063}, poPicked, RGB(0xf0, 0xa0, 0x10)}, // rounded, not cut
        {0, std::array{0.0, 1.0, 0.5}, poPicked, RGB(0, 255, 128)},
        {1, std::nullopt, poCancelled, 0},
        {1, std::array{0.5, 0.5, 0.5}, poCancelled, 0},
        {2, std::nullopt, poFailed, 0},
        {2, std::array{0.5, 0.5, 0.5}, poFailed, 0},
        {3, std::array{0.5, 0.5, 0.5}, poFailed, 0},
        {0, std::nullopt, poFailed, 0}, // no "color", or not three doubles
        {0, std::array{nan, 0.5, 0.5}, poFailed, 0},
        {0, std::array{0.5, 0.5, inf}, poFailed, 0},
        {0, std::array{-0.01, 0.5, 0.5}, poFailed, 0},
        {0, std::array{0.5, 1.01, 0.5}, poFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "response " << c.Response << " case " << (&c - cases));
        const TScreenPickResult result = PortalPickResult(c.Response, c.Colour);
        EXPECT_EQ(result.Outcome, c.Outcome);
        EXPECT_EQ(result.Color, c.Color);
        EXPECT_EQ(result.Message, c.Outcome == poFailed ? PortalNeededMessage() : "");
    }
}

} // namespace
} // namespace hx::test
