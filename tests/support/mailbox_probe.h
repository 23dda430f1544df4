#pragma once
// The tests' reach into a mailbox's edits and a worker's wake-up, which the
// code outside db/ cannot name: a test plays the other side of the request
// protocol (a reply's reader, a request written as it comes, an answer).

#include "db/db_request_worker.h"
#include "db/mailbox_dlg.h"

class MailboxProbe {
public:
    static CString Text(const CMailboxDlg& mailbox, int id) { return mailbox.Text(id); }
    static CString TakeText(CMailboxDlg& mailbox, int id) { return mailbox.TakeText(id); }
    static void SetText(CMailboxDlg& mailbox, int id, const CString& text) { mailbox.SetText(id, text); }
    static void Wake(CDbRequestWorker& worker) { worker.SetEvent(); }
};
