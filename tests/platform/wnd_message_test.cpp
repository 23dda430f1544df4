// Window messages: creation and destruction order, painting, message maps,
// posted messages and the exception boundary.

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/exception.h"
#include "platform/wnd/core/input_seam.h"
#include "platform/wnd/core/msgbox.h"
#include "platform/wnd/core/paint_dc.h"
#include "platform/wnd/core/thread.h"
#include "platform/wnd/core/wnd.h"
#include "tests/support/pixels.h"
#include "tests/support/ui_pump.h"

namespace {

// Records every message it receives, in order.
class RecorderWnd : public CWnd {
public:
    std::vector<UINT> messages;
    std::vector<CRect> paintRects;
    int paints = 0;
    int createResult = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        // WM_CREATE is the only message cut short; with createResult left at 0 creation goes
        // through the base handling, and with -1 the window fails to create.
        if (message == WM_CREATE && createResult != 0)
            return createResult;
        if (message == WM_PAINT) {
            ++paints;
            // The paint rectangle is read from the CPaintDC's paint structure; the paint tests
            // expect no update area to be left once this handler has run.
            CPaintDC dc(this);
            paintRects.push_back(dc.m_ps.rcPaint);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // Messages of interest only, in their order.
    std::vector<UINT> Filtered(std::initializer_list<UINT> keep) const
    {
        std::vector<UINT> out;
        for (UINT m : messages)
            for (UINT k : keep)
                if (m == k)
                    out.push_back(m);
        return out;
    }
};

// Logs destruction messages of several windows into one list.
class DestroyLogWnd : public CWnd {
public:
    // The log is borrowed rather than owned, so it must outlive every window that writes to it.
    // The tag tells the windows apart in the shared list.
    DestroyLogWnd(std::vector<std::pair<int, UINT>>* log, int tag)
        : m_log(log)
        , m_tag(tag)
    { }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only the two destruction messages are logged, so the shared list shows how destruction
        // interleaves across parent, child and grandchild.
        if (message == WM_DESTROY || message == WM_NCDESTROY)
            m_log->emplace_back(m_tag, message);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<std::pair<int, UINT>>* m_log;
    int m_tag;
};

// Creates a parentless window at (10,10) sized 200 by 100. The default style is visible, so a
// paint will follow; passing WS_POPUP alone leaves the window hidden.
BOOL CreateTopLevel(CWnd& wnd, DWORD style = WS_POPUP | WS_VISIBLE)
{
    return wnd.CreateEx(0, nullptr, "test", style, 10, 10, 200, 100, nullptr, 0);
}

TEST(WndLifecycle, CreateSizePaintDestroyInOrder)
{
    RecorderWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    // Painting is deferred, so the queue must be pumped before WM_PAINT arrives and before the
    // window is destroyed.
    ASSERT_TRUE(PumpUntil([&] { return wnd.paints > 0; }));
    ASSERT_TRUE(wnd.DestroyWindow());

    const std::vector<UINT> expected
        = { WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_PAINT, WM_DESTROY, WM_NCDESTROY };
    EXPECT_EQ(wnd.Filtered({ WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_PAINT, WM_DESTROY,
                  WM_NCDESTROY }),
        expected);
    // Once WM_NCDESTROY has passed, the object keeps no handle.
    EXPECT_EQ(wnd.m_hWnd.load(), nullptr);
}

TEST(WndLifecycle, SizeMessageCarriesClientSize)
{
    // RecorderWnd does not override GetMessageMap, so this map chains straight to CWnd's.
    struct SizeWnd : RecorderWnd {
        int cx = -1, cy = -1;
        const MessageMap* GetMessageMap() const override
        {
            static const MessageMap kMap(CWnd::GetMessageMap(), { OnWm<WM_SIZE, &SizeWnd::OnSize>() });
            return &kMap;
        }
        void OnSize(UINT, int w, int h) { cx = w, cy = h; }
    } wnd;
    // A hidden window still gets WM_SIZE during creation, carrying the 200 by 100 size from
    // CreateTopLevel.
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    EXPECT_EQ(wnd.cx, 200);
    EXPECT_EQ(wnd.cy, 100);
    // MoveWindow delivers WM_SIZE before it returns, so the new 320 by 240 size is visible at
    // once. With a borderless popup the client rectangle equals the window size.
    wnd.MoveWindow(0, 0, 320, 240);
    EXPECT_EQ(wnd.cx, 320);
    EXPECT_EQ(wnd.cy, 240);
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 320, 240));
    wnd.DestroyWindow();
}

TEST(WndLifecycle, CreateReturningMinusOneFailsAndCleansUp)
{
    RecorderWnd wnd;
    wnd.createResult = -1;
    EXPECT_FALSE(CreateTopLevel(wnd));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    // Even when WM_CREATE refuses creation, the window still receives WM_DESTROY and then
    // WM_NCDESTROY.
    EXPECT_EQ(wnd.Filtered({ WM_CREATE, WM_DESTROY, WM_NCDESTROY }),
        (std::vector<UINT> { WM_CREATE, WM_DESTROY, WM_NCDESTROY }));
}

TEST(WndLifecycle, ChildWindowsGetDestroyBeforeAndNcDestroyAfterParent)
{
    std::vector<std::pair<int, UINT>> log;
    DestroyLogWnd parent(&log, 1);
    DestroyLogWnd child(&log, 2);
    DestroyLogWnd grandchild(&log, 3);
    ASSERT_TRUE(CreateTopLevel(parent, WS_POPUP));
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 100));
    ASSERT_TRUE(grandchild.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &child, 101));
    // The handle is saved beforehand because the child object holds none after the parent is
    // destroyed.
    const HWND childHwnd = child.GetSafeHwnd();
    parent.DestroyWindow();

    // WM_DESTROY runs from the parent down through the tree, while WM_NCDESTROY runs from the
    // innermost window back up to the parent.
    const std::vector<std::pair<int, UINT>> expected = { { 1, WM_DESTROY }, { 2, WM_DESTROY },
        { 3, WM_DESTROY }, { 3, WM_NCDESTROY }, { 2, WM_NCDESTROY }, { 1, WM_NCDESTROY } };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(IsWindow(childHwnd));
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
}

TEST(WndLifecycle, SelfDeletingWindowIsFreedInPostNcDestroy)
{
    // The local struct cannot capture variables, so the count lives in a static that is reset
    // before each run.
    static int deleted = 0;
    struct OwnedWnd : CWnd {
        void PostNcDestroy() override
        {
            ++deleted;
            // The object frees itself, so the test uses only the saved handle afterwards.
            delete this;
        }
    };
    deleted = 0;
    auto* wnd = new OwnedWnd;
    ASSERT_TRUE(CreateTopLevel(*wnd, WS_POPUP));
    const HWND hwnd = wnd->GetSafeHwnd();
    SendMessage(hwnd, WM_CLOSE); // default handling destroys the window
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WndPaint, InvalidationsCoalesceIntoOnePaint)
{
    RecorderWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    ASSERT_TRUE(PumpUntil([&] { return wnd.paints > 0; }));
    // Drains whatever is left after the first paint before the counters are reset.
    AfxPumpMessage();
    wnd.paints = 0;
    wnd.paintRects.clear();

    // The bounding box of the three rectangles is left min(0,50,5)=0, top min(0,20,5)=0, right
    // max(10,60,20)=60 and bottom max(10,30,15)=30, which gives (0,0,60,30).
    CRect a(0, 0, 10, 10), b(50, 20, 60, 30), c(5, 5, 20, 15);
    wnd.InvalidateRect(&a);
    wnd.InvalidateRect(&b);
    wnd.InvalidateRect(&c);
    EXPECT_EQ(wnd.paints, 0); // deferred
    ASSERT_TRUE(PumpUntil([&] { return wnd.paints > 0; }));
    // The extra pumps show that no second paint is waiting.
    for (int i = 0; i < 5; ++i)
        AfxPumpMessage();
    EXPECT_EQ(wnd.paints, 1);
    // The one paint covers everything invalidated: the bounding box of the
    // three rectangles, and nothing is left to paint afterwards.
    ASSERT_EQ(wnd.paintRects.size(), 1u);
    EXPECT_EQ(wnd.paintRects[0], CRect(0, 0, 60, 30));
    CRect update;
    EXPECT_FALSE(wnd.GetUpdateRect(&update));
    wnd.DestroyWindow();
}

TEST(WndPaint, UpdateWindowPaintsPendingAreaAtOnce)
{
    RecorderWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    ASSERT_TRUE(PumpUntil([&] { return wnd.paints > 0; }));
    AfxPumpMessage();
    wnd.paints = 0;
    wnd.paintRects.clear();

    wnd.UpdateWindow(); // nothing pending: no paint
    EXPECT_EQ(wnd.paints, 0);
    CRect area(10, 10, 40, 30);
    wnd.InvalidateRect(&area);
    // UpdateWindow paints before it returns, and the paint covers exactly the invalidated area.
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, 1);
    ASSERT_EQ(wnd.paintRects.size(), 1u);
    EXPECT_EQ(wnd.paintRects[0], area);
    for (int i = 0; i < 5; ++i)
        AfxPumpMessage();
    EXPECT_EQ(wnd.paints, 1); // the deferred paint was used up
    wnd.DestroyWindow();
}

TEST(WndPaint, HiddenWindowGetsNoPaint)
{
    RecorderWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    wnd.Invalidate();
    // Nothing can signal that a paint did not happen, so the queue is pumped for a fixed time
    // instead.
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(wnd.paints, 0);
    wnd.DestroyWindow();
}

// ---- Message maps ------------------------------------------------------------------------------

class BaseMapWnd : public CWnd {
public:
    std::vector<std::string> calls;
    const MessageMap* GetMessageMap() const override
    {
        // The base map chains to CWnd's map. It handles two user messages and command 500.
        static const MessageMap kMap(CWnd::GetMessageMap(),
            {
                OnMessage<&BaseMapWnd::OnCustom>(WM_USER + 1),
                OnMessage<&BaseMapWnd::OnBaseOnly>(WM_USER + 2),
                OnCommandMsg<&BaseMapWnd::OnBaseCommand>(500),
            });
        return &kMap;
    }

protected:
    LRESULT OnCustom(WPARAM, LPARAM)
    {
        calls.push_back("base custom");
        return 1;
    }
    LRESULT OnBaseOnly(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back("base only");
        // For example, wParam 3 and lParam 4 return 7 through SendMessage.
        return static_cast<LRESULT>(wParam) + lParam;
    }
    void OnBaseCommand() { calls.push_back("base command"); }
};

class DerivedMapWnd : public BaseMapWnd {
public:
    const MessageMap* GetMessageMap() const override
    {
        // This map chains to the base map, and its WM_USER + 1 entry is found ahead of the base
        // entry for the same message.
        static const MessageMap kMap(BaseMapWnd::GetMessageMap(),
            {
                OnMessage<&DerivedMapWnd::OnCustomDerived>(WM_USER + 1),
                OnCommandRange<&DerivedMapWnd::OnRange>(600, 659),
                OnControl<&DerivedMapWnd::OnKillFocus600>(EN_KILLFOCUS, 600),
                OnNotifyMsg<&DerivedMapWnd::OnClick>(NM_CLICK, 900),
                OnTimerMsg<&DerivedMapWnd::OnTimer>(),
            });
        return &kMap;
    }

private:
    LRESULT OnCustomDerived(WPARAM, LPARAM)
    {
        calls.push_back("derived custom");
        return 2;
    }
    void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
    void OnKillFocus600() { calls.push_back("kill focus 600"); }
    void OnClick(NMHDR* header, LRESULT* result)
    {
        // The value written to *result becomes the return value of SendMessage (77).
        calls.push_back("click " + std::to_string(header->idFrom));
        *result = 77;
    }
    void OnTimer(UINT_PTR id) { calls.push_back("timer " + std::to_string(id)); }
};

TEST(WndMessageMap, DerivedEntriesWinAndBaseEntriesAreInherited)
{
    DerivedMapWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    // Only the derived handler runs for WM_USER + 1; the base "base custom" is never recorded.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 2);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 2, 3, 4), 7);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 3), 0); // unmapped: default procedure
    EXPECT_EQ(wnd.calls, (std::vector<std::string> { "derived custom", "base only" }));
    wnd.DestroyWindow();
}

TEST(WndMessageMap, CommandsNotificationsAndRangesRouteByIdAndCode)
{
    DerivedMapWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    // MAKEWPARAM puts the control id in the low word and the notification code in the high word.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(500, BN_CLICKED));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(633, BN_CLICKED));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(660, BN_CLICKED)); // outside the range
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(600, EN_KILLFOCUS));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(601, EN_KILLFOCUS)); // no entry for 601
    NMHDR header;
    header.idFrom = 900;
    header.code = NM_CLICK;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 900, reinterpret_cast<LPARAM>(&header)), 77);
    header.code = NM_DBLCLK;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 900, reinterpret_cast<LPARAM>(&header)), 0);
    wnd.SendMessage(WM_TIMER, 42);
    EXPECT_EQ(wnd.calls,
        (std::vector<std::string> {
            "base command", "range 633", "kill focus 600", "click 900", "timer 42" }));
    // OnCmdMsg reports whether any map entry took the command id; 501 has none.
    EXPECT_TRUE(wnd.OnCmdMsg(500, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(wnd.OnCmdMsg(501, CN_COMMAND, nullptr, nullptr));
    wnd.DestroyWindow();
}

TEST(WndMessageMap, DefaultProcedureKeepsWindowText)
{
    CWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("캡션 text"));
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "캡션 text");
    char buffer[5];
    // The text is UTF-8, and "캡" takes three bytes. A 5-byte buffer leaves 4 bytes before the
    // terminator, and the next character "션" needs 3 more. The copy therefore stops at 3 bytes
    // rather than splitting a character.
    EXPECT_EQ(wnd.SendMessage(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "캡"); // never cut inside a character
    // The length is counted in bytes, not in characters.
    EXPECT_EQ(wnd.SendMessage(WM_GETTEXTLENGTH), static_cast<LRESULT>(strlen("캡션 text")));
    wnd.DestroyWindow();
}

TEST(WndMessageMap, DialogItemsAreFoundByIdAndCarryText)
{
    CWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_POPUP));
    CWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1003));
    ASSERT_TRUE(b.Create(nullptr, "", WS_VISIBLE, CRect(10, 0, 20, 10), &parent, 1002));
    EXPECT_EQ(parent.GetDlgItem(1002), &b);
    EXPECT_EQ(parent.GetDlgItem(1004), nullptr);
    // The value goes through UINT and is cast back to int for the comparison, so the signed round
    // trip is what gets checked.
    parent.SetDlgItemInt(1003, static_cast<UINT>(-12));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(parent.GetDlgItemInt(1003, &ok)), -12);
    EXPECT_TRUE(ok);
    // "12x" is not a whole number, so 0 comes back and ok is cleared.
    parent.SetDlgItemText(1002, "12x");
    EXPECT_EQ(parent.GetDlgItemInt(1002, &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(b.GetParent(), &parent);
    EXPECT_EQ(b.GetDlgCtrlID(), 1002);
    parent.DestroyWindow();
}

TEST(WndGeometry, ChildCoordinatesConvertThroughParents)
{
    CWnd parent, child;
    // A hidden parent at screen position (100,50), sized 300 by 200.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 100, 50, 300, 200, nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(20, 30, 120, 80), &parent, 1));
    CRect window;
    child.GetWindowRect(&window);
    // The child rectangle is shifted by the parent's origin: 20+100=120, 30+50=80, 120+100=220 and
    // 80+50=130.
    EXPECT_EQ(window, CRect(120, 80, 220, 130));
    CPoint p(5, 6);
    child.ClientToScreen(&p);
    // The point moves by the child's screen origin: 5+120=125 and 6+80=86.
    EXPECT_EQ(p, CPoint(125, 86));
    parent.ScreenToClient(&p);
    // Subtracting the parent's origin gives 125-100=25 and 86-50=36.
    EXPECT_EQ(p, CPoint(25, 36));
    EXPECT_FALSE(child.IsWindowVisible()); // the parent is hidden
    // SW_SHOWNA shows the parent without activating it, which makes the child count as visible.
    parent.ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_TRUE(parent.IsChild(&child));
    parent.DestroyWindow();
}

TEST(WndState, EnableWindowReportsPreviousStateAndNotifies)
{
    RecorderWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    // EnableWindow returns the previous disabled state, so FALSE means the window was enabled
    // before.
    EXPECT_FALSE(wnd.EnableWindow(FALSE)); // was enabled
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.EnableWindow(TRUE)); // was disabled
    EXPECT_TRUE(wnd.IsWindowEnabled());
    // Each of the two state changes sends one WM_ENABLE.
    EXPECT_EQ(wnd.Filtered({ WM_ENABLE }).size(), 2u);
    wnd.DestroyWindow();
}

// ---- Posted messages ---------------------------------------------------------------------------

class SequenceWnd : public CWnd {
public:
    std::vector<LPARAM> received;
    std::vector<DWORD> threads;
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap kMap(CWnd::GetMessageMap(), { OnMessage<&SequenceWnd::OnItem>(WM_APP + 5) });
        return &kMap;
    }

private:
    LRESULT OnItem(WPARAM, LPARAM lParam)
    {
        received.push_back(lParam);
        // The thread id is recorded to check that handlers run on the UI thread, whichever thread
        // posted.
        threads.push_back(GetCurrentThreadId());
        return 0;
    }
};

TEST(WndPost, PostedMessagesArriveInOrderOnTheUiThread)
{
    SequenceWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    const HWND hwnd = wnd.GetSafeHwnd();
    // The worker posts lParam values 0 through 199 and finishes before the UI thread pumps at all.
    std::thread worker([hwnd] {
        for (int i = 0; i < 200; ++i)
            PostMessage(hwnd, WM_APP + 5, 0, i);
    });
    worker.join();
    // Posting only queues the messages; handlers run when the UI thread pumps.
    EXPECT_TRUE(wnd.received.empty()); // nothing before the UI thread pumps
    ASSERT_TRUE(PumpUntil([&] { return wnd.received.size() == 200; }));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(wnd.received[static_cast<size_t>(i)], i);
    for (DWORD id : wnd.threads)
        EXPECT_EQ(id, AfxGetUiThreadId());
    wnd.DestroyWindow();
}

TEST(WndPost, MessagesForADestroyedWindowAreDropped)
{
    // The window is made on the heap so the object can be gone before the second post.
    auto* wnd = new SequenceWnd;
    ASSERT_TRUE(CreateTopLevel(*wnd, WS_POPUP));
    const HWND hwnd = wnd->GetSafeHwnd();
    EXPECT_TRUE(PostMessage(hwnd, WM_APP + 5, 0, 1));
    wnd->DestroyWindow();
    delete wnd;
    // Posting to a handle whose window is destroyed fails at once.
    EXPECT_FALSE(PostMessage(hwnd, WM_APP + 5, 0, 2));
    AfxPumpMessage(); // the queued message finds no window and is dropped
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WndPost, QuitMessageEndsTheMessageLoopWithItsCode)
{
    struct QuitWnd : CWnd {
        const MessageMap* GetMessageMap() const override
        {
            static const MessageMap kMap(
                CWnd::GetMessageMap(), { OnMessage<&QuitWnd::OnQuitSoon>(WM_APP + 9) });
            return &kMap;
        }
        LRESULT OnQuitSoon(WPARAM code, LPARAM)
        {
            // The wParam value sent below (3) becomes the loop's exit code.
            PostQuitMessage(static_cast<int>(code));
            return 0;
        }
    } wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    wnd.PostMessage(WM_APP + 9, 3);
    // AfxRunMessageLoop runs until the quit message and returns its code.
    EXPECT_EQ(AfxRunMessageLoop(), 3);
    wnd.DestroyWindow();
}

// ---- Exception boundary --------------------------------------------------------------------

class ThrowingWnd : public CWnd {
public:
    int handled = 0;
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap kMap(CWnd::GetMessageMap(),
            {
                OnMessage<&ThrowingWnd::OnStd>(WM_USER + 10),
                OnMessage<&ThrowingWnd::OnFramework>(WM_USER + 11),
                OnMessage<&ThrowingWnd::OnUser>(WM_USER + 12),
                OnMessage<&ThrowingWnd::OnFine>(WM_USER + 13),
            });
        return &kMap;
    }

private:
    LRESULT OnStd(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    LRESULT OnFramework(WPARAM, LPARAM)
    {
        // Thrown as a framework file exception naming the file, so the message box text can
        // mention it.
        AfxThrowFileException(CFileException::fileNotFound, 2, "missing.mdb");
    }
    LRESULT OnUser(WPARAM, LPARAM) { AfxThrowUserException(); }
    LRESULT OnFine(WPARAM, LPARAM) { return ++handled; }
};

TEST(WndExceptions, EscapedExceptionsShowAStopBoxAndTheProgramGoesOn)
{
    // For this scope, message boxes are recorded by MessageBoxScript and read back through
    // Records() and Count().
    ScopedMessageBoxScript script;
    ThrowingWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));

    // Each exception is caught at the message boundary, and SendMessage gets 0 in its place.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 10), 0);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 11), 0);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 12), 0); // silent: the user was told already
    EXPECT_EQ(wnd.SendMessage(WM_USER + 13), 1);

    const auto records = MessageBoxScript::Records();
    // Only the standard and the file exceptions produce a box; the user exception stays silent.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "handler failed");
    EXPECT_EQ(records[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_NE(records[1].text.Find("missing.mdb"), -1);
    EXPECT_EQ(records[1].type & MB_ICONMASK, MB_ICONSTOP);
    // The window outlives all three exceptions.
    EXPECT_TRUE(IsWindow(wnd.GetSafeHwnd()));
    wnd.DestroyWindow();
}

TEST(WndExceptions, PostedAndCrossThreadMessagesAreGuardedToo)
{
    ScopedMessageBoxScript script;
    ThrowingWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_POPUP));
    const HWND hwnd = wnd.GetSafeHwnd();
    // The posted message runs when the UI thread pumps. The worker's SendMessage blocks until the
    // UI thread dispatches it, so the pump here serves both.
    wnd.PostMessage(WM_USER + 10);
    // -1 marks "no answer yet". The value is atomic because the worker writes it while the UI
    // thread reads it.
    std::atomic<LRESULT> sent { -1 };
    std::thread worker([&] { sent = SendMessage(hwnd, WM_USER + 10); });
    ASSERT_TRUE(PumpUntil([&] { return sent.load() != -1; }));
    worker.join();
    EXPECT_EQ(sent.load(), 0);
    // One box for the posted message and one for the sent message.
    ASSERT_TRUE(PumpUntil([] { return MessageBoxScript::Count() == 2; }));
    wnd.DestroyWindow();
}

TEST(WndExceptions, ExceptionInCreateFailsTheCreation)
{
    ScopedMessageBoxScript script;
    struct BadCreate : CWnd {
        const MessageMap* GetMessageMap() const override
        {
            static const MessageMap kMap(CWnd::GetMessageMap(), { OnWm<WM_CREATE, &BadCreate::OnCreate>() });
            return &kMap;
        }
        // An exception from WM_CREATE makes CreateEx fail, and it is reported in one box.
        int OnCreate(LPCREATESTRUCT) { throw std::runtime_error("no resources"); }
    } wnd;
    EXPECT_FALSE(CreateTopLevel(wnd, WS_POPUP));
    EXPECT_EQ(MessageBoxScript::Count(), 1u);
}

} // namespace

// ---- stacked message boxes

namespace {

// Opens a box and, inside its loop, a second one; a timer then presses Enter
// as the system delivers keys, once after each box has shown for a while.
class StackedBoxes : public CWnd {
public:
    // wParam 1 opens the first box and wParam 2 opens the second.
    static constexpr UINT kOpen = WM_USER + 20;
    std::vector<std::string> closed; // the boxes, as they returned
    bool rescued = false; // the first box took no key and was closed by the way out

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kOpen && wParam == 1) {
            // Posted before the first box shows, so the first box's own loop dispatches it and the
            // second box opens nested inside the first.
            PostMessage(kOpen, 2);
            Show("first");
            return 0;
        }
        if (message == kOpen && wParam == 2) {
            // The timer starts only with the second box. Its ticks are dispatched by whichever box
            // loop is running.
            SetTimer(1, 50);
            Show("second");
            return 0;
        }
        // The comma expression runs Tick and returns 0.
        if (message == WM_TIMER)
            return Tick(), 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // m_ticks is reset on both sides of the box. When the second box returns, counting starts
    // again from zero for the first box, which is still open.
    void Show(const char* text)
    {
        m_ticks = 0;
        AfxMessageBox(text, MB_OK);
        closed.push_back(text);
        m_ticks = 0;
    }
    void Tick()
    {
        ++m_ticks;
        // Once both boxes have returned, the timer is stopped.
        if (closed.size() == 2) {
            KillTimer(1);
        } else if (m_ticks == 3) {
            AfxSimulateKeyToActive(VK_RETURN);
        } else if (m_ticks > 40 * TestTimeScale()) {
            // A late fallback, after 40 times the test scale in ticks, that sends Enter to the
            // modal box. The test expects it never to be needed.
            rescued = AfxSimulateKeyToModal(VK_RETURN) != FALSE;
        }
    }
    int m_ticks = 0;
};

} // namespace

// When the newest of two open boxes closes, the one below takes the keys, as
// no window manager gives them back on a bare X server.
TEST(MessageBoxes, TheBoxBelowTakesTheKeysWhenTheNewestCloses)
{
    // Box scripting is turned off so real boxes run their own loops, and it is turned back on at
    // the end.
    MessageBoxScript::Disable();
    StackedBoxes boxes;
    ASSERT_TRUE(CreateTopLevel(boxes));
    boxes.PostMessage(StackedBoxes::kOpen, 1);
    EXPECT_TRUE(PumpUntil([&] { return boxes.closed.size() == 2; }, std::chrono::milliseconds(10000)));
    // The nested second box returns first, then the first box.
    EXPECT_EQ(boxes.closed, (std::vector<std::string> { "second", "first" }));
    EXPECT_FALSE(boxes.rescued);
    boxes.DestroyWindow();
    MessageBoxScript::Enable();
}
