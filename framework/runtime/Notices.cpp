#include "framework/runtime/Notices.h"

namespace hx {

TRuntimeNotices& RuntimeNotices()
{
    static auto* notices = new TRuntimeNotices; // forms freed at static destruction raise them
    return *notices;
}

} // namespace hx
