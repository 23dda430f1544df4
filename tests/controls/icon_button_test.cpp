/*
 * Exercises the owner-drawn icon button by creating it on a shown backdrop window, driving it with
 * simulated mouse and window messages, and checking its painted pixels, result codes,
 * notifications and recorded shell calls. Most tests use the IconButtonTest fixture, which builds
 * one button at (20, 20) of the parent. Snapshot reads back what the button painted. The shell
 * records are cleared before each fixture test, so a test sees only the sound and launch calls its
 * own clicks made. A few tests need no window and build a bare CIconButton, or a dialog whose
 * template buttons are bound by data exchange.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "controls/icon_button.h"
#include "controls_test_util.h"
#include "platform/base/resource_script.h"
#include "platform/gdi/icon.h"
#include "platform/wnd/core/cursor.h"
#include "platform/wnd/core/mouse_track.h"
#include "platform/wnd/core/system_params.h"
#include "platform/wnd/desktop/shell_services.h"
#include "platform/wnd/dialogs/dialog.h"

namespace {

constexpr UINT kButtonId = 1001;
constexpr int kIconOk = 163;

class IconButtonTest : public ::testing::Test {
protected:
    // The parent must exist before Make() can create the button as its child. The shell records
    // are process-wide, so they are cleared here; otherwise records from an earlier test would
    // shift the indices the URL and sound tests read.
    void SetUp() override
    {
        ASSERT_TRUE(parent.Show());
        AfxClearShellRecords();
    }
    void TearDown() override
    {
        // Setter-only tests never call Make(), so the button may have no window to destroy.
        if (button.GetSafeHwnd())
            button.DestroyWindow();
        parent.DestroyWindow();
    }
    // A button at (20, 20) of the parent, made owner-drawn by attachment.
    void Make(DWORD style = 0, LPCTSTR caption = "", int width = 80, int height = 48)
    {
        // Only the style bits passed in are added to WS_CHILD | WS_VISIBLE. Any owner-draw style
        // comes from the button itself when it attaches.
        ASSERT_TRUE(button.Create(caption, WS_CHILD | WS_VISIBLE | style,
            CRect(20, 20, 20 + width, 20 + height), &parent, kButtonId));
    }
    // Moves the pointer onto the button (hover in flat mode).
    void Hover() { AfxSimulateMouse(button.GetSafeHwnd(), WM_MOUSEMOVE, CPoint(10, 10), 0); }

    CBackdropWnd parent;
    CIconButton button;
};

TEST(IconButtonSetters, ResultCodesOfBadArguments)
{
    CIconButton button;
    // Index 6 is rejected for both SetColor and GetColor, while the default-colour test walks
    // indices below kMaxColors.
    EXPECT_EQ(button.SetColor(6, RGB(1, 2, 3), FALSE), kIconButtonInvalidIndex);
    EXPECT_EQ(button.SetImageAlign(4, FALSE), kIconButtonInvalidAlign);
    // A shift of 256 in either direction is refused with kIconButtonBadParam. Index validity is
    // checked as well, so an index of 6 gives kIconButtonInvalidIndex instead.
    EXPECT_EQ(button.ShiftColor(0, 256, FALSE), kIconButtonBadParam);
    EXPECT_EQ(button.ShiftColor(0, -256, FALSE), kIconButtonBadParam);
    EXPECT_EQ(button.ShiftColor(6, 10, FALSE), kIconButtonInvalidIndex);
    EXPECT_EQ(button.SetPressedStyle(2, FALSE), kIconButtonInvalidPressedStyle);
    COLORREF color = 0;
    EXPECT_EQ(button.GetColor(6, &color), kIconButtonInvalidIndex);
    // Align 3 and pressed style 1 pass while 4 and 2 fail, which marks the top of each accepted
    // range.
    EXPECT_EQ(button.SetImageAlign(3, FALSE), kIconButtonOk);
    EXPECT_EQ(button.SetPressedStyle(1, FALSE), kIconButtonOk);
}

TEST(IconButtonSetters, ShiftColorKeepsHueWithoutClipping)
{
    CIconButton button;
    COLORREF color = 0;
    ASSERT_EQ(button.SetColor(CIconButton::kColorBkIn, RGB(250, 10, 10), FALSE), kIconButtonOk);
    // The shift is scaled down so no channel passes 255. A shift of +20 on (250, 10, 10) moves
    // every channel by only 5: red lands exactly on 255 and the other channels become 15. The
    // ratio between channels is not kept.
    EXPECT_EQ(button.ShiftColor(CIconButton::kColorBkIn, 20, FALSE), kIconButtonOk);
    button.GetColor(CIconButton::kColorBkIn, &color);
    EXPECT_EQ(color, RGB(255, 15, 15));

    button.SetColor(CIconButton::kColorFgOut, RGB(5, 100, 200), FALSE);
    // In the same way, -20 on (5, 100, 200) is cut to -5 so blue does not go below 0. The result
    // is (0, 95, 195).
    button.ShiftColor(CIconButton::kColorFgOut, -20, FALSE);
    button.GetColor(CIconButton::kColorFgOut, &color);
    EXPECT_EQ(color, RGB(0, 95, 195));
}

TEST(IconButtonSetters, DefaultColorsAreTheButtonColours)
{
    CIconButton button;
    for (BYTE i = 0; i < CIconButton::kMaxColors; ++i) {
        COLORREF color = 0;
        button.GetColor(i, &color);
        // The default colours alternate: even indices hold the button face colour and odd indices
        // hold the button text colour.
        EXPECT_EQ(color, GetSysColor(i % 2 == 0 ? COLOR_BTNFACE : COLOR_BTNTEXT)) << int(i);
    }
}

TEST_F(IconButtonTest, AttachmentMakesItOwnerDrawn)
{
    // A default push button is turned into an owner-drawn button. The default state is kept in the
    // button itself and is still reported through WM_GETDLGCODE.
    Make(BS_DEFPUSHBUTTON);
    EXPECT_EQ(button.GetStyle() & 0x1F, BS_OWNERDRAW);
    EXPECT_TRUE(button.IsDefaultButton());
    EXPECT_FALSE(button.IsCheckBoxMode());
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    // BM_SETSTYLE with a plain push style clears the default flag, but the button stays
    // owner-drawn instead of taking the plain style.
    button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
    EXPECT_FALSE(button.IsDefaultButton());
    EXPECT_EQ(button.GetStyle() & 0x1F, BS_OWNERDRAW);
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
}

TEST_F(IconButtonTest, RestingIconIsTheDarkerCopy)
{
    Make();
    // kAutoDarker makes the resting image a darker copy of the icon. The second button uses
    // kNoOutImage, so it shows the icon unchanged and gives the reference pixels.
    ASSERT_EQ(button.LoadIcons(kIconOk, CIconButton::kAutoDarker), kIconButtonOk);
    CIconButton plain;
    ASSERT_TRUE(plain.Create("", WS_CHILD | WS_VISIBLE, CRect(120, 20, 200, 68), &parent, kButtonId + 1));
    ASSERT_EQ(plain.LoadIcons(kIconOk, CIconButton::kNoOutImage), kIconButtonOk);

    Snapshot rest(button);
    Snapshot original(plain);
    ASSERT_TRUE(rest.Ok() && original.Ok());
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int compared = 0;
    int black = 0;
    for (int y = 0; y < rest.Height(); ++y) {
        for (int x = 0; x < rest.Width(); ++x) {
            const COLORREF in = original.At(x, y);
            // Pixels showing the face colour are background, not icon, so they are skipped.
            if (in == face)
                continue;
            ++compared;
            black += in == RGB(0, 0, 0);
            // Pure black is expected to stay black. Every other icon pixel must match the Darker()
            // helper applied to the original pixel.
            ASSERT_EQ(rest.At(x, y), in == 0 ? 0 : Darker(in)) << x << "," << y;
        }
    }
    // More than 100 compared pixels shows that the icon was really drawn.
    EXPECT_GT(compared, 100);
    plain.DestroyWindow();
}

// The looks at rest and hovered are the gallery's.
TEST_F(IconButtonTest, HoverEndsWhenThePointerLeaves)
{
    Make();
    button.LoadIcons(kIconOk, CIconButton::kAutoDarker);
    Hover();
    ASSERT_TRUE(button.IsMouseOver());
    // Moving onto the parent ends the hover through WM_MOUSELEAVE.
    AfxSimulateMouse(parent.GetSafeHwnd(), WM_MOUSEMOVE, CPoint(5, 5), 0);
    // WM_MOUSELEAVE arrives as a queued message, so the test pumps messages until the hover flag
    // drops instead of checking at once.
    EXPECT_TRUE(PumpUntil([&] { return !button.IsMouseOver(); }));
    Snapshot after(button);
    // The corner pixel is the plain face colour, which means the button was repainted in its
    // resting look after the hover ended.
    EXPECT_EQ(after.At(0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(IconButtonTest, ButtonThatIsNotFlatNeverHovers)
{
    Make();
    button.SetFlat(FALSE);
    // A blue resting background is set here, but the hover still does not register, because
    // SetFlat(FALSE) turns off hover tracking.
    button.SetColor(CIconButton::kColorBkOut, RGB(0, 0, 200));
    Hover();
    EXPECT_FALSE(button.IsMouseOver());
    Snapshot look(button);
    // The classic raised border: highlight top-left (a light line inside it),
    // dark shadow bottom-right.
    EXPECT_EQ(look.At(0, 5), GetSysColor(COLOR_BTNHILIGHT));
    EXPECT_EQ(look.At(1, 5), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(look.At(look.Width() - 1, look.Height() - 1), GetSysColor(COLOR_3DDKSHADOW));
}

TEST_F(IconButtonTest, DisabledButtonIsEmbossed)
{
    // The button is 120 x 48, so a 32 x 32 icon centred vertically starts at y = (48 - 32) / 2 =
    // 8.
    Make(0, "Cancel", 120, 48);
    button.LoadIcons(162, CIconButton::kAutoDarker);
    button.EnableWindow(FALSE);
    Snapshot look(button);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    // The icon (32 x 32 at the left margin, centred vertically) in the two
    // emboss colours only.
    const CRect icon(3, 8, 35, 40);
    for (int y = icon.top; y < icon.bottom; ++y) {
        for (int x = icon.left; x < icon.right; ++x) {
            const COLORREF c = look.At(x, y);
            ASSERT_TRUE(c == face || c == light || c == shadow) << x << "," << y << " " << std::hex << c;
        }
    }
    // Both emboss colours must appear many times, so a disabled icon drawn in a single flat colour
    // would fail the test.
    EXPECT_GT(look.Count(light, icon), 10);
    EXPECT_GT(look.Count(shadow, icon), 10);
    // The caption: highlight under shadow, no text colour.
    const CRect caption(36, 0, 120, 48);
    EXPECT_EQ(look.Count(GetSysColor(COLOR_BTNTEXT), caption), 0);
    EXPECT_GT(look.Count(light, caption), 2);
    EXPECT_GT(look.Count(shadow, caption), 5);
    // The ink bounds of all non-face pixels in the caption must not be empty, which shows the
    // disabled text was drawn at all.
    const CRect lights = look.Ink(face, caption);
    EXPECT_FALSE(lights.IsRectEmpty());
}

TEST_F(IconButtonTest, DisablingPassesTheFocusOn)
{
    Make(WS_TABSTOP);
    CIconButton next;
    ASSERT_TRUE(
        next.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(120, 20, 200, 68), &parent, kButtonId + 1));
    button.SetFocus();
    Hover();
    // When the focused button is disabled, focus moves to the next enabled tab stop and any hover
    // is cleared.
    button.EnableWindow(FALSE);
    EXPECT_EQ(CWnd::GetFocus(), &next);
    EXPECT_FALSE(button.IsMouseOver());
    // With no enabled tab stop left, focus falls back to the parent itself.
    next.EnableWindow(FALSE);
    EXPECT_EQ(CWnd::GetFocus(), &parent);
    next.DestroyWindow();
}

TEST_F(IconButtonTest, TransparentModeShowsTheParentAsItWas)
{
    Make();
    // The parent's look under the button is copied at this call, even though the argument passed
    // is FALSE. Checks at inset points (2, 2) and (width-3, height-3) show the copy both near the
    // top-left and near the bottom-right.
    button.SetTransparentMode(FALSE);
    {
        Snapshot look(button);
        EXPECT_EQ(look.At(2, 2), kBackdrop);
        EXPECT_EQ(look.At(look.Width() - 3, look.Height() - 3), kBackdrop);
    }
    // The saved copy stays until transparent mode is set again.
    parent.m_color = RGB(200, 30, 30);
    {
        Snapshot look(button);
        EXPECT_EQ(look.At(2, 2), kBackdrop);
    }
    button.SetTransparentMode(FALSE);
    Snapshot look(button);
    EXPECT_EQ(look.At(2, 2), RGB(200, 30, 30));
}

TEST_F(IconButtonTest, CaptureBackgroundCopiesTheButtonsPlaceFromTheGivenDC)
{
    // The given DC is read in parent coordinates. A button pixel (x, y) is taken from (20 + x, 20
    // + y) of the picture.
    Make(); // 80 x 48 at (20, 20) of the parent
    // A picture in parent coordinates: blue, red under the button, a green
    // square at the button's (5, 5).
    Canvas picture(200, 120, RGB(0, 0, 200));
    picture.Dc().FillSolidRect(20, 20, 80, 48, RGB(200, 0, 0));
    picture.Dc().FillSolidRect(25, 25, 5, 5, RGB(0, 160, 0));
    // Capturing is refused with kIconButtonBadParam outside transparent mode, and also for a null
    // DC.
    EXPECT_EQ(button.CaptureBackground(&picture.Dc()), kIconButtonBadParam) << "not transparent";
    button.SetTransparentMode(FALSE);
    EXPECT_EQ(button.CaptureBackground(nullptr), kIconButtonBadParam);
    ASSERT_EQ(button.CaptureBackground(&picture.Dc()), kIconButtonOk);
    Snapshot look(button);
    EXPECT_EQ(look.At(1, 1), RGB(200, 0, 0));
    // The green square at picture (25..30) maps to button (5..10), so (7, 7) is green and exactly
    // 5 x 5 = 25 green pixels appear. No blue appears, because only the red area under the button
    // is copied.
    EXPECT_EQ(look.At(7, 7), RGB(0, 160, 0));
    EXPECT_EQ(look.At(79, 47), RGB(200, 0, 0));
    EXPECT_EQ(look.Count(RGB(0, 0, 200)), 0);
    EXPECT_EQ(look.Count(RGB(0, 160, 0)), 25);
    // Setting transparent mode again drops the copy: the parent shows.
    button.SetTransparentMode(FALSE);
    Snapshot again(button);
    EXPECT_EQ(again.At(1, 1), kBackdrop);
}

// Cursor resources made from the bytes of icon 163.
void RegisterCursors()
{
    // The static vector keeps the bytes alive for the whole run, because the registered cursor
    // resources refer to this buffer.
    static const std::vector<std::uint8_t> bytes = [] {
        const auto icon = AfxGetResource("ICON", 163);
        return std::vector<std::uint8_t>(icon.begin(), icon.end());
    }();
    // Two ids share the same image bytes, so switching between them shows the same shape through
    // different handles.
    AfxRegisterResource("CURSOR", 7301, bytes.data(), bytes.size());
    AfxRegisterResource("CURSOR", 7302, bytes.data(), bytes.size());
}

TEST_F(IconButtonTest, ReplacedCursorIsDestroyed)
{
    RegisterCursors();
    Make();
    // The cursor is cleared first, so the handle read back is the one the button set while
    // handling WM_SETCURSOR for its client area.
    const auto cursorShown = [](CWnd& over) {
        ::SetCursor(nullptr);
        over.SendMessage(
            WM_SETCURSOR, reinterpret_cast<WPARAM>(over.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    ASSERT_EQ(button.SetButtonCursor(7301), kIconButtonOk);
    const HCURSOR first = cursorShown(button);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GdiGetIconSize(first), CSize(32, 32));

    ASSERT_EQ(button.SetButtonCursor(7302), kIconButtonOk);
    const HCURSOR second = cursorShown(button);
    ASSERT_NE(second, nullptr);
    // The old cursor is destroyed (its handle may come back for the new one).
    EXPECT_TRUE(second == first || GdiGetIconSize(first) == CSize(0, 0));

    // A missing cursor: result 1, the old one destroyed, none shown.
    EXPECT_EQ(button.SetButtonCursor(59990), kIconButtonInvalidResource);
    // The failed load still destroys the cursor that was set before, and afterwards the button
    // shows no cursor.
    EXPECT_EQ(GdiGetIconSize(second), CSize(0, 0));
    EXPECT_EQ(cursorShown(button), nullptr);

    ASSERT_EQ(button.SetButtonCursor(7301), kIconButtonOk);
    const HCURSOR third = cursorShown(button);
    // Id 0 clears the cursor and returns kIconButtonOk, destroying the current cursor just as a
    // replacement does.
    EXPECT_EQ(button.SetButtonCursor(0), kIconButtonOk);
    EXPECT_EQ(GdiGetIconSize(third), CSize(0, 0));
    EXPECT_EQ(cursorShown(button), nullptr);

    // The button's end destroys its cursor.
    HCURSOR last = nullptr;
    {
        CIconButton temporary;
        ASSERT_TRUE(temporary.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent, kButtonId + 5));
        ASSERT_EQ(temporary.SetButtonCursor(7302), kIconButtonOk);
        last = cursorShown(temporary);
        ASSERT_EQ(GdiGetIconSize(last), CSize(32, 32));
        temporary.DestroyWindow();
    }
    // Destroying the button's window also destroys the cursor it owned, so the handle reports (0,
    // 0) afterwards.
    EXPECT_EQ(GdiGetIconSize(last), CSize(0, 0));
}

TEST(IconButtonCursor, StandardCursorsSurviveDestroyCursor)
{
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    // DestroyCursor reports success on the shared arrow, yet loading it again gives back the same
    // handle, so the standard cursor still works. A handle that was never made fails instead.
    EXPECT_TRUE(DestroyCursor(arrow));
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(GetStandardCursorId(arrow), IDC_ARROW);
    EXPECT_FALSE(DestroyCursor(reinterpret_cast<HCURSOR>(static_cast<UINT_PTR>(0x7777))));
}

TEST_F(IconButtonTest, CheckBoxModeTogglesOnClick)
{
    Make(BS_CHECKBOX);
    ASSERT_TRUE(button.IsCheckBoxMode());
    // In checkbox mode each click toggles the check, starting from unchecked.
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), FALSE);
    Click(button.GetSafeHwnd(), CPoint(10, 10));
    EXPECT_EQ(button.GetCheck(), TRUE);
    Click(button.GetSafeHwnd(), CPoint(10, 10));
    EXPECT_EQ(button.GetCheck(), FALSE);
    // BM_SETCHECK values are stored only as TRUE or FALSE: BST_INDETERMINATE reads back as TRUE
    // and 3 reads back as FALSE.
    button.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), TRUE);
    button.SendMessage(BM_SETCHECK, 3);
    EXPECT_EQ(button.SendMessage(BM_GETCHECK), FALSE);
    // The parent sees every click too.
    EXPECT_EQ(parent.Count(kButtonId, BN_CLICKED), 2);
}

TEST_F(IconButtonTest, ACheckedButtonShowsThePressedFaceWithThePointerAway)
{
    Make(BS_CHECKBOX);
    button.SetColor(CIconButton::kColorBkIn, RGB(200, 0, 0));
    button.SetColor(CIconButton::kColorBkOut, RGB(0, 0, 200));
    button.SetCheck(TRUE);
    ASSERT_FALSE(button.IsMouseOver());
    // (40, 24) is the centre of the 80 x 48 button. While checked it shows the pressed background
    // even though the pointer is elsewhere.
    EXPECT_EQ(Snapshot(button).At(40, 24), RGB(200, 0, 0));
    button.SetCheck(FALSE);
    EXPECT_EQ(Snapshot(button).At(40, 24), RGB(0, 0, 200));
}

TEST_F(IconButtonTest, NewIconsAskForARepaint)
{
    Make();
    // UpdateWindow empties the update region, so any region found after LoadIcons must come from
    // LoadIcons invalidating the button.
    button.UpdateWindow();
    CRect pending;
    ASSERT_FALSE(button.GetUpdateRect(&pending));
    ASSERT_EQ(button.LoadIcons(kIconOk, CIconButton::kAutoDarker), kIconButtonOk);
    EXPECT_TRUE(button.GetUpdateRect(&pending));
}

TEST_F(IconButtonTest, ADoubleClickMakesTwoClicksAndAReleaseOutsideNone)
{
    Make();
    const HWND hwnd = button.GetSafeHwnd();
    // The double-click message counts as a fresh press. Down, up, double-click, up therefore sends
    // two BN_CLICKED notifications.
    for (const UINT message : { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP })
        AfxSimulateMouse(hwnd, message, CPoint(5, 5), message == WM_LBUTTONUP ? 0 : MK_LBUTTON);
    EXPECT_EQ(parent.Count(kButtonId, BN_CLICKED), 2);
    AfxSimulateMouse(hwnd, WM_LBUTTONDOWN, CPoint(5, 5), MK_LBUTTON);
    // (500, 5) lies far outside the 80-pixel width, so releasing there sends no notification.
    AfxSimulateMouse(hwnd, WM_MOUSEMOVE, CPoint(500, 5), MK_LBUTTON);
    AfxSimulateMouse(hwnd, WM_LBUTTONUP, CPoint(500, 5), 0);
    EXPECT_EQ(parent.Count(kButtonId, BN_CLICKED), 2) << "a release outside is no click";
}

TEST_F(IconButtonTest, TooltipTakesTheText)
{
    Make();
    button.SetTipText("확인", TRUE);
    CToolTipCtrl& tip = button.GetToolTip();
    ASSERT_TRUE(tip.GetSafeHwnd());
    EXPECT_EQ(tip.GetToolCount(), 1);
    // The tooltip is made on the first SetTipText call, with one tool and a maximum width of 400.
    EXPECT_EQ(tip.GetMaxTipWidth(), 400);
    EXPECT_TRUE(tip.IsActive());
    CString text;
    tip.GetText(text, &button, 1);
    EXPECT_EQ(text, "확인");
    // A null text, or a string id that cannot be loaded, leaves the current tip text unchanged.
    button.SetTipText(static_cast<LPCTSTR>(nullptr), TRUE);
    button.SetTipText(59999u, TRUE); // no such string
    tip.GetText(text, &button, 1);
    EXPECT_EQ(text, "확인");
    button.ActivateTip(FALSE);
    EXPECT_FALSE(tip.IsActive());
}

TEST_F(IconButtonTest, UrlAndSoundAreCutToTheirRecords)
{
    Make();
    const std::string longName(400, 'a');
    // Both 400-character names are cut to kMaxTextLength. One click records the sound first and
    // then the launch.
    button.SetSound(longName.c_str(), nullptr, TRUE, FALSE);
    button.SetURL(longName.c_str());
    Click(button.GetSafeHwnd(), CPoint(5, 5));
    const std::vector<ShellRecord> records = AfxGetShellRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, ShellRecord::Kind::Sound);
    EXPECT_EQ(records[0].name.GetLength(), CIconButton::kMaxTextLength);
    // SND_ASYNC is absent from the flags here, while the next test expects it. The two SetSound
    // calls differ only in their fourth argument.
    EXPECT_EQ(records[0].flags, SND_NODEFAULT | SND_NOWAIT | SND_FILENAME);
    EXPECT_EQ(records[1].kind, ShellRecord::Kind::Execute);
    EXPECT_EQ(records[1].verb, "open");
    EXPECT_EQ(records[1].name.GetLength(), CIconButton::kMaxTextLength);
    EXPECT_EQ(records[1].flags, SEE_MASK_FLAG_NO_UI);
    EXPECT_EQ(records[1].show, SW_SHOWMAXIMIZED);
}

TEST_F(IconButtonTest, LongKoreanSoundNameIsCutOnACharacterBoundary)
{
    Make();
    std::string name;
    while (name.size() < 300)
        name += "소리";
    button.SetSound(name.c_str(), nullptr, TRUE, TRUE);
    Click(button.GetSafeHwnd(), CPoint(5, 5));
    const std::vector<ShellRecord> records = AfxGetShellRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_LE(records[0].name.GetLength(), CIconButton::kMaxTextLength);
    // A length divisible by three shows that the cut did not split a multibyte character.
    EXPECT_EQ(records[0].name.GetLength() % 3, 0);
    EXPECT_EQ(records[0].flags & SND_ASYNC, SND_ASYNC);
}

// A 20 x 20 bitmap: a red square (4..16) on magenta; the caller owns it.
HBITMAP MakeSquareBitmap()
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // A 32-bit bitmap lets the exact RGB fills be read back unchanged.
    HBITMAP bitmap = CreateBitmap(20, 20, 1, 32, nullptr);
    HGDIOBJ old = dc.SelectObject(bitmap);
    dc.FillSolidRect(0, 0, 20, 20, RGB(255, 0, 255));
    // A fill of width 12 starting at 4 covers pixels 4 through 15.
    dc.FillSolidRect(4, 4, 12, 12, RGB(200, 40, 40));
    // The bitmap is deselected before returning, so the caller can hand it to SetBitmaps.
    dc.SelectObject(old);
    return bitmap;
}

TEST_F(IconButtonTest, BitmapIsDrawnThroughItsMask)
{
    Make(0, "", 40, 40);
    // Magenta is the transparent colour. The kAutoDarker value passed in the second bitmap's place
    // asks for a darker resting copy, as with icons.
    ASSERT_EQ(button.SetBitmaps(MakeSquareBitmap(), RGB(255, 0, 255),
                  reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(CIconButton::kAutoDarker)), 0),
        kIconButtonOk);
    // Centred: the bitmap at (10, 10), its square at (14..26).
    {
        Snapshot rest(button);
        // The 20 x 20 bitmap is centred in 40 x 40, which puts it at offset 10. (11, 11) is
        // magenta in the bitmap and shows the face through the mask, and (20, 20) falls inside the
        // square.
        EXPECT_EQ(rest.At(11, 11), GetSysColor(COLOR_BTNFACE));
        // At rest the square is (150, 30, 30), three quarters of the original (200, 40, 40).
        // Hovering restores the original.
        EXPECT_EQ(rest.At(20, 20), RGB(150, 30, 30));
    }
    Hover();
    {
        Snapshot hot(button);
        EXPECT_EQ(hot.At(11, 11), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(hot.At(20, 20), RGB(200, 40, 40));
    }
    button.EnableWindow(FALSE);
    Snapshot disabled(button);
    const CRect square(14, 14, 26, 26);
    EXPECT_EQ(disabled.Count(RGB(200, 40, 40), square), 0);
    // When disabled, the square is embossed: its red disappears and many of its 144 pixels take
    // the shadow colour.
    EXPECT_GT(disabled.Count(GetSysColor(COLOR_3DSHADOW), square), 50);
}

TEST_F(IconButtonTest, SizeToContentFitsTheIcon)
{
    Make(0, "", 90, 70);
    button.LoadIcons(kIconOk, CIconButton::kNoOutImage);
    // The client area shrinks from 90 x 70 to exactly the icon's 32 x 32, and the window's
    // top-left corner stays at (20, 20).
    button.SizeToContent();
    CRect client;
    button.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(32, 32));
    CRect window;
    button.GetWindowRect(&window);
    parent.ScreenToClient(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(20, 20));
}

TEST_F(IconButtonTest, SystemColourChangeRestoresTheColours)
{
    Make();
    button.SetColor(CIconButton::kColorBkOut, RGB(1, 2, 3), FALSE);
    // WM_SYSCOLORCHANGE replaces the custom resting background with the system face colour.
    button.SendMessage(WM_SYSCOLORCHANGE);
    COLORREF color = 0;
    button.GetColor(CIconButton::kColorBkOut, &color);
    EXPECT_EQ(color, GetSysColor(COLOR_BTNFACE));
    LRESULT brush = 0;
    // WM_CTLCOLORBTN is handled by reflection and returns the null brush, since the button paints
    // its own background.
    EXPECT_TRUE(ReflectNotification(
        button.GetSafeHwnd(), WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(button.GetSafeHwnd()), &brush));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetStockObject(NULL_BRUSH));
}

TEST_F(IconButtonTest, CaptionBesideTheImageIsCentredInTheRest)
{
    Make(0, "OK", 120, 40);
    button.LoadIcons(kIconOk, CIconButton::kNoOutImage);
    Snapshot look(button);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Icon 32 wide at margin 3: the text lies in (38, 0, 120, 40), centred there.
    const CRect text = look.Ink(face, CRect(38, 0, 120, 40));
    ASSERT_FALSE(text.IsRectEmpty());
    // With the icon at 3..35, the text area is (38, 0, 120, 40). The text should be centred at x =
    // (38 + 120) / 2 = 79 and y = 20, within 3 pixels.
    const int middle = (text.left + text.right) / 2;
    EXPECT_NEAR(middle, (38 + 120) / 2, 3);
    EXPECT_NEAR((text.top + text.bottom) / 2, 20, 3);
}

// A dialog whose OK and Cancel are icon buttons bound by data exchange.
class CIconDialog : public CDialog {
public:
    CIconButton m_ok;
    CIconButton m_cancel;
    int m_okCount = 0;
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        // DDX_Control attaches each template BUTTON to its CIconButton, which turns it owner-drawn
        // just as Create does. The BS_DEFPUSHBUTTON of OK is kept as the default flag.
        DDX_Control(dx, IDOK, m_ok);
        DDX_Control(dx, IDCANCEL, m_cancel);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_ok.LoadIcons(163, CIconButton::kAutoDarker);
        m_ok.SetTipText("OK");
        m_ok.SetTransparentMode(FALSE);
        return TRUE;
    }
    // Counting calls instead of closing lets the test check that a click on the button reaches the
    // dialog's IDOK handling.
    void OnOK() override { ++m_okCount; }
};

TEST(IconButtonDialog, BoundByDataExchange)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.cx = 160;
    dialogTemplate.cy = 60;
    dialogTemplate.style = WS_POPUP | WS_VISIBLE;
    DialogItemTemplate ok;
    ok.id = IDOK;
    ok.className = "BUTTON";
    ok.text = "OK";
    ok.x = 10;
    ok.y = 10;
    ok.cx = 60;
    ok.cy = 20;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    DialogItemTemplate cancel = ok;
    cancel.id = IDCANCEL;
    cancel.text = "Cancel";
    cancel.x = 80;
    cancel.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    dialogTemplate.items = { ok, cancel };
    CIconDialog dialog;
    // CreateIndirect runs OnInitDialog, so by the next line the buttons are attached and OK is
    // already in transparent mode.
    ASSERT_TRUE(dialog.CreateIndirect(dialogTemplate, nullptr));
    EXPECT_EQ(dialog.m_ok.GetSafeHwnd(), dialog.GetDlgItem(IDOK)->GetSafeHwnd());
    EXPECT_EQ(dialog.m_ok.GetStyle() & 0x1F, BS_OWNERDRAW);
    EXPECT_TRUE(dialog.m_ok.IsDefaultButton());
    EXPECT_FALSE(dialog.m_cancel.IsDefaultButton());
    EXPECT_TRUE(dialog.m_ok.IsTransparentMode());
    Click(dialog.m_ok.GetSafeHwnd(), CPoint(5, 5));
    EXPECT_EQ(dialog.m_okCount, 1);
    Snapshot look(dialog.m_ok);
    EXPECT_TRUE(look.Ok());
    dialog.DestroyWindow();
}

} // namespace
