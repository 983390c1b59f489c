#include "framework/runtime/ScreenPick.h"

#include <QGuiApplication>
#include <QMetaObject>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "framework/core/Exception.h"
#include "framework/runtime/PortalScreenPick.h"
#include "framework/runtime/X11ScreenPick.h"
#include "framework/services/Translator.h"

namespace hx {

namespace {

// The running pick: one of the two kinds, and what to call when it ends.
struct TRunningPick {
    std::unique_ptr<TPortalScreenPick> Portal;
    std::unique_ptr<TX11ScreenPick> X11;
    TScreenPickDone Done;
};

std::unique_ptr<TRunningPick>& Running()
{
    static std::unique_ptr<TRunningPick> running;
    return running;
}

// Ends the running pick with result: the pick's objects go first (its grabs are released
// already), then done runs. Posted, so that a pick never frees itself inside its own call.
void Finish(TScreenPickResult result)
{
    QMetaObject::invokeMethod(
        qApp,
        [result = std::move(result)] {
            std::unique_ptr<TRunningPick> ended = std::move(Running());
            if (!ended)
                return; // abandoned meanwhile
            TScreenPickDone done = std::move(ended->Done);
            ended.reset();
            Guarded([&] { done(result); });
        },
        Qt::QueuedConnection);
}

bool Set(const char* variable)
{
    return variable && *variable;
}

} // namespace

TScreenPickRoute ChooseScreenPickRoute(const char* sessionType, const char* waylandDisplay, bool onX11)
{
    if ((sessionType && std::string(sessionType) == "wayland") || Set(waylandDisplay))
        return prPortal;
    return onX11 ? prX11 : prNone;
}

bool StartScreenPick(TScreenPickDone done, TScreenPickLabel label)
{
    if (Running())
        return false;
    Running() = std::make_unique<TRunningPick>();
    Running()->Done = std::move(done);
    const TScreenPickRoute route = ChooseScreenPickRoute(
        std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"), QGuiApplication::platformName() == "xcb");
    switch (route) {
    case prPortal:
        Running()->Portal = std::make_unique<TPortalScreenPick>(Finish);
        Running()->Portal->Start();
        break;
    case prX11:
#ifdef HX_HAVE_XCB
        Running()->X11 = std::make_unique<TX11ScreenPick>(Finish, std::move(label));
        Running()->X11->Start();
        break;
#endif
    case prNone: Finish({poFailed, 0, Tr("ScreenPick", "このディスプレイからは色を取得できません")}); break;
    }
    return true;
}

bool ScreenPickRunning()
{
    return Running() != nullptr;
}

void AbandonScreenPick()
{
    Running().reset();
}

TScreenPickResult PortalPickResult(unsigned response, const std::optional<std::array<double, 3>>& color)
{
    if (response == 1)
        return {poCancelled, 0, {}};
    if (response != 0 || !color)
        return {poFailed, 0, PortalNeededMessage()};
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const double v = (*color)[i];
        if (!(v >= 0.0 && v <= 1.0)) // NaN fails both
            return {poFailed, 0, PortalNeededMessage()};
        channels[i] = static_cast<int>(std::lround(v * 255.0));
    }
    return {poPicked, RGB(channels[0], channels[1], channels[2]), {}};
}

std::string PortalNeededMessage()
{
    // One literal: the catalogs' extractor reads a text from a single string.
    // clang-format off
    return Tr("ScreenPick", "画面から色を取得するには、デスクトップポータル (xdg-desktop-portal とこのデスクトップ用のバックエンド) が必要です");
    // clang-format on
}

} // namespace hx
