/*
 * Edits one scale's entry in a dialog. OnInitDialog labels the fields, hides the manager and key
 * rows, and fills each edit from m_info through kFieldEdits. OnOK reads the edits back into m_info
 * through the same table, checks them, and closes only when they pass. m_mode picks Update or
 * Insert for the OK button and decides whether the key is read back.
 */
#include "serial/scale_info_dlg.h"

#include <utility>

#include "platform/net/dotted_address.h"

namespace {

constexpr const char* kBadAddressText
    = "The IP address must be four numbers from 0 to 255, such as 192.168.0.10.";

// Each edit and the field of the entry it shows.
constexpr std::pair<int, CString ScaleInfo::*> kFieldEdits[]
    = { { IDC_SCALE_INFO_NUMBER, &ScaleInfo::scaleNum }, { IDC_SCALE_INFO_NAME, &ScaleInfo::scaleName },
          { IDC_SCALE_INFO_IP, &ScaleInfo::ip }, { IDC_SCALE_INFO_SCALE_ID, &ScaleInfo::scaleId },
          { IDC_SCALE_INFO_KEY, &ScaleInfo::key }, { IDC_SCALE_INFO_MANAGER, &ScaleInfo::managerId } };

} // namespace

CScaleInfoDlg::CScaleInfoDlg(CWnd* parent)
    : CDialog(IDD_SCALE_INFO, parent)
{ }

const MessageMap* CScaleInfoDlg::GetMessageMap() const
{
    // Built once and chained to CDialog's map; only IDOK is routed here.
    static const MessageMap kMap(CDialog::GetMessageMap(),
        {
            OnCommandMsg<&CScaleInfoDlg::OnOK>(IDOK),
        });
    return &kMap;
}

void CScaleInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SCALE_INFO_IP, m_ipAddress);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, IDCANCEL, m_cancelButton);
}

BOOL CScaleInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText("Scale Info");
    const std::pair<int, const char*> labels[]
        = { { IDC_SCALE_INFO_NUMBER_LABEL, "Scale Num" }, { IDC_SCALE_INFO_NAME_LABEL, "Scale name" },
              { IDC_SCALE_INFO_IP_LABEL, "IP Addr" }, { IDC_SCALE_INFO_SCALE_ID_LABEL, "Scale ID Num" },
              { IDC_SCALE_INFO_KEY_LABEL, "ID" }, { IDC_SCALE_INFO_MANAGER_LABEL, "User ID" } };
    for (const auto& [id, text] : labels)
        SetDlgItemText(id, text);
    for (int id : { IDC_SCALE_INFO_MANAGER, IDC_SCALE_INFO_MANAGER_LABEL, IDC_SCALE_INFO_KEY,
             IDC_SCALE_INFO_KEY_LABEL }) {
        // A control missing from the template gives null and is skipped.
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_HIDE);
    }
    const bool update = m_mode == DbRequest::ScaleUpdate;
    DressIconButton(m_okButton, update ? 178 : 181, update ? "Update" : "Insert");
    m_okButton.SetWindowText(update ? "UPDATE" : "INSERT");
    DressIconButton(m_cancelButton, 162, "Cancel");
    // The number edit always starts at "0", whatever m_info held.
    m_info.scaleNum = "0";
    for (const auto& [id, field] : kFieldEdits)
        SetDlgItemText(id, m_info.*field);
    return TRUE;
}

void CScaleInfoDlg::OnOK()
{
    // The key is read back only when an entry is updated.
    for (const auto& [id, field] : kFieldEdits)
        if (id != IDC_SCALE_INFO_KEY || m_mode == DbRequest::ScaleUpdate)
            GetDlgItemText(id, m_info.*field);
    if (m_info.scaleName.IsEmpty())
        m_info.scaleName = "TEMP";
    if (m_info.scaleId.IsEmpty()) {
        // Returning without EndDialog keeps the dialog open, with what was typed, so the user can
        // add the ID.
        MessageBox("Input Scale ID");
        return;
    }
    // A serial scale has no address; one that is typed must be able to exist.
    m_info.ip.Trim();
    if (!m_info.ip.IsEmpty()) {
        const std::optional<DottedQuad> quad = ParseDottedQuad(m_info.ip.View());
        if (!quad) {
            MessageBox(kBadAddressText);
            return;
        }
        // The stored address is rebuilt from the parsed numbers, so m_info.ip keeps the form
        // DottedText gives rather than the raw typing.
        m_info.ip = DottedText(*quad).c_str();
    }
    EndDialog(IDOK);
}
