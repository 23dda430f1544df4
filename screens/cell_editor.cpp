/*
 * Handles a finished cell edit on the table screens. OnCellEditedMessage unpacks the grid's row
 * and column; OnGridCellEdited then puts a placeholder in an emptied cell, picks the update
 * request for the screen's data kind, runs the checks and hands the cell to the table bridge's
 * UpdateCell. The checks go through ValidateCell, which branches by kind, and through
 * ValidateItemField for item fields. A failing check calls RefuseCell, which shows the message,
 * restores the stored value and holds focus on the cell; while CollectMessages has set a list, it
 * only appends the message there. CheckCell runs the same checks without writing.
 */
#include "screens/cell_editor.h"

#include <cstdlib>
#include <string_view>

#include "db/db_request.h"
#include "db/item_columns.h"
#include "grid/grid_ctrl.h"
#include "grid/grid_defs.h"
#include "platform/base/cp949.h"
#include "platform/wnd/core/msgbox.h"
#include "screens/pos_codes.h"
#include "screens/table_bridge.h"
#include "screens/work_screen_context.h"

namespace {

// Reads the leading decimal digits as strtol does: "12ab" gives 12, and text with no leading
// digits gives 0.
long Number(const CString& text)
{
    return std::strtol(text.GetString(), nullptr, 10);
}

// Counts CP949 bytes, so each Hangul syllable takes 2 of a column's limit.
long Length(const CString& text)
{
    return static_cast<long>(Cp949Length(text.View()));
}

// A whole number as typed: digits after an optional minus sign. A number
// check that reads only the leading digits would store "12ab" as typed.
bool IsWholeNumber(const CString& text)
{
    // Skips at most one minus sign: "-12" passes, but "--12", "-" and an empty text fail.
    const std::string_view digits = text.View().substr(text.View().starts_with('-') ? 1 : 0);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

CCellEditor::CCellEditor(CWorkScreenState& screen, CWorkScreenGrid& grid, CWorkScreenDatabase& data)
    : m_screen(screen)
    , m_grid(grid)
    , m_data(data)
{ }

const MessageMap* CCellEditor::GetMessageMap() const
{
    static const MessageMap kMap(CCmdTarget::GetMessageMap(),
        {
            OnMessage<&CCellEditor::OnCellEditedMessage>(WM_GRID_CELLEDITED),
        });
    return &kMap;
}

LRESULT CCellEditor::OnCellEditedMessage(WPARAM wParam, LPARAM lParam)
{
    OnGridCellEdited(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

void CCellEditor::Tell(const CString& text)
{
    // While collecting, messages go into the caller's list in order; otherwise each one waits in a
    // modal box.
    if (m_pCollected)
        m_pCollected->push_back(text);
    else
        AfxMessageBox(text, MB_OK);
}

void CCellEditor::RefuseCell(const CString& english, const CString& korean, int row, int column)
{
    // Language 1 gets the Korean text; every other setting gets the English.
    Tell(m_screen.Language() == 1 ? korean : english);
    // While collecting, the cell keeps the typed text and the focus stays where it is.
    if (m_pCollected)
        return;
    CGridCtrl& grid = m_grid.Grid();
    // The database keeps its value, and the cell shows it.
    if (const std::optional<DataKind> kind = m_screen.HintKind())
        m_data.TableBridge().ShowStoredCell(m_data.ItemDbPath(), row, column, *kind);
    else
        grid.RestoreReplacedText(row, column);
    // Focus is held on the refused cell; OnGridCellEdited releases the hold once an edit passes
    // and is written.
    grid.HoldFocus(true);
    grid.SetFocus();
    grid.SetFocusCell(row, column);
}

void CCellEditor::OnGridCellEdited(int row, int column)
{
    const CString databasePath = m_data.ItemDbPath();
    // With no item database path, the edit stays in the grid only and nothing is checked.
    if (databasePath.IsEmpty())
        return;
    CGridCtrl& grid = m_grid.Grid();
    const std::optional<DataKind> hintKind = m_screen.HintKind();
    if (!hintKind)
        return;
    const DataKind kind = *hintKind;
    const CString text = grid.GetItemText(row, column);
    if (text.IsEmpty()) {
        CString placeholder;
        if (kind == DataKind::Item) {
            // An emptied text column stays empty.
            const ItemColumn* item = m_data.TableBridge().ItemColumnAt(column).value;
            // An item column the bridge cannot name is treated as numeric and gets "0".
            if (!item || item->value == ColumnValue::Number)
                placeholder = "0";
        } else if (kind == DataKind::Add || kind == DataKind::Adv || kind == DataKind::LandAddition) {
            // On these screens an emptied column 1 becomes "0" and any other column becomes
            // "NULL".
            placeholder = column == 1 ? "0" : "NULL";
        } else if (kind == DataKind::UserLabel) {
            placeholder = "0";
        }
        // An emptied item text column and kinds with no placeholder keep the empty text.
        if (!placeholder.IsEmpty())
            grid.SetItemText(row, column, placeholder);
    } else if (kind == DataKind::LandAddition && column == 1 && !CheckLandNumber(row, column)) {
        return;
    }
    DbRequest request = DbRequest::ItemUpdate;
    switch (kind) {
    case DataKind::Item:
        request = DbRequest::ItemUpdate;
        break;
    case DataKind::Add:
        request = DbRequest::AddUpdate;
        break;
    case DataKind::Adv:
        request = DbRequest::AdvUpdate;
        break;
    case DataKind::LandAddition:
        request = DbRequest::LandAddUpdate;
        break;
    case DataKind::UserLabel:
        request = DbRequest::UserLabelUpdate;
        break;
    // Kinds with no update request are never written.
    default:
        return;
    }
    // A busy database ends the edit here, before any check shows a message.
    if (m_data.RefuseWhileBusy())
        return;
    // User label edits are written without any check.
    if (kind != DataKind::UserLabel && !ValidateCell(row, column, kind))
        return;
    // Releases a hold that RefuseCell may have set, so focus can move on after the write.
    grid.HoldFocus(false);
    m_data.TableBridge().UpdateCell(request, databasePath, row, column, kind);
}

int CCellEditor::CheckLandNumber(int row, int column)
{
    // Accepts 201 to 500 inclusive: "250x" reads as 250 and passes, while an empty or non-numeric
    // cell reads as 0 and is refused.
    const long number = Number(m_grid.Grid().GetItemText(row, column));
    if (number >= 201 && number <= 500)
        return 1;
    RefuseCell("Land Addition is a 201 - 500.", "Land Addition is a 201 - 500.", row, column);
    return 0;
}

int CCellEditor::CheckCell(int row, int column, DataKind kind)
{
    if (kind == DataKind::LandAddition && column == 1 && !CheckLandNumber(row, column))
        return 0;
    // Makes the same checks that OnGridCellEdited makes on a non-empty cell, including the skip
    // for user labels, but writes nothing.
    return kind == DataKind::UserLabel ? 1 : ValidateCell(row, column, kind);
}

int CCellEditor::ValidateCell(int row, int column, DataKind kind)
{
    const CGridCtrl& grid = m_grid.Grid();
    const CString text = grid.GetItemText(row, column);
    switch (kind) {
    case DataKind::Item: {
        const ItemGridColumn shown = m_data.TableBridge().ItemColumnAt(column);
        // The packed sale fields hold 24 bits of price and 11 bits of period;
        // their other parts hold codes the packing reads as they are. The
        // item number's limits are not theirs.
        if (const SaleColumn* sale = shown.sale) {
            // A maxValue of 0 means no limit. Otherwise the text must be a whole number from 0 to
            // maxValue, so "-5" and "7a" are refused.
            if (!sale->maxValue
                || (IsWholeNumber(text) && Number(text) <= sale->maxValue && Number(text) >= 0))
                return 1;
            RefuseCell(sale->refusal, sale->refusal, row, column);
            return 0;
        }
        // A column the load did not name is held to the item number's
        // limits; the key is not tested.
        if (shown.key)
            return 1;
        return ValidateItemField(shown.value ? shown.value->field : PluField::ItemNum, row, column);
    }
    case DataKind::Add:
        // Column 1 has only an upper bound on its leading digits: "0" and "-3" pass, and "601" is
        // refused.
        if (column == 1 && Number(text) > 600) {
            RefuseCell(" Ingre. number is a 1 - 600.", "첨가물번호는 1 - 600번이내로 하여야 함", row, column);
            return 0;
        }
        // The other columns take at most 60 CP949 bytes: 60 ASCII characters or 30 Hangul
        // syllables.
        if (column != 1 && Length(text) > 60) {
            RefuseCell("Line String is within 60 characters", "문자열은 30자이내로 하여야 함", row, column);
            return 0;
        }
        return 1;
    case DataKind::Adv:
    case DataKind::LandAddition:
        // Columns other than 1 take at most 50 bytes; land column 1 gets its range from
        // CheckLandNumber.
        if (column != 1 && Length(text) > 50) {
            RefuseCell("Line1 is within 50 characters", "문자열은 24자이내로 하여야 함", row, column);
            return 0;
        }
        return 1;
    default:
        return 1;
    }
}

// A code already in the row that is too long for the new kind is pointed
// out; the kind is kept.
void CCellEditor::WarnOfLongPosCode(const CString& kind, int row)
{
    CGridCtrl& grid = m_grid.Grid();
    const int codeColumn = m_data.TableBridge().ItemGridColumnOf(PluField::PosCode);
    // Returns -1 when the grid shows no POS code column, and then nothing is checked.
    if (codeColumn < 0)
        return;
    const long codeLength = Length(grid.GetItemText(row, codeColumn));
    // The code length allowed depends on the kind: up to 10 bytes for "2", 8 for "3", any length
    // for "1" and 6 for any other kind. An 8-byte code under kind "4" is therefore warned about.
    const bool tooLong = kind == "2" ? codeLength > 10
        : kind == "3"                ? codeLength > 8
        : kind == "1"                ? false
                                     : codeLength > 6;
    if (!tooLong)
        return;
    const PosCodeMessage message = PosCodeMessageFor(kind);
    Tell(m_screen.Language() == 1 ? message.korean : message.english);
    if (m_pCollected)
        return;
    // Focus moves to the code cell, but unlike a refusal it is not held there.
    grid.SetFocus();
    grid.SetFocusCell(row, codeColumn);
}

int CCellEditor::ValidateItemField(PluField field, int row, int column)
{
    CGridCtrl& grid = m_grid.Grid();
    const int language = m_screen.Language();
    const CString text = grid.GetItemText(row, column);
    const long number = Number(text);
    const std::size_t length = Cp949Length(text.View());
    auto refuse = [&](const char* english, const char* korean) {
        RefuseCell(english, korean, row, column);
        return 0;
    };
    if (field == PluField::PosCode) {
        const int kindColumn = m_data.TableBridge().ItemGridColumnOf(PluField::PosKind);
        // With no kind column the kind is empty text, and the code is checked as any kind other
        // than "2".
        const CString posKind = kindColumn >= 0 ? grid.GetItemText(row, kindColumn) : CString();
        // Kind "2" codes are held to their length only.
        if (!PosCodeAccepted(posKind, text) || (posKind != "2" && !IsWholeNumber(text))) {
            const PosCodeMessage message = PosCodeMessageFor(posKind);
            return refuse(message.english, message.korean);
        }
        return 1;
    }
    const ItemColumn& item = ItemColumnOf(field);
    // A field with no refusal text has no limits, and a field that takes any language is not
    // checked when the language setting is 3.
    if (!item.refusal || (item.salesLanguage == SalesLanguage::TakesAny && language == 3))
        return 1;
    // Language 1 uses koreanMaxValue when that is set; a limit of 0 means none.
    const long maxValue = language == 1 && item.koreanMaxValue ? item.koreanMaxValue : item.maxValue;
    // Text fields skip the digit test but keep the byte limit; numeric fields need a whole number
    // within both limits.
    const bool accepted = (item.value == ColumnValue::Text || IsWholeNumber(text)) && length <= item.maxLength
        && (!maxValue || number <= maxValue);
    if (!accepted)
        return refuse(item.refusal, item.koreanRefusal);
    // Once a new POS kind is accepted, the row's existing code is measured against that kind's
    // length, with a warning only.
    if (field == PluField::PosKind)
        WarnOfLongPosCode(text, row);
    return 1;
}
