#pragma once
// Live ids: every control and menu item holds a number that no other object of the process
// has had or will have (a counter, never reused), and can be found by it in constant time
// while it lives. A freed object gives its number back: from then on nothing is found by
// it, and a new object made at the freed one's address gets a new number. Whatever must
// name an object beyond a single call (assistive technology's objects) names it by this
// number, never by its address.
#include <cstdint>

#include "framework/core/Notice.h"

namespace hx {

class TComponent;

using TObjectId = std::uint64_t;

// Held as a member by the object it numbers: registers the holder on construction and
// gives the number back (then raises LiveIdFreed) on destruction.
class TLiveId {
public:
    explicit TLiveId(TComponent* holder);
    ~TLiveId();
    TLiveId(const TLiveId&) = delete;
    TLiveId& operator=(const TLiveId&) = delete;

    TObjectId Value() const { return FValue; }

private:
    TObjectId FValue;
};

// The live object numbered id, or null (never numbered, or freed since).
TComponent* FindLive(TObjectId id);
template <class T>
T* FindLive(TObjectId id)
{
    return dynamic_cast<T*>(FindLive(id));
}

// Raised with the number of each object as it is freed, after it left the register.
TNotice<TObjectId>& LiveIdFreed();

} // namespace hx
