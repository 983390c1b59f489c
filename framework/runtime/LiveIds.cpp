#include "framework/runtime/LiveIds.h"

#include <unordered_map>

namespace hx {

namespace {

// Made once and never destroyed: controls freed during static destruction still give
// their numbers back.
std::unordered_map<TObjectId, TComponent*>& Register()
{
    static auto* live = new std::unordered_map<TObjectId, TComponent*>;
    return *live;
}

TObjectId gLastId = 0;

} // namespace

TLiveId::TLiveId(TComponent* holder) : FValue(++gLastId)
{
    Register().emplace(FValue, holder);
}

TLiveId::~TLiveId()
{
    Register().erase(FValue);
    LiveIdFreed().Raise(FValue);
}

TComponent* FindLive(TObjectId id)
{
    auto found = Register().find(id);
    return found == Register().end() ? nullptr : found->second;
}

TNotice<TObjectId>& LiveIdFreed()
{
    static auto* notice = new TNotice<TObjectId>;
    return *notice;
}

} // namespace hx
