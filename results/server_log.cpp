/*
 * Builds the server log's dated path, appends single lines to it, and formats its fixed texts.
 * CRefusalLogLimit and CConnectionTally keep per-minute state, so repeated refusals and crowd
 * connections become counts rather than one line each. Those counts are written when TakeUnlogged
 * or TakeDue is called.
 */
#include "results/server_log.h"

#include "platform/base/cp949.h"
#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/file.h"
#include "shell/file_helpers.h"

CString MakeServerLogPath()
{
    const CTime now = CTime::GetCurrentTime();
    CString folder;
    folder.Format("C:\\Zuvar\\Server log\\%d_%d_%d", now.GetYear(), now.GetMonth(), now.GetDay());
    MakeDirectoryPath(folder);
    return folder + "\\Calvorn_log.txt";
}

BOOL AppendServerLog(const CString& path, const CString& line, CString* error)
{
    // An empty path means no log: nothing is written and success is reported.
    if (path.IsEmpty())
        return TRUE;
    try {
        // modeNoTruncate with modeCreate opens an existing file without emptying it, or makes a
        // new one, and SeekToEnd then makes the write an append.
        CFile log(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        log.SeekToEnd();
        const std::string bytes = Utf8ToCp949(line.GetString()) + "\r\n";
        log.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        log.Close();
        return TRUE;
    } catch (CException* e) {
        ExceptionPtr hold(e);
        if (error)
            *error = e->GetErrorText();
        return FALSE;
    }
}

CString ServerLogFailureText(const CString& path, const CString& error)
{
    return "The server log cannot be written: " + path + "\n" + error;
}

CString ServerLogClient(const CString& ip)
{
    return "Connected Client : Destination IP Addr : " + ip;
}

BOOL CRefusalLogLimit::Admit(Clock::time_point now)
{
    // E.g. after a line admitted at 0 s, refusals at 20 s and 50 s are only counted, and one at 60
    // s is admitted and starts the next minute. The first call always passes, as m_bOpen starts
    // FALSE.
    if (m_bOpen && now - m_since < std::chrono::minutes(1)) {
        ++m_unlogged;
        return FALSE;
    }
    m_bOpen = TRUE;
    m_since = now;
    return TRUE;
}

int CRefusalLogLimit::TakeUnlogged()
{
    const int count = m_unlogged;
    m_unlogged = 0;
    return count;
}

void CConnectionTally::Count(const CString& ip, Event event, Clock::time_point now, const CString& timeText)
{
    // Only an address's first event sets its since time, so its period runs from then and not from
    // its latest event.
    const auto [it, added] = m_tallies.try_emplace(ip.Str());
    if (added) {
        it->second.since = now;
        it->second.sinceText = timeText;
    }
    ++it->second.counts[static_cast<int>(event)];
}

std::vector<CString> CConnectionTally::TakeDue(
    Clock::time_point now, Clock::duration period, const CString& timeText, const CString& databasePath)
{
    std::vector<CString> lines;
    for (auto it = m_tallies.begin(); it != m_tallies.end();) {
        const Tally& tally = it->second;
        // A zero or negative period takes every tally.
        if (period > Clock::duration::zero() && now - tally.since < period) {
            ++it;
            continue;
        }
        const int* n = tally.counts;
        // n follows Event's order: Connection, Request, Disconnect, ClosedWithoutMessage,
        // ClosedForNewConnection.
        lines.push_back(ServerLogClient(it->first.c_str())
            + CString::Formatted("||Connections : %d||Requests : %d||Disconnects : %d||Closed Without A "
                                 "Message : %d||Closed For A New Connection : %d",
                n[0], n[1], n[2], n[3], n[4])
            + "||Since : " + tally.sinceText + "||Until : " + timeText
            + "|| Open Server File : " + databasePath);
        it = m_tallies.erase(it);
    }
    return lines;
}
