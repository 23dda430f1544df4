#pragma once
// The work screens hand most menu commands (and their update rules) to the
// left pane, which handles them for the whole program.

#include <initializer_list>
#include <optional>

#include "platform/base/types.h"

// Offers command id to the left pane of the main frame when id is in ids:
// whether the pane handled it; none when it was not forwarded (not in ids,
// or no left pane).
[[nodiscard]] std::optional<BOOL> ForwardToLeftPane(
    std::initializer_list<UINT> ids, UINT id, int code, void* extra, void* handlerInfo);
