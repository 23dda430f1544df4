#pragma once
// What the reservation dialogs and threads need of the work screen. The work
// screen implements it; tests give a stand-in. Their boxes go through
// CTransferBoxes, the seam every transfer shows its boxes through, so that no
// box of a reservation holds another transfer or reservation.

#include "platform/base/cstring.h"
#include "platform/base/types.h"
#include "platform/wnd/core/messages.h"
#include "transfer/transfer_boxes.h"

class CReservationHost : public CTransferBoxes {
public:
    // The window that gets message 1624 (wParam = a reservation's job token)
    // and owns the reply timers 600 + slot.
    virtual HWND GetReservationWindow() const = 0;
    // Nonzero while an interactive transfer runs. Any thread.
    virtual int GetTransferActive() const = 0;
    // The logged-in manager id. UI thread.
    virtual CString GetLoggedInManagerId() const = 0;
    // Flashes the reservation lamp for a packet. UI thread.
    virtual void FlashReservationLamp() = 0;
    // Ends the threads of reservation number (timer killed, connection closed,
    // no report). UI thread.
    virtual void CancelReservationThreads(long number) = 0;
    // A box of the reservation dialogs under a caption of its own, shown as
    // JobMessageBox shows the others. UI thread.
    virtual int JobQuestion(const CString& text, const CString& caption, UINT type) = 0;

protected:
    ~CReservationHost() = default;
};
