// Text file save and load: one line per row, cells split by a separator,
// nothing quoted. CP949 with CR LF on disk.

#include <string_view>
#include <vector>

#include "grid/grid_ctrl.h"
#include "platform/base/exception.h"
#include "platform/base/file.h"
#include "platform/base/file_system.h"
#include "platform/wnd/core/msgbox.h"

namespace {

inline constexpr UINT kHeadingFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The fields of a line; an empty line is one empty field.
std::vector<std::string_view> SplitFields(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t end = line.find(separator);
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        line.remove_prefix(end + 1);
    }
}

} // namespace

// The table is written whole beside the file and put in its place: a save
// that fails or is killed midway leaves the old file as it was. A file that
// cannot be made is told as the framework tells it; one that cannot be
// filled (a full disk) in the grid's words.
BOOL CGridCtrl::SaveCSV(LPCTSTR strFileName, char chSeparator)
{
    CString text;
    for (int row = 0; row < GetRowCount(); ++row) {
        for (int col = 0; col < GetColumnCount(); ++col) {
            text += GetItemText(row, col);
            text += col + 1 < GetColumnCount() ? CString(chSeparator, 1) : CString("\n");
        }
    }
    CFileException error;
    if (WriteTextFileAtomically(strFileName, text, error))
        return TRUE;
    if (error.m_cause == CFileException::diskFull || error.m_cause == CFileException::hardIO)
        AfxMessageBox("Unable to save grid list", MB_OK);
    else
        error.ReportError();
    return FALSE;
}

BOOL CGridCtrl::LoadCSV(LPCTSTR strFileName, char chSeparator)
{
    if (m_bVirtualMode)
        return FALSE;
    CStdioFile file;
    CFileException error;
    if (!file.Open(strFileName, CFile::modeRead, &error)) {
        error.ReportError();
        return FALSE;
    }
    DeleteAllItems();
    try {
        CString line;
        if (file.ReadString(line)) {
            for (std::string_view heading : SplitFields(line.Str(), chSeparator))
                InsertColumn(CString(heading), kHeadingFormat, -1);
        }
        while (file.ReadString(line)) {
            const std::vector<std::string_view> fields = SplitFields(line.Str(), chSeparator);
            const int row = InsertRow(CString(fields[0]), -1);
            for (size_t col = 1; col < fields.size() && static_cast<int>(col) < GetColumnCount(); ++col)
                SetItemText(row, static_cast<int>(col), CString(fields[col]));
        }
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        AfxMessageBox("Unable to load grid data", MB_OK);
        return FALSE;
    }
    AutoSizeColumns(static_cast<UINT>(GetAutoSizeStyle()));
    return TRUE;
}
