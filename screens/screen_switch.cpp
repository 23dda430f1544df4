/*
 * Turns a hint from the left pane into a screen. The hint is looked up in the screen table. An
 * entry with no kind word runs its set-up alone. Any other entry first clears the previous
 * screen's words and state, then sets the kind word, caption and pane split, runs the set-up and
 * sets the reservation buttons and print kind. SetUpOf picks the set-up from the entry. Most
 * set-ups show their panels through the layout and then start a load that takes the stored query,
 * so a switch's query feeds one load. WM_STORE_REPLACED reruns a store-backed set-up on the
 * current hint and user.
 */
#include "screens/screen_switch.h"

#include <utility>

#include "db/db_messages.h"
#include "grid/grid_ctrl.h"
#include "screens/grid_rows.h"
#include "screens/item_defaults.h"
#include "screens/preset_keys.h"
#include "screens/preset_sheet_print.h"
#include "screens/result_kinds.h"
#include "screens/result_screens.h"
#include "screens/scale_screens.h"
#include "screens/table_bridge.h"
#include "screens/table_load.h"
#include "screens/users_screen.h"
#include "screens/work_screen_context.h"
#include "screens/work_screen_layout.h"
#include "shell/calvorn_view.h"
#include "shell/main_frame.h"
#include "shell/right_container_view.h"
#include "shell/work_screen.h"
#include "transfer/scale_register.h"

namespace {

// Height given to row 0 of the right container when a screen's entry asks for a split pane.
constexpr int kSplitHeight = 900;

} // namespace

CScreenSwitch::CScreenSwitch(CWorkScreenState& screen, CWorkScreenGrid& grid, CWorkScreenDatabase& data,
    CWorkScreen& shellSide, const ScreenSwitchParts& parts)
    : m_screen(screen)
    , m_grid(grid)
    , m_data(data)
    , m_shellSide(shellSide)
    , m_parts(parts)
{ }

const MessageMap* CScreenSwitch::GetMessageMap() const
{
    // Built once on first call and chained to CCmdTarget's map, so messages not listed here still
    // reach the base handlers.
    static const MessageMap kMap(CCmdTarget::GetMessageMap(),
        {
            OnMessage<&CScreenSwitch::OnStoreReplaced>(WM_STORE_REPLACED),
        });
    return &kMap;
}

LRESULT CScreenSwitch::OnStoreReplaced(WPARAM, LPARAM)
{
    // Nothing is rebuilt while a load holds the update lock, because the set-up would reset rows
    // that the running request is still filling.
    const ScreenInfo* screen = FindScreen(m_screen.Hint());
    if (!screen || m_screen.GetUpdateLock())
        return 0;
    // Only screens whose rows come from the item store are set up again; every other set-up
    // returns here.
    switch (screen->setUp) {
    case ScreenSetUp::Items:
    case ScreenSetUp::Table:
    case ScreenSetUp::Preset:
    case ScreenSetUp::Results:
    case ScreenSetUp::Users:
    case ScreenSetUp::UserLabel:
        break;
    default:
        return 0; // a screen of no store rows
    }
    // The query is rebuilt from the entry and the current user, because the first load has already
    // taken the switch's query.
    m_query = { screen->query, m_screen.UserId() };
    m_parts.rows.ResetRows();
    ResetScreenState();
    (this->*SetUpOf(screen->setUp))();
    return 0;
}

void CScreenSwitch::OnUpdate(LPARAM hint, void* hintObject)
{
    // A locked switch is dropped whole: no words or state change.
    if (m_screen.GetUpdateLock())
        return;
    const ScreenInfo* screen = FindScreen(hint);
    CCalvornView* left = nullptr;
    // Without a main frame, left stays null and no words are taken from the left pane.
    if (CMainFrame* frame = GetMainFrame())
        left = frame->GetCalvornView();

    // Hints 7-9 carry only the user id and keep the screen (and the screen's
    // mailbox, which a running request may be using) as it is.
    if (screen && screen->word == ScreenWord::None) {
        if (left)
            m_screen.SetUserId(left->TakeUserWord());
        (this->*SetUpOf(screen->setUp))();
        return;
    }

    // Order matters. TakeScreenWords resets the words before storing the new hint and query, and
    // SetKindWord's Query case reads the m_query taken here.
    TakeScreenWords(left, hint, hintObject);
    ResetScreenState();
    // For an unknown hint, the old screen is cleared and the new hint is stored, but nothing is
    // built.
    if (!screen)
        return;
    SetKindWord(*screen);
    if (screen->rightPane == RightPane::Split)
        SplitRightPane();
    if (screen->caption)
        m_parts.layout.SetCaption(screen->caption, screen->caption);
    (this->*SetUpOf(screen->setUp))();
    // TRUE only when the entry says Shown; any other value hides the buttons.
    m_parts.layout.ShowReservationButtons(
        screen->reservationButtons == ReservationButtons::Shown ? TRUE : FALSE);
    m_parts.print.SetPrintKind(screen->printKind);
}

void CScreenSwitch::ResetScreenWords()
{
    m_screen.SetUserId("");
    m_data.SetItemDbPath("");
    m_screen.SetHint(0);
    m_parts.rows.ResetRows();
    m_parts.scales.ForgetClickedScale();
}

// The left pane's settings and mailbox words move into the screen (the
// left pane's edits are left empty).
void CScreenSwitch::TakeScreenWords(CCalvornView* left, LPARAM hint, void* hintObject)
{
    // Without a left pane, the server mode and the server database path keep the values of the
    // previous switch.
    if (left) {
        m_nServerMode = left->IsServerMode();
        m_data.SetServerDbPath(left->ServerDatabasePath());
    }
    // Reset runs before SetHint so that the new hint is not cleared again to 0.
    ResetScreenWords();
    m_screen.SetHint(static_cast<int>(hint));
    // hintObject is read as a CString*, so callers must pass a CString or null.
    if (hintObject)
        m_data.SetItemDbPath(*static_cast<CString*>(hintObject));
    // With no left pane the query is empty, so the user id below becomes empty too.
    m_query = left ? left->TakeNavigation() : DbQuery();
    m_screen.SetUserId(m_query.user);
}

DbQuery CScreenSwitch::TakeQuery()
{
    // Hands out the held query and leaves a default one, so a second call in the same switch gets
    // an empty query.
    return std::exchange(m_query, DbQuery());
}

// What every switch clears before the new screen is built.
void CScreenSwitch::ResetScreenState()
{
    m_parts.layout.ClearScreenPanels();
    m_parts.presetKeys.SetSheetFrame(FALSE);
    m_parts.print.SetPrintKind("");
    // Grid picks and the clicked cell belong to the old screen's rows.
    m_grid.Grid().ClearPicks();
    m_parts.rows.ForgetClickedCell();
}

void CScreenSwitch::SetKindWord(const ScreenInfo& screen)
{
    switch (screen.word) {
    case ScreenWord::Kind:
        // The entry's kind is dereferenced, so every entry using ScreenWord::Kind must carry a
        // kind.
        m_screen.SetKind(KindInfo(*screen.kind).screenWord);
        break;
    case ScreenWord::Own:
        m_screen.SetKind(screen.ownWord);
        break;
    case ScreenWord::Query:
        // The kind word is the name carried in the query taken from the left pane.
        m_screen.SetKind(m_query.name.Text());
        break;
    case ScreenWord::None:
    case ScreenWord::Keep:
        break;
    }
}

void CScreenSwitch::SplitRightPane()
{
    // No-op when there is no frame or no right container.
    if (CMainFrame* frame = GetMainFrame(); frame && frame->GetRightContainerView())
        frame->GetRightContainerView()->SetRowHeight(0, kSplitHeight);
}

// ---- Set-ups ---------------------------------------------------------------------------

CScreenSwitch::SetUp CScreenSwitch::SetUpOf(ScreenSetUp setUp)
{
    using S = CScreenSwitch;
    switch (setUp) {
    case ScreenSetUp::CommSetup:
        return &S::SetUpCommSetup;
    case ScreenSetUp::LogIn:
        return &S::SetUpLogIn;
    case ScreenSetUp::LogOut:
        return &S::SetUpLogOut;
    case ScreenSetUp::LogOutScreen:
        return &S::SetUpLogOutScreen;
    case ScreenSetUp::Initial:
        return &S::SetUpInitial;
    case ScreenSetUp::Items:
        return &S::SetUpItems;
    case ScreenSetUp::Table:
        return &S::SetUpTable;
    case ScreenSetUp::Preset:
        return &S::SetUpPreset;
    case ScreenSetUp::ScaleInfo:
        return &S::SetUpScaleInfo;
    case ScreenSetUp::ScaleRootInfo:
        return &S::SetUpScaleRootInfo;
    case ScreenSetUp::ScaleReg:
        return &S::SetUpScaleReg;
    case ScreenSetUp::Results:
        return &S::SetUpResults;
    case ScreenSetUp::Users:
        return &S::SetUpUsers;
    case ScreenSetUp::UserLabel:
        return &S::SetUpUserLabel;
    }
    // Any value not listed falls back to the initial screen.
    return &S::SetUpInitial;
}

void CScreenSwitch::SetUpCommSetup()
{
    m_parts.scales.OnCommSetup();
}

void CScreenSwitch::SetUpLogIn()
{
    // The shell's comm-setup flag is 1 after log-in and 0 after either log-out.
    m_shellSide.SetCommSetupFlag(1);
}

void CScreenSwitch::SetUpLogOut()
{
    m_shellSide.SetCommSetupFlag(0);
}

void CScreenSwitch::SetUpLogOutScreen()
{
    m_shellSide.SetCommSetupFlag(0);
    // The log-out screen also returns the panels to the initial screen.
    SetUpInitial();
}

void CScreenSwitch::SetUpInitial()
{
    m_parts.layout.ShowPanels(ScreenSetUp::Initial, m_nServerMode);
    m_screen.Form().Invalidate();
}

void CScreenSwitch::SetUpItems()
{
    m_screen.Form().Invalidate();
    m_parts.layout.ShowPanels(ScreenSetUp::Items, m_nServerMode);
    // With the default values in force the grid leaves their columns out.
    const CItemDefaults& defaults = m_parts.defaults;
    // Columns are empty when no defaults are loaded; Request then uses the kind's default column
    // list.
    const CString columns = defaults.LoadDefaultValues() ? defaults.BuildItemColumnList() : CString();
    m_screen.StartLoad([this, &columns] {
        // The lock is set before the request is sent, so hints that arrive while it runs are
        // dropped by OnUpdate and OnStoreReplaced.
        m_screen.SetUpdateLock(1);
        m_data.TableBridge().Request(DataKind::Item, m_data.ItemDbPath(), TakeQuery(), columns);
    });
    m_parts.layout.ShowPosKindHelp(TRUE);
}

// Ingredients, advertisements and land additions.
void CScreenSwitch::SetUpTable()
{
    m_parts.layout.ShowPanels(ScreenSetUp::Table, m_nServerMode);
    m_screen.StartLoad([this] {
        m_screen.SetUpdateLock(1);
        // The hint's kind is dereferenced, so each table screen's hint must map to a data kind.
        m_data.TableBridge().Request(*m_screen.HintKind(), m_data.ItemDbPath(), TakeQuery());
    });
}

void CScreenSwitch::SetUpPreset()
{
    m_parts.layout.ShowPanels(ScreenSetUp::Preset, m_nServerMode);
    m_screen.StartLoad([this] {
        m_screen.SetUpdateLock(1);
        m_data.TableBridge().Request(DataKind::Preset, m_data.ItemDbPath(), TakeQuery());
    });
    m_screen.Form().Invalidate();
    m_parts.presetKeys.SetSheetFrame(TRUE);
}

// The scale screens' lock waits for the scale register's load.
void CScreenSwitch::SetUpScaleInfo()
{
    // Here the lock is set before the panels change and before StartLoad, unlike the table
    // set-ups, which set it inside the load.
    m_screen.SetUpdateLock(1);
    m_parts.layout.ShowPanels(ScreenSetUp::ScaleInfo, m_nServerMode);
    m_screen.StartLoad([this] { m_parts.scales.Register().SelectScaleInfo(TakeQuery(), ""); });
}

void CScreenSwitch::SetUpScaleRootInfo()
{
    m_screen.SetUpdateLock(1);
    m_parts.layout.ShowPanels(ScreenSetUp::ScaleRootInfo, m_nServerMode);
    m_screen.StartLoad([this] { m_parts.scales.Register().SelectScaleRootInfo(TakeQuery(), ""); });
}

void CScreenSwitch::SetUpScaleReg()
{
    m_screen.SetUpdateLock(1);
    m_parts.layout.ShowPanels(ScreenSetUp::ScaleReg, m_nServerMode);
    m_screen.StartLoad([this] { m_parts.scales.Register().SelectScales(TakeQuery(), ""); });
}

// The totals of the screen's number; the caption follows the language.
void CScreenSwitch::SetUpResults()
{
    // A hint with no result kind leaves the cleared screen as it is.
    const ResultKind* kind = FindResultKind(m_screen.HintKind());
    if (!kind)
        return;
    // Language 1 takes the Korean caption and tip.
    const bool korean = m_screen.Language() == 1;
    m_parts.layout.SetCaption(
        korean ? kind->koreanCaption : kind->englishCaption, korean ? kind->koreanTip : kind->englishCaption);
    m_screen.Form().Invalidate();
    m_parts.layout.ShowResultPanels(kind->kind);
    m_parts.results.RequestResults(kind->kind, TakeQuery());
}

void CScreenSwitch::SetUpUsers()
{
    m_parts.layout.SetCaption(InfoOf(Screen::Management).caption, "User Management.");
    m_screen.Form().Invalidate();
    m_parts.layout.ShowPanels(ScreenSetUp::Users, m_nServerMode);
    // Managers are requested directly, without StartLoad and without setting the update lock.
    m_parts.users.RequestManagers(TakeQuery());
}

void CScreenSwitch::SetUpUserLabel()
{
    m_screen.Form().Invalidate();
    m_parts.layout.ShowPanels(ScreenSetUp::UserLabel, m_nServerMode);
    // As on the scale screens, the lock is set before StartLoad rather than inside the load.
    m_screen.SetUpdateLock(1);
    m_screen.StartLoad(
        [this] { m_data.TableBridge().Request(DataKind::UserLabel, m_data.ItemDbPath(), TakeQuery()); });
}
