#pragma once
// LinkMailbox: what a scale link session reads of the serial mailbox after
// each report of the engine. UI thread only.

#include <optional>

#include "platform/base/cstring.h"
#include "protocol/data_kinds.h"

struct LinkMailbox {
    std::optional<TransferCommand> mode;
    std::optional<DataKind> kind;
    std::optional<TransferScope> scope;
    CString step, reply, status;
};
