/*
 * Runs the narrow left pane: it builds the caption panel, the Log-in button and the category tree,
 * provisions the data files on first update, logs the administrator in and handles the menu
 * commands. A tree choice or a command writes a query and the user id into the mailbox and sends a
 * document hint through SendHint. The manager worker answers with posted messages; OnManagerReport
 * closes its database and, after a successful log-in, runs the item database dialog. The file
 * commands change m_strItemDbPath only after the dialog, the confirmation and the copy or write
 * have all succeeded, and then refill the tree.
 */
#include "shell/calvorn_view.h"

#include "db/db_messages.h"
#include "db/item_db_worker.h"
#include "db/manager_db_worker.h"
#include "db/sql_text.h"
#include "platform/base/exception.h"
#include "platform/base/file.h"
#include "platform/base/file_system.h"
#include "platform/base/path.h"
#include "platform/dao/dao_database.h"
#include "platform/wnd/core/cmdui.h"
#include "platform/wnd/core/msgbox.h"
#include "platform/wnd/core/runtime_class.h"
#include "platform/wnd/dialogs/filedialog.h"
#include "shell/calvorn_doc.h"
#include "shell/default_value_dlg.h"
#include "shell/excel_convert.h"
#include "shell/file_helpers.h"
#include "shell/main_frame.h"
#include "shell/manager_class.h"
#include "shell/manager_settings.h"
#include "shell/right_container_view.h"
#include "shell/screen_table.h"
#include "shell/windows_version.h"
#include "shell/work_screen.h"

namespace {

constexpr DWORD kCaptionStyle = 0x50004000; // child, visible, tooltip
constexpr DWORD kLoginButtonStyle = 0x50000020;
constexpr DWORD kTreeStyle = 0x50000022; // child, visible, lines, selection always shown
constexpr int kCaptionHeight = 18;
// Save As that could not copy: the cause and the file not made.
constexpr const char* kCopyNotMade = "%s\n\nThe copy %s was not made.";
constexpr int kTreeTop = 100;
constexpr int kTreeLeft = 10;
constexpr UINT kCategoryBitmap = 184;
constexpr int kCategoryImageWidth = 32;
constexpr COLORREF kCategoryMask = RGB(255, 0, 255);
constexpr int kGroupImage = 0;
constexpr int kEntryImage = 1;
// Timer id and period of the keep-alive; OnTimer re-arms it after each tick, so while armed a
// keep-alive goes out every 10000 ms.
constexpr UINT_PTR kKeepAliveTimer = 2000;
constexpr UINT kKeepAliveMs = 10000;
constexpr int kLoginIcon = 159;
constexpr std::size_t kServerTextCount = 400;
// The 50 Information Change pairs use two texts each: slot i sits at indices 2i and 2i + 1, so
// slot 49 ends at index 99.
constexpr std::size_t kInfoTextCount = 100;
constexpr const char* kItemDatabaseFilter = "mdb File(*.mdb)|*.mdb||";
// CheckItemDatabaseAt takes a file as an item database only when this query's probe returns 1.
constexpr const char* kItemDatabaseProbe = "SELECT [item_num] FROM [Item]";
constexpr std::size_t kInfoChangeSlots = 50;
// Marks a slot whose column is unset; BuildInfoChangeSetList skips such slots.
constexpr const char* kEmptySlot = "-1";
constexpr const char* kWorkerBusyText
    = "The work screen is still reading its table.\nTry Information Change again when it has finished.";

// One top-level group of the tree: its caption in both languages, entries every manager sees, and
// entries added only when m_nAdminFlag is set. Entries are given by their English text and
// translated through the screen table.
struct TreeGroup {
    const char* english;
    const char* korean;
    std::vector<const char*> entries; // English entry texts (see screen_table.cpp)
    std::vector<const char*> adminEntries;
};

// The array's order is the order of the groups in the tree.
const TreeGroup kGroups[] = {
    { "Item Catalogue", "상품 관련", { "Item", "Ingredient", "Preset", "Advertisement", "Land Addition" },
        {} },
    { "Result Catalogue", "집계 관련",
        { "Scale Total Result", "Item Total Result", "Item Day Result", "One Day Result" }, {} },
    { "Scale Management", "저울 관리", { "Scale Info" }, { "Scale Info2", "Scale Reg" } },
};

// The entry's text in the language.
const char* EntryText(const char* english, int language)
{
    // Language 1 shows Korean; any other index returns the English text unchanged.
    if (language != 1)
        return english;
    // The entry is found by its English text, searched as language 2, the index whose texts
    // EntryText passes through unchanged.
    const ScreenInfo* screen = FindTreeScreen(english, 2);
    // An entry missing from the screen table keeps its English text even in Korean.
    return screen ? screen->korean : english;
}

} // namespace

CCalvornView::CCalvornView()
    : m_mailbox(this)
    , m_serverTexts(kServerTextCount)
    , m_infoTexts(kInfoTextCount)
{
    // The log-in object and the worker are held by raw pointer and deleted in the destructor.
    m_pManager = new CManagerClass;
    m_pManager->SetView(this);
    m_pManagerWorker = new CManagerDbWorker;
    m_pManagerWorker->SetOwner(this, &m_mailbox);
    // The mailbox window is created only after the worker has been given its address.
    m_mailbox.Create(this);
    m_nLanguage = 2;
    // The log-in object keeps its own copy of the index, so a later change to m_nLanguage must be
    // copied to it as well.
    m_pManager->m_nLanguage = m_nLanguage;
}

CCalvornView::~CCalvornView()
{
    // The results server is released first, before the worker and the log-in object it may use.
    m_pResultServer.reset();
    delete m_pManagerWorker;
    m_pManagerWorker = nullptr;
    delete m_pManager;
    m_pManager = nullptr;
    // The stop line is written only while the server counts as running and a log path was
    // recorded.
    if (m_nServerRunning && !m_strServerLogPath.IsEmpty()) {
        try {
            // modeNoTruncate together with SeekToEnd appends to an existing log and creates the
            // log when none exists.
            CFile log(m_strServerLogPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
            log.SeekToEnd();
            const CString line = "Server Stop Time : " + GetLogTimeText() + "\r\n";
            log.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
            log.Close();
        } catch (CException* e) {
            // A file error is freed and dropped, because a destructor must not throw.
            e->Delete();
        }
    }
}

const CRuntimeClass* CCalvornView::GetThisClass()
{
    // Built once on first call; the base entry is CView's class, and the factory lets the
    // framework create this view dynamically.
    static const CRuntimeClass kClass { "CCalvornView", &AfxCreateObject<CCalvornView>,
        CView::GetThisClass() };
    return &kClass;
}

const MessageMap* CCalvornView::GetMessageMap() const
{
    // Each server command is mapped as a range of one id, and OnUpdateServer serves all five.
    // ID_COMM_SETUP has its own update handler because that handler does more than enable.
    static const MessageMap kMap(CView::GetMessageMap(),
        {
            OnWm<WM_CREATE, &CCalvornView::OnCreate>(),
            OnWm<WM_SIZE, &CCalvornView::OnSize>(),
            OnWm<WM_TIMER, &CCalvornView::OnTimer>(),
            OnNotifyMsg<&CCalvornView::OnCategorySelChanged>(TVN_SELCHANGED, IDC_CATEGORY_TREE),
            OnCommandMsg<&CCalvornView::OnLoginButton>(IDC_LOGIN_BUTTON),
            OnMessage<&CCalvornView::OnManagerRow>(WM_MGRQUERY_ROW),
            OnMessage<&CCalvornView::OnManagerNoRow>(WM_MGRQUERY_EMPTY),
            OnMessage<&CCalvornView::OnManagerReport>(WM_MGRQUERY_DONE),
            OnMessage<&CCalvornView::OnManagerRefresh>(WM_MANAGER_REFRESH),
            OnCommandMsg<&CCalvornView::OnFileNew>(ID_FILE_NEW),
            OnCommandMsg<&CCalvornView::OnFileOpen>(ID_FILE_OPEN),
            OnCommandMsg<&CCalvornView::OnFileSaveAs>(ID_FILE_SAVE_AS_DB),
            OnCommandMsg<&CCalvornView::OnAccessToExcel>(ID_ACCESS_TO_EXCEL),
            OnCommandMsg<&CCalvornView::OnExcelNewFile>(ID_EXCEL_NEW_FILE),
            OnCommandMsg<&CCalvornView::OnExcelToAccess>(ID_EXCEL_TO_ACCESS),
            OnCommandMsg<&CCalvornView::OnUserInfoChange>(ID_USER_INFO_CHANGE),
            OnCommandMsg<&CCalvornView::OnNewManager>(ID_NEW_MANAGER),
            OnCommandMsg<&CCalvornView::OnCommSetup>(ID_COMM_SETUP),
            OnCommandMsg<&CCalvornView::OnDefaultValueSetup>(ID_DEFAULT_VALUE_SETUP),
            OnCommandMsg<&CCalvornView::OnItemInfoChange>(ID_ITEM_INFO_CHANGE),
            OnUpdateCommand<&CCalvornView::OnUpdateCommSetup>(ID_COMM_SETUP),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsLogin>(ID_FILE_NEW),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsLogin>(ID_FILE_OPEN),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsLogin>(ID_FILE_SAVE_AS_DB),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsLogin>(ID_ACCESS_TO_EXCEL),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsLogin>(ID_EXCEL_NEW_FILE),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsLogin>(ID_EXCEL_TO_ACCESS),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsLogin>(ID_USER_INFO_CHANGE),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsItemDatabase>(ID_DEFAULT_VALUE_SETUP),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsItemDatabase>(ID_ITEM_INFO_CHANGE),
            OnUpdateCommand<&CCalvornView::OnUpdateNeedsAdministrator>(ID_NEW_MANAGER),
            OnCommandRange<&CCalvornView::OnServerCommand>(ID_SERVER_START, ID_SERVER_START),
            OnCommandRange<&CCalvornView::OnServerCommand>(ID_SERVER_STOP, ID_SERVER_STOP),
            OnCommandRange<&CCalvornView::OnServerCommand>(ID_SERVER_PORT, ID_SERVER_PORT),
            OnCommandRange<&CCalvornView::OnServerCommand>(ID_RESULT_VIEW, ID_RESULT_VIEW),
            OnCommandRange<&CCalvornView::OnServerCommand>(ID_MANAGER_RESULT_VIEW, ID_MANAGER_RESULT_VIEW),
            OnUpdateCommand<&CCalvornView::OnUpdateServer>(ID_SERVER_START),
            OnUpdateCommand<&CCalvornView::OnUpdateServer>(ID_SERVER_STOP),
            OnUpdateCommand<&CCalvornView::OnUpdateServer>(ID_SERVER_PORT),
            OnUpdateCommand<&CCalvornView::OnUpdateServer>(ID_RESULT_VIEW),
            OnUpdateCommand<&CCalvornView::OnUpdateServer>(ID_MANAGER_RESULT_VIEW),
        });
    return &kMap;
}

CCalvornDoc* CCalvornView::GetDocument() const
{
    return DynamicDownCast<CCalvornDoc>(m_pDocument);
}

int CCalvornView::OnCreate(LPCREATESTRUCT createStruct)
{
    // A -1 from the base aborts the window's creation.
    if (CView::OnCreate(createStruct) == -1)
        return -1;
    // The zero rectangle is replaced by OnSize.
    if (!m_captionPanel.Create(nullptr, nullptr, kCaptionStyle, CRect(0, 0, 0, 0), this, IDC_CAPTION_PANEL))
        return -1;
    m_captionPanel.SetCaption(m_strCaption);
    m_captionPanel.SetTipText(m_strCaption);
    // A failed button does not fail the pane; icons and drawing mode are set only on a button that
    // exists.
    if (m_loginButton.Create(m_nLanguage == 1 ? "로그인" : "Log-in", kLoginButtonStyle,
            CRect(20, 20, 150, 100), this, IDC_LOGIN_BUTTON)) {
        m_loginButton.LoadIcons(kLoginIcon, CIconButton::kAutoDarker);
        m_loginButton.SetTransparentMode(FALSE);
    }
    return 0;
}

void CCalvornView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // WM_SIZE can arrive before the children exist; each is moved only once it has a window.
    if (m_captionPanel.GetSafeHwnd())
        m_captionPanel.SetWindowPos(&CWnd::wndTop, 0, 0, cx, kCaptionHeight, SWP_NOMOVE);
    if (m_categoryTree.GetSafeHwnd())
        m_categoryTree.MoveWindow(kTreeLeft, kTreeTop, cx, cy - kTreeTop);
}

void CCalvornView::OnTimer(UINT_PTR id)
{
    // Other timer ids go only to the base handler.
    if (id == kKeepAliveTimer) {
        if (m_pResultServer)
            m_pResultServer->SendKeepAlive();
        // Killing and then setting the timer restarts its 10000 ms period from this tick.
        KillTimer(kKeepAliveTimer);
        SetTimer(kKeepAliveTimer, kKeepAliveMs);
    }
    CView::OnTimer(id);
}

// Nothing is painted here; the child windows paint themselves.
void CCalvornView::OnDraw(CDC*) { }

void CCalvornView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Provisioning comes first, so that the databases exist before anything reads them.
    ProvisionDataFiles();
    ClearUnfinishedImports();
    // LogInAdministrator below replaces this prompt with the administrator's id.
    m_captionPanel.SetCaption(m_nLanguage == 1 ? "로그인을 하십시오" : "Input Log ID");
    // The tree is created empty; FillCategoryTree runs only once an item database has been taken
    // or created.
    CreateCategoryTree();
    if (m_nKeepAliveFlag)
        SetTimer(kKeepAliveTimer, kKeepAliveMs);
    WriteSampleDatabase();
    LogInAdministrator();
    // With no factory registered, no results server is made; one that is made starts at once.
    if (ResultServerFactory factory = GetResultServerFactory()) {
        m_pResultServer = factory(*this);
        if (m_pResultServer)
            m_pResultServer->StartAtStartUp();
    }
}

void CCalvornView::ProvisionDataFiles()
{
    // The folder is made first so that the notes and the database files have somewhere to go.
    MakeDirectoryPath(kManagerFolder);
    // Every save's temporary is noted here; what a killed run left goes now.
    SetTemporaryNotes(kManagerFolder);
    // Leftover temporaries are removed before the templates are provisioned.
    ClearDeadTemporaries();
    ProvisionDatabaseFile(kManagerTemplateId, kManagerDatabase);
    ProvisionDatabaseFile(kScaleInfoTemplateId, kScaleSettingsDatabase);
    ProvisionDatabaseFile(kReservationTemplateId, kReservationDatabase);
}

void CCalvornView::WriteSampleDatabase()
{
    const CString version = GetWindowsVersionName();
    const char* folder = nullptr;
    const char* file = nullptr;
    // For example, "Microsoft Windows 98" picks the 9x folder; a name in neither list leaves
    // folder null and writes no sample.
    if (version == "Microsoft Windows NT" || version == "Microsoft Windows 2000" || version == "Whistler") {
        folder = kSampleFolderNt;
        file = kSampleDatabaseNt;
    } else if (version == "Microsoft Windows 95" || version == "Microsoft Windows 98"
        || version == "Microsoft Windows Me") {
        folder = kSampleFolder9x;
        file = kSampleDatabase9x;
    }
    if (!folder)
        return;
    MakeDirectoryPath(folder);
    ProvisionDatabaseFile(kItemTemplateId, file);
}

void CCalvornView::LogInAdministrator()
{
    // The log-in is set directly, with no manager-database check; the id decides the caption and
    // the admin flag.
    m_loginButton.ShowWindow(SW_HIDE);
    m_strUserId = kAdministratorId;
    m_captionPanel.SetCaption(m_strUserId);
    m_captionPanel.Invalidate();
    m_nLoggedIn = 1;
    m_nAdminFlag = 1;
    // Any missing link in the frame chain leaves the work screen's comm setup flag unset.
    if (CMainFrame* frame = GetMainFrame())
        if (CRightCotainerView* right = frame->GetRightContainerView())
            if (CWorkScreen* screen = right->GetWorkScreen())
                screen->SetCommSetupFlag(1);
}

void CCalvornView::CreateCategoryTree()
{
    // A second call does nothing, so the tree and its image list are never created twice.
    if (m_categoryTree.GetSafeHwnd())
        return;
    m_categoryTree.Create(kTreeStyle, CRect(0, 0, 0, 0), this, IDC_CATEGORY_TREE);
    // Images are 32 pixels wide, and the magenta mask colour is drawn as transparent.
    m_treeImages.Create(kCategoryBitmap, kCategoryImageWidth, 1, kCategoryMask);
    m_categoryTree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    CRect client;
    GetClientRect(&client);
    m_categoryTree.MoveWindow(kTreeLeft, kTreeTop, client.Width(), client.Height() - kTreeTop);
}

// The caller must empty the tree first; otherwise every group is added again.
void CCalvornView::FillCategoryTree()
{
    for (const TreeGroup& group : kGroups) {
        HTREEITEM parent = m_categoryTree.InsertItem(
            m_nLanguage == 1 ? group.korean : group.english, kGroupImage, kGroupImage, TVI_ROOT, TVI_LAST);
        for (const char* entry : group.entries)
            m_categoryTree.InsertItem(
                EntryText(entry, m_nLanguage), kEntryImage, kEntryImage, parent, TVI_LAST);
        // Admin entries follow the regular ones in the same group; for example, the administrator
        // sees Scale Info, Scale Info2 and Scale Reg under Scale Management.
        if (m_nAdminFlag)
            for (const char* entry : group.adminEntries)
                m_categoryTree.InsertItem(
                    EntryText(entry, m_nLanguage), kEntryImage, kEntryImage, parent, TVI_LAST);
    }
    Invalidate(TRUE);
}

void CCalvornView::WriteNavigation(std::optional<DbRequest> query)
{
    m_mailbox.PutQuery(query, m_strUserId);
}

void CCalvornView::LogIn(const CString& userId, const CString& cornerCode)
{
    m_strUserId = userId;
    m_strCornerCode = cornerCode;
    m_nLoggedIn = 1;
    // Only the id decides administrator rights; the tree is not refilled here.
    m_nAdminFlag = m_strUserId == kAdministratorId ? 1 : 0;
}

BOOL CCalvornView::IsManagerWorkerIdle() const
{
    // Idle requires both conditions: a closed database and no request in flight.
    return !m_pManagerWorker->IsDatabaseOpen() && !m_pManagerWorker->IsRequestInFlight() ? TRUE : FALSE;
}

DbQuery CCalvornView::TakeNavigation()
{
    return m_mailbox.TakeQuery();
}

CString CCalvornView::TakeUserWord()
{
    return m_mailbox.TakeQueryUser();
}

void CCalvornView::ServerStarted(const CString& database, const CString& logPath)
{
    m_nServerRunning = 1;
    m_nServerFlag = 1;
    m_strServerFilePath = database;
    m_strServerLogPath = logPath;
}

void CCalvornView::ServerStopped()
{
    m_nServerRunning = 0;
    m_nServerFlag = 0;
}

void CCalvornView::SendHint(Screen screen)
{
    SendHint(screen, &m_strItemDbPath);
}

void CCalvornView::SendHint(Screen screen, CString* text)
{
    // With no document attached no hint is sent; passing this view as sender keeps it out of its
    // own update.
    if (CDocument* document = m_pDocument)
        document->UpdateAllViews(this, HintOf(screen), text);
}

void CCalvornView::OnCategorySelChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* notify = reinterpret_cast<const NMTREEVIEW*>(header);
    const CString text = m_categoryTree.GetItemText(notify->itemNew.hItem);
    // The item's text is looked up in the current language, so tree texts must match the screen
    // table exactly; a group heading finds no screen and is ignored.
    const ScreenInfo* screen = FindTreeScreen(text.View(), m_nLanguage);
    if (!screen)
        return;
    // Remembered so that Default Value Setup and Information Change refresh the Item screen only
    // while it is the one shown.
    m_query = screen->query;
    WriteNavigation(screen->query);
    if (screen->screen == Screen::Item)
        m_nStateFlags[0] = 1;
    SendHint(screen->screen);
}

void CCalvornView::OnLoginButton()
{
    m_pManager->Login();
}

LRESULT CCalvornView::OnManagerRow(WPARAM, LPARAM)
{
    // Each reply handler takes the reply name first; replies to requests other than the log-in are
    // consumed and ignored.
    m_reply = m_pManagerWorker->TakeReplyName().request;
    const CString row = m_pManagerWorker->TakeReplyRow();
    if (m_reply == DbRequest::ManagerLogin) {
        // The mailbox keeps the user id but no query once the log-in row has arrived.
        m_mailbox.PutQuery(std::nullopt, m_strUserId);
        // The LoggedIn hint goes out before the log-in object handles the row.
        SendHint(Screen::LoggedIn);
        m_pManager->OnLoginReply(row);
    }
    return 1;
}

LRESULT CCalvornView::OnManagerNoRow(WPARAM, LPARAM)
{
    m_reply = m_pManagerWorker->TakeReplyName().request;
    if (m_reply == DbRequest::ManagerLogin) {
        // A failed log-in clears the identity, so the OnManagerReport that follows sees an empty
        // id and opens no dialog.
        m_nAdminFlag = 0;
        m_strUserId.Empty();
        m_strPassword.Empty();
        m_strCornerCode.Empty();
        m_strCornerText.Empty();
        AfxMessageBox(m_nLanguage == 1 ? "로그인이 실패하였습니다." : "Log-in Failed.");
        m_pManagerWorker->Acknowledge();
    }
    return 1;
}

LRESULT CCalvornView::OnManagerReport(WPARAM, LPARAM)
{
    // The worker's database is closed for every report, whatever its request was.
    m_pManagerWorker->CloseDatabase();
    m_reply = m_pManagerWorker->TakeReplyName().request;
    if (m_reply == DbRequest::ManagerLogin) {
        m_pManagerWorker->Acknowledge();
        Invalidate(TRUE);
        // Only a log-in that left an id asks for an item database; the result is dropped because
        // nothing else depends on it here.
        if (!m_strUserId.IsEmpty())
            static_cast<void>(OpenItemDatabase());
    }
    return 1;
}

LRESULT CCalvornView::OnManagerRefresh(WPARAM, LPARAM)
{
    CString empty;
    // An empty text, so the refresh hint carries no database path.
    SendHint(Screen::Refresh, &empty);
    return 1;
}

BOOL CCalvornView::RunItemDatabaseDialog(
    BOOL open, const char* englishTitle, const char* koreanTitle, const char* extension, CString& path)
{
    // open selects an Open dialog (TRUE) or a Save dialog (FALSE); the titles are literals, so
    // they outlive DoModal.
    CFileDialog dialog(open, extension, nullptr, OFN_HIDEREADONLY, kItemDatabaseFilter, nullptr);
    dialog.m_ofn.lpstrTitle = m_nLanguage == 1 ? koreanTitle : englishTitle;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

CCalvornView::OpenEnd CCalvornView::OpenItemDatabase()
{
    CString path;
    if (!RunItemDatabaseDialog(TRUE, "ItemDB File Open", "상품DB 파일 불러오기", nullptr, path))
        return OpenEnd::Cancelled;
    // Set once a file is chosen, even if the probe then refuses it.
    m_nStateFlags[4] = 1;
    // A file that is no item database is told and not taken: the open one stays current.
    if (!CheckItemDatabaseAt(path))
        return OpenEnd::Refused;
    m_strItemDbPath = path;
    m_categoryTree.DeleteAllItems();
    FillCategoryTree();
    return OpenEnd::Taken;
}

BOOL CCalvornView::CheckItemDatabaseAt(const CString& path)
{
    try {
        // The probe borrows the manager worker; a failed open is shown and counts as no item
        // database.
        m_pManagerWorker->OpenDatabase(path);
    } catch (CException* e) {
        ExceptionPtr hold(e);
        AfxMessageBox(e->GetErrorText(), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    const int probed = m_pManagerWorker->ProbeQuery(kItemDatabaseProbe);
    // The database is closed after every probe, so the worker can become idle again.
    m_pManagerWorker->CloseDatabase();
    // Any probe result other than 1 refuses the file.
    return probed == 1 ? TRUE : FALSE;
}

BOOL CCalvornView::CopyDatabaseFile(const CString& source, const CString& destination)
{
    // The open store under another spelling of its name: it is the copy.
    if (IsSameFile(source, destination))
        return TRUE;
    try {
        CDaoDatabase::CopyDatabase(source, destination, kStoreDatabaseConnect);
    } catch (CException* e) {
        ExceptionPtr hold(e);
        CString text;
        text.Format(kCopyNotMade, e->GetErrorText().GetString(), WindowsFormOf(destination.View()).c_str());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

void CCalvornView::OnFileOpen()
{
    // Without a logged-in manager the command does nothing.
    if (m_strUserId.IsEmpty())
        return;
    // A refused open leaves the work screen as it is.
    if (OpenItemDatabase() != OpenEnd::Refused)
        SendHint(Screen::DatabaseChanged);
}

void CCalvornView::OnFileSaveAs()
{
    CString path;
    if (!RunItemDatabaseDialog(FALSE, "ItemDB File Save As", "상품DB 파일 다른이름으로 저장", "mdb", path))
        return;
    // Confirmation is skipped when the target is the current file, since the copy step then does
    // nothing.
    if (!IsSameFile(path, m_strItemDbPath) && !ConfirmFileWrite(path))
        return;
    m_nStateFlags[4] = 1;
    // On failure the current path and the tree stay as they were.
    if (!CopyDatabaseFile(m_strItemDbPath, path))
        return;
    m_strItemDbPath = path;
    SendHint(Screen::DatabaseChanged);
    // The start screen, nothing marked: one click opens the screen marked.
    m_categoryTree.DeleteAllItems();
    FillCategoryTree();
}

void CCalvornView::OnFileNew()
{
    CString path;
    if (!RunItemDatabaseDialog(TRUE, "New ItemDB File", "새로운 상품DB 파일 이름", "mdb", path))
        return;
    // Unlike Save As, the overwrite question is always asked here.
    if (!ConfirmFileWrite(path))
        return;
    m_nStateFlags[4] = 1;
    // A failed write leaves the current database unchanged.
    if (!WriteResourceFile(kItemTemplateId, path))
        return;
    m_strItemDbPath = path;
    SendHint(Screen::DatabaseChanged);
    m_categoryTree.DeleteAllItems();
    FillCategoryTree();
}

void CCalvornView::OnAccessToExcel()
{
    AccessToExcelConvert(*this);
}

void CCalvornView::OnExcelNewFile()
{
    ExcelNewFile();
}

void CCalvornView::OnExcelToAccess()
{
    ExcelToAccessConvert(*this);
}

void CCalvornView::OnUserInfoChange()
{
    m_pManager->ChangeManagerInfo();
}

void CCalvornView::OnNewManager()
{
    m_pManager->AddManager();
}

void CCalvornView::OnCommSetup()
{
    // Writes the CommMode query and then sends its hint, the same pair a tree choice produces.
    WriteNavigation(InfoOf(Screen::CommMode).query);
    SendHint(Screen::CommMode);
}

void CCalvornView::OnUpdateCommSetup(CCmdUI* cmdUI)
{
    // Each UI update pass also clears the mailbox query and sends a LoggedIn or LoggedOut hint, so
    // those effects repeat every time the framework refreshes this command.
    cmdUI->Enable(m_nLoggedIn ? TRUE : FALSE);
    WriteNavigation(std::nullopt);
    SendHint(m_nLoggedIn ? Screen::LoggedIn : Screen::LoggedOut);
}

void CCalvornView::OnUpdateNeedsLogin(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nLoggedIn ? TRUE : FALSE);
}

void CCalvornView::OnUpdateNeedsItemDatabase(CCmdUI* cmdUI)
{
    // Needs a logged-in manager and a current item database.
    cmdUI->Enable(m_nLoggedIn && !m_strItemDbPath.IsEmpty() ? TRUE : FALSE);
}

void CCalvornView::OnUpdateNeedsAdministrator(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nAdminFlag ? TRUE : FALSE);
}

void CCalvornView::OnUpdateServer(CCmdUI* cmdUI)
{
    // All five server commands always show disabled; OnServerCommand still dispatches them when
    // one is sent.
    cmdUI->Enable(FALSE);
}

void CCalvornView::OnServerCommand(UINT id)
{
    // An id with no registered handler is ignored.
    if (ServerCommandHandler handler = GetServerCommandHandler(id))
        handler(*this);
}

void CCalvornView::OnDefaultValueSetup()
{
    auto* dialog = new CDefaultValueDlg(nullptr);
    dialog->m_strUserId = m_strUserId;
    // The Item screen is refreshed only when the dialog returns OK and Item is the screen last
    // chosen.
    if (dialog->DoModal() == IDOK && m_query == InfoOf(Screen::Item).query) {
        WriteNavigation(InfoOf(Screen::Item).query);
        SendHint(Screen::Item);
    }
    delete dialog;
}

namespace {

// The work screen's item worker, or nullptr.
CItemDbWorker* ItemWorker()
{
    CMainFrame* frame = GetMainFrame();
    // Any missing link yields nullptr, and callers must handle that.
    CRightCotainerView* right = frame ? frame->GetRightContainerView() : nullptr;
    CWorkScreen* screen = right ? right->GetWorkScreen() : nullptr;
    return screen ? screen->GetItemWorker() : nullptr;
}

// TRUE (after saying so) while the worker serves a request of the work
// screen: its database and mailbox are in use, and waiting here would block
// the rows it sends to this thread.
BOOL RefuseBusyWorker(CItemDbWorker* worker)
{
    // A missing worker counts as not busy.
    if (!worker || !worker->IsRequestInFlight())
        return FALSE;
    AfxMessageBox(kWorkerBusyText, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

} // namespace

void CCalvornView::OnItemInfoChange()
{
    // Checked before the dialog and again after it, because the worker may have started a request
    // while the dialog was open.
    if (RefuseBusyWorker(ItemWorker()))
        return;
    auto* dialog = new CDefaultValueDlg(nullptr);
    dialog->m_strUserId = m_strUserId;
    dialog->m_nMode = CDefaultValueDlg::kModeInformationChange;
    if (dialog->DoModal() == IDOK) {
        // The settings file the dialog saved is read back after OK.
        ReadTotalValueFile();
        const CString setList = BuildInfoChangeSetList();
        CItemDbWorker* worker = ItemWorker();
        // With no filled pair or no worker, no UPDATE is run, but the refresh below still happens.
        if (!setList.IsEmpty() && worker && !RefuseBusyWorker(worker)) {
            CString sql;
            // For example, pairs filled in slots 0 and 3 give "UPDATE [Item] SET c0 = v0 , c3 = v3
            // WHERE [mg_id] = " followed by the quoted user id.
            sql.Format("UPDATE [Item] SET %s WHERE [mg_id] = %s", setList.GetString(),
                SqlLiteral(m_strUserId).GetString());
            try {
                worker->OpenDatabase(m_strItemDbPath);
                worker->Execute(sql);
            } catch (CException* e) {
                ExceptionPtr hold(e);
                AfxMessageBox(e->GetErrorText(), MB_OK | MB_ICONSTOP);
            }
            // The worker's database is closed whether or not Execute threw.
            worker->CloseDatabase();
        }
        if (m_query == InfoOf(Screen::Item).query) {
            WriteNavigation(InfoOf(Screen::Item).query);
            SendHint(Screen::Item);
        }
    }
    delete dialog;
}

void CCalvornView::ReadTotalValueFile()
{
    // All 100 texts are reset to "-1" first, so any slot the file does not fill reads as empty.
    m_infoTexts.assign(kInfoTextCount, kEmptySlot);
    MakeDirectoryPath(kSettingsFolder);
    // The file is named after the current user id, inside the settings folder made just above.
    const ItemSettingValues values = ReadItemSettingValues(ManagerSettingsPath(kTotalValueFile, m_strUserId));
    // Bounded by both the file's value count and the 50 slots.
    for (std::size_t slot = 0; slot < values.size() && slot < kInfoChangeSlots; ++slot) {
        // A slot with no value keeps both of its texts at "-1".
        if (!values[slot])
            continue;
        m_infoTexts[2 * slot] = kItemValueColumns[slot];
        m_infoTexts[2 * slot + 1] = *values[slot];
    }
}

CString CCalvornView::BuildInfoChangeSetList() const
{
    CString list;
    // Stops at 50 slots, or earlier when m_infoTexts is too short to hold a slot's value.
    for (std::size_t slot = 0; slot < kInfoChangeSlots && 2 * slot + 1 < m_infoTexts.size(); ++slot) {
        const CString& column = m_infoTexts[2 * slot];
        // Empty or "-1" columns are skipped; for example, with only slots 0 and 3 filled the
        // result is "c0 = v0 , c3 = v3".
        if (column.IsEmpty() || column == kEmptySlot)
            continue;
        if (!list.IsEmpty())
            list += " , ";
        list += SqlName(column) + " = " + SqlLiteral(m_infoTexts[2 * slot + 1]);
    }
    return list;
}
