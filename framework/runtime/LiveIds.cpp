#include "framework/runtime/LiveIds.h"

#include "framework/core/PointerTable.h"

namespace hx {

namespace {

// Made once and never destroyed: controls freed during static destruction still give
// their numbers back. A flat table: a form of 100,000 controls registers each without a
// node of its own, and growing the table walks its slots, not the controls' memory.
TPointerTable<TComponent>& Register()
{
    static auto* live = new TPointerTable<TComponent>;
    return *live;
}

TObjectId gLastId = 0;

} // namespace

TLiveId::TLiveId(TComponent* holder) : FValue(++gLastId)
{
    Register().Insert(FValue, holder);
}

TLiveId::~TLiveId()
{
    Register().Erase(FValue, Register().Find(FValue));
    LiveIdFreed().Raise(FValue);
}

TComponent* FindLive(TObjectId id)
{
    return Register().Find(id);
}

TNotice<TObjectId>& LiveIdFreed()
{
    static auto* notice = new TNotice<TObjectId>;
    return *notice;
}

} // namespace hx
