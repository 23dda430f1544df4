/*
 * Implements the test screen: a hidden window whose message map passes the reply timer and the
 * port and session messages to the CSerialTransfer it owns, plus the CSerialHost callbacks, which
 * read an in-memory grid, mailbox and preset keys and record what the transfer reports. The
 * transfer is built after the window exists and is destroyed before it. Each received-data path is
 * a numbered file in the temp folder, and its database is made from the folder's template only if
 * the file is missing.
 */
#include "tests/serial/serial_screen.h"

#include <algorithm>

SerialScreen::SerialScreen()
{
    // The window has to exist before the transfer is built, because GetTransferWindow hands out
    // this handle. A zero-size window with no parent is enough to take timers and messages.
    CreateEx(0, nullptr, "Serial screen", 0, CRect(0, 0, 0, 0), nullptr, 0);
    // m_transfer is built only here, so every handler below can dereference it until the
    // destructor resets it.
    m_transfer = std::make_unique<CSerialTransfer>(this, *this);
    // Sixty empty preset keys, so a test can set any index from 0 to 59 directly.
    m_presetKeys.resize(60);
}

SerialScreen::~SerialScreen()
{
    // The transfer is torn down first, while the window handle it was given is still valid.
    m_transfer.reset();
    DestroyWindow();
}

const MessageMap* SerialScreen::GetMessageMap() const
{
    // Built once and chained to CWnd's map. A session end and a session error both go to
    // OnSessionEnd.
    static const MessageMap kMap(CWnd::GetMessageMap(),
        {
            OnWm<WM_TIMER, &SerialScreen::OnTimer>(),
            OnMessage<&SerialScreen::OnPortOpened>(WM_SERIAL_PORT_OPENED),
            OnMessage<&SerialScreen::OnPortOpenFailed>(WM_SERIAL_PORT_OPEN_FAILED),
            OnMessage<&SerialScreen::OnSessionEnd>(WM_SERIAL_SESSION_END),
            OnMessage<&SerialScreen::OnSessionEnd>(WM_SERIAL_SESSION_ERROR),
        });
    return &kMap;
}

void SerialScreen::OnTimer(UINT_PTR id)
{
    // Any other timer id is ignored.
    if (id == kSerialReplyTimer)
        m_transfer->OnSerialReplyTimeout();
}

LRESULT SerialScreen::OnPortOpened(WPARAM, LPARAM)
{
    return m_transfer->OnSerialPortOpened();
}

LRESULT SerialScreen::OnPortOpenFailed(WPARAM, LPARAM)
{
    return m_transfer->OnSerialPortOpenFailed();
}

LRESULT SerialScreen::OnSessionEnd(WPARAM, LPARAM)
{
    return m_transfer->OnSerialSessionEnd();
}

CString SerialScreen::GetSerialText(int id)
{
    const auto it = m_mailbox.find(id);
    // A slot that was never set reads as an empty text, and find adds no entry to the map.
    return it == m_mailbox.end() ? CString() : it->second;
}

void SerialScreen::SetSerialText(int id, const CString& text)
{
    m_mailbox[id] = text;
}

CString SerialScreen::GetGridItemText(int row, int column)
{
    // A row or column outside the grid reads as empty. The heading row and the trailing empty row
    // are real rows.
    if (row < 0 || row >= static_cast<int>(m_grid.size()))
        return "";
    const auto& cells = m_grid[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size()))
        return "";
    return cells[static_cast<std::size_t>(column)].c_str();
}

std::vector<CString> SerialScreen::GetPresetKeyTexts()
{
    std::vector<CString> keys;
    for (const std::string& key : m_presetKeys)
        keys.emplace_back(key.c_str());
    return keys;
}

void SerialScreen::NoteReceivedRecord(const CString& request, const CString& sql)
{
    m_notes.emplace_back(request.GetString(), sql.GetString());
}

CSerialHost::ReceivedDataPath SerialScreen::MakeReceivedDataPath(const CString& scaleId)
{
    // The count of paths handed out so far makes each name distinct: scale 07's first read gets
    // 07-0.mdb and its next read gets 07-1.mdb.
    const std::string name
        = std::string(scaleId.GetString()) + "-" + std::to_string(m_receivedPaths.size()) + ".mdb";
    const std::string path = m_folder.File(name);
    m_receivedPaths.emplace_back(scaleId.GetString(), path);
    // The new-database flag is m_newDatabases every time, whether or not the file exists.
    return { path.c_str(), m_newDatabases };
}

BOOL SerialScreen::MakeReceivedDatabase(const CString& path)
{
    const std::filesystem::path file(path.GetString());
    // An existing file is kept as it is. Otherwise a copy of the template is made in the temp
    // folder under the same file name. Both paths return TRUE.
    if (std::filesystem::exists(file))
        return TRUE;
    m_folder.FromTemplate(150, file.filename().string());
    return TRUE;
}

void SerialScreen::StartWalk(TransferOrder order)
{
    // The rows are taken now, with the current column count, before the transfer starts.
    order.rows = TakeOrderRows(*this, order, m_columns);
    m_transfer->Start(order);
}

void SerialScreen::SetDataRows(const std::vector<std::vector<std::string>>& rows)
{
    std::size_t width = 0;
    for (const auto& r : rows)
        width = std::max(width, r.size());
    // Column 0 holds a label, so the width is the widest row plus one: rows of 3 and 4 cells give
    // 5 columns.
    m_columns = static_cast<int>(width + 1);
    m_grid.clear();
    // A heading row with every cell set to "title", so data rows begin at grid row 1.
    m_grid.emplace_back(width + 1, "title");
    for (const auto& r : rows) {
        // Each data row gets a "row" cell first, which puts its first given cell at column 1. A
        // short row stays short and reads as empty past its end.
        std::vector<std::string> cells { "row" };
        cells.insert(cells.end(), r.begin(), r.end());
        m_grid.push_back(std::move(cells));
    }
    // A trailing empty row of full width. Two data rows make a grid of four rows.
    m_grid.emplace_back(width + 1, "");
}
