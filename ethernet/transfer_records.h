#pragma once
// The records a TCP job sends, built from the rows its order carries (read
// when the user started it).

#include <cstddef>

#include "platform/base/bytes.h"
#include "platform/base/cstring.h"
#include "transfer/transfer_order.h"

// Records the order sends (its rows; the preset page is one).
[[nodiscard]] std::size_t OrderRecordCount(const TransferOrder& order);

// A record's packet, or why it cannot be built: an item whose stored row (read
// with default values in force) could not be read has no packet and the
// database engine's text.
struct RecordPacketBuilt {
    ByteBuffer packet;
    CString unreadable;
};
// The packet of record index.
[[nodiscard]] RecordPacketBuilt RecordPacket(const TransferOrder& order, std::size_t index);
