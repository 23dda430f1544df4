#pragma once
// CTransferBoxes: where a transfer shows its boxes, its endings and what it
// tells on its way, over either transport: a TCP job and an RS-232 session
// alike. While a box is open every other transfer goes on (its socket data,
// timers and serial replies are served in the box's loop), and the one that
// showed it goes on once the box has closed: no box holds another transfer.
// UI thread.

#include "platform/base/cstring.h"
#include "platform/base/types.h"

class CTransferBoxes {
public:
    virtual int JobMessageBox(const CString& text, UINT type) = 0;

protected:
    ~CTransferBoxes() = default;
};
