/*
 * Implements the test platform by storing each request in a vector and answering each query from a
 * value the test set. Timers live in FTimers by id. FireTimer runs one tick at once. Advance
 * repeatedly takes the earliest due timer from NextDue, moves the virtual clock to its due time,
 * reschedules it and fires it.
 */
#include "framework/services/RecordingPlatform.h"

#include <algorithm>

#include "framework/services/Clipboard.h"

namespace hx {

TRecordingPlatform::TRecordingPlatform() = default;
TRecordingPlatform::~TRecordingPlatform() = default;

void TRecordingPlatform::MessageBeep(unsigned type)
{
    FBeeps.push_back(type);
}

void TRecordingPlatform::ShellOpen(const std::string& address)
{
    FShellOpens.push_back(address);
}

std::string TRecordingPlatform::ModuleFileName()
{
    return FModuleFileName;
}

TPoint TRecordingPlatform::GetCursorPos()
{
    return FCursorPos;
}

std::int16_t TRecordingPlatform::GetKeyState(int virtualKey)
{
    auto it = FKeyStates.find(virtualKey);
    // A key the test never set reads as 0, not down.
    return it == FKeyStates.end() ? std::int16_t{0} : it->second;
}

void TRecordingPlatform::SetKeyDown(int virtualKey, bool down)
{
    // The high bit of the 16-bit state word says "down".
    FKeyStates[virtualKey] = down ? static_cast<std::int16_t>(-0x8000) : std::int16_t{0};
}

TColor TRecordingPlatform::GetSysColor(int index)
{
    auto it = FSysColors.find(index);
    return it == FSysColors.end() ? ClassicSysColor(index) : it->second;
}

void TRecordingPlatform::SetClipboardText(const std::string& text)
{
    if (FClipboardFails)
        RaiseClipboardCannotOpen();
    FClipboardTexts.push_back(text);
}

std::string TRecordingPlatform::GetClipboardText()
{
    // The clipboard reads back the last text set; it is empty before any text is set or after
    // ClearRecords.
    return FClipboardTexts.empty() ? std::string() : FClipboardTexts.back();
}

void TRecordingPlatform::ShowErrorBox(const std::string& caption, const std::string& text)
{
    FErrorBoxes.push_back({caption, text});
}

void TRecordingPlatform::ClearRecords()
{
    FBeeps.clear();
    FShellOpens.clear();
    FClipboardTexts.clear();
    FErrorBoxes.clear();
}

int TRecordingPlatform::StartTimer(int intervalMs, std::function<void()> tick)
{
    if (FTimersUnavailable)
        return 0;
    const int id = FNextTimerId++;
    ++FStartCount;
    // An interval of 0 or less falls due 1 ms on, so Advance always moves forward and never loops
    // at one instant.
    FTimers[id] = TVirtualTimer{intervalMs, FNow + std::max(intervalMs, 1), std::move(tick)};
    return id;
}

void TRecordingPlatform::StopTimer(int id)
{
    FTimers.erase(id);
}

std::vector<int> TRecordingPlatform::RunningTimers() const
{
    std::vector<int> ids;
    for (const auto& [id, timer] : FTimers)
        ids.push_back(id);
    return ids;
}

bool TRecordingPlatform::IsRunning(int id) const
{
    return FTimers.count(id) != 0;
}

int TRecordingPlatform::Interval(int id) const
{
    auto it = FTimers.find(id);
    return it == FTimers.end() ? 0 : it->second.Interval;
}

void TRecordingPlatform::FireTimer(int id)
{
    auto it = FTimers.find(id);
    if (it == FTimers.end())
        return;
    // The tick may stop (erase) its own timer or start others: call a copy.
    std::function<void()> tick = it->second.Tick;
    tick();
}

int TRecordingPlatform::NextDue(long long limit) const
{
    int best = 0;
    // Starting just above limit lets a timer due exactly at limit win; the strict < keeps the
    // lowest id on ties, which is the one started first.
    long long bestDue = limit + 1;
    for (const auto& [id, timer] : FTimers)
        if (timer.Due < bestDue) {
            best = id;
            bestDue = timer.Due;
        }
    return best;
}

void TRecordingPlatform::Advance(int ms)
{
    // A negative ms counts as 0.
    const long long target = FNow + std::max(ms, 0);
    // For example, Advance(25) from 0 with a 10 ms timer fires it at 10 and 20; its due time
    // becomes 30, which is past 25, so the loop ends and Now is 25.
    while (int id = NextDue(target)) {
        TVirtualTimer& timer = FTimers[id];
        FNow = timer.Due;
        // The timer is rescheduled before its tick runs, so the entry is never touched after a
        // tick that stops its own timer.
        timer.Due += std::max(timer.Interval, 1);
        FireTimer(id);
    }
    FNow = target;
}

} // namespace hx
