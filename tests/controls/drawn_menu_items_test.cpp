// The owner-drawn menu's item operations, its shared images, the off-screen
// context of its disabled items and the font of its item texts.

#include <algorithm>
#include <memory>

#include "controls/drawn_menu.h"
#include "controls/offscreen_dc.h"
#include "controls_test_util.h"
#include "platform/base/resource_script.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"

namespace {

// Tests the owner-drawn menu's item operations: inserting by position or before a command, the
// wide-text overloads, and removing items. They also check how items with images register them in
// the class-wide shared image list, which is kept in the same order as SharedCommands. Helpers
// build one-colour image lists, find a command's slot in the shared list and sample an image's
// centre pixel, so each test can check that an item's m_sharedOffset still points at its own
// colour after other items come and go. Further tests cover the off-screen DC, which holds drawing
// until its destructor, and DrawItem's font, image and check-mark placement in each look.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 16 x 15 image list of one image filled with color.
void MakeList(CImageList& list, COLORREF color)
{
    // The mask colour passed to Add below is magenta, which no fill colour here uses, so the whole
    // 16 x 15 image stays opaque.
    list.Create(16, 15, ILC_COLOR32 | ILC_MASK, 1, 1);
    CBitmap bitmap;
    // A 32-bit bitmap created without initial bits; it gets its colour through a memory DC before
    // it is added.
    bitmap.CreateBitmap(16, 15, 1, 32, nullptr);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        // The old bitmap is selected back before the scope ends, so the filled bitmap is no longer
        // held by a DC when Add reads it.
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 15, color);
        dc.SelectObject(old);
    }
    list.Add(&bitmap, RGB(255, 0, 255));
}

bool IsShared(UINT command)
{
    // The tests rely on SharedCommands being in the same order as the shared images, so a
    // command's index here is its image index in SharedImages.
    const std::vector<UINT>& shared = CDrawnMenu::SharedCommands();
    return std::find(shared.begin(), shared.end(), command) != shared.end();
}

int SharedIndex(UINT command)
{
    const std::vector<UINT>& shared = CDrawnMenu::SharedCommands();
    auto it = std::find(shared.begin(), shared.end(), command);
    // -1 when the command has no shared image, the same value an item's m_sharedOffset takes when
    // it has none.
    return it == shared.end() ? -1 : static_cast<int>(it - shared.begin());
}

// The colour of image index of list, drawn on white.
COLORREF ImageColor(CImageList* list, int index)
{
    // The canvas is white here, so transparent pixels would read white; the centre (8, 7) of the
    // 16 x 15 image is sampled to stay clear of the edges.
    Canvas canvas(16, 15);
    list->Draw(&canvas.Dc(), index, CPoint(0, 0), ILD_TRANSPARENT);
    return canvas.At(8, 7);
}

std::vector<CString> Texts(CDrawnMenu& menu)
{
    std::vector<CString> texts;
    // Texts come from each item's info in position order.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        texts.push_back(menu.GetItemInfo(static_cast<UINT>(i))->GetString());
    return texts;
}

TEST(DrawnMenuItems, InsertAtAPositionOrBeforeACommand)
{
    CDrawnMenu menu;
    ASSERT_TRUE(menu.AppendItem("A", MF_OWNERDRAW, 8101));
    ASSERT_TRUE(menu.AppendItem("B", MF_OWNERDRAW, 8102));
    // Without MF_BYPOSITION the first argument is a command: X goes in front of B.
    ASSERT_TRUE(menu.InsertItem(8102, "X", MF_OWNERDRAW, 8103));
    // With MF_BYPOSITION the first argument is a position: Y goes to the front, giving Y, A, X, B.
    ASSERT_TRUE(menu.InsertItem(0, "Y", MF_OWNERDRAW | MF_BYPOSITION, 8104));
    EXPECT_FALSE(menu.InsertItem(8999, "Z", MF_OWNERDRAW, 8105)) << "no such command";
    EXPECT_EQ(Texts(menu), (std::vector<CString> { "Y", "A", "X", "B" }));
    EXPECT_EQ(menu.GetMenuItemID(2), 8103u);
    EXPECT_TRUE(menu.GetMenuState(2, MF_BYPOSITION) & MF_OWNERDRAW);
    // A separator inserted before a command.
    ASSERT_TRUE(menu.InsertItem(8102, "", MF_OWNERDRAW, 0));
    EXPECT_TRUE(menu.GetItemInfo(3)->m_flags & MF_SEPARATOR);
    EXPECT_EQ(menu.GetMenuItemID(4), 8102u);
}

TEST(DrawnMenuItems, InsertWithAnImageListGivesTheItemItsImage)
{
    CDrawnMenu menu;
    CImageList red;
    MakeList(red, kRed);
    ASSERT_TRUE(menu.AppendItem("A", MF_OWNERDRAW, 8201));
    // Given an image list and index, the item gets its own image list (image at offset 0) and its
    // image is added to the shared list under command 8202.
    ASSERT_TRUE(menu.InsertItem(8201, "Red", MF_OWNERDRAW, 8202, &red, 0));
    ASSERT_EQ(menu.GetMenuItemID(0), 8202u);
    const CDrawnMenuItemInfo* info = menu.GetItemInfo(0);
    ASSERT_TRUE(info->m_ownImages);
    EXPECT_EQ(info->m_ownOffset, 0);
    EXPECT_EQ(ImageColor(info->m_ownImages.get(), 0), kRed);
    ASSERT_TRUE(IsShared(8202));
    EXPECT_EQ(info->m_sharedOffset, SharedIndex(8202));
    EXPECT_EQ(ImageColor(CDrawnMenu::SharedImages(), info->m_sharedOffset), kRed);
    // Deleting the item takes 8202 out of the shared list again, so the class-wide list does not
    // carry this image into later tests.
    menu.DeleteItem(8202, MF_BYCOMMAND);
}

TEST(DrawnMenuItems, WideTextFormsMatchTheNarrowOnes)
{
    CDrawnMenu menu;
    // Mixes wide and narrow overloads; the stored texts must all compare equal to the narrow
    // literals checked through Texts.
    ASSERT_TRUE(menu.AppendItem(L"설정", MF_OWNERDRAW, 8301));
    ASSERT_TRUE(menu.AppendItem("끝", MF_OWNERDRAW, 8302));
    ASSERT_TRUE(menu.InsertItem(8302, L"À propos", MF_OWNERDRAW, 8303));
    // AppendPopup returns the new submenu; its handle is kept so that the test can later check
    // that deleting the popup destroys it.
    CDrawnMenu* sub = menu.AppendPopup(L"보기");
    ASSERT_NE(sub, nullptr);
    const HMENU subHandle = sub->GetSafeHmenu();
    EXPECT_TRUE(CDrawnMenu::IsMenu(subHandle));
    EXPECT_EQ(Texts(menu), (std::vector<CString> { "설정", "À propos", "끝", "보기" }));
    // Looking up by text gives the same position whether the text is wide or narrow, and -1 when
    // no item has it.
    EXPECT_EQ(menu.GetMenuPosition(L"끝"), 2);
    EXPECT_EQ(menu.GetMenuPosition("끝"), 2);
    EXPECT_EQ(menu.GetMenuPosition(L"없음"), -1);
    EXPECT_EQ(menu.GetSubDrawnMenu(L"보기"), sub);
    // This form finds the item by its current text, 설정, and replaces that text.
    EXPECT_TRUE(menu.ModifyItem(L"설정…", L"설정", -1));
    EXPECT_EQ(menu.GetItemInfo(0)->GetString(), "설정…");
    // This form finds the item by command id 8301.
    EXPECT_TRUE(menu.ModifyItem(L"Einstellungen", 8301));
    EXPECT_EQ(menu.GetItemInfo(0)->GetString(), "Einstellungen");
    // RemoveItem and DeleteItem by text each succeed once; the second DeleteItem finds nothing,
    // and deleting the popup destroys its menu handle.
    EXPECT_TRUE(menu.RemoveItem(L"끝"));
    EXPECT_TRUE(menu.DeleteItem(L"보기"));
    EXPECT_FALSE(menu.DeleteItem(L"보기"));
    EXPECT_EQ(Texts(menu), (std::vector<CString> { "Einstellungen", "À propos" }));
    EXPECT_FALSE(CDrawnMenu::IsMenu(subHandle));
    ASSERT_TRUE(menu.AppendItem(L"\x7f", MF_OWNERDRAW, 8304));
    EXPECT_EQ(menu.GetItemInfo(2)->GetString(), "\x7f") << "the last one-byte character";
}

TEST(DrawnMenuItems, RemovingAnItemDropsItsSharedImage)
{
    CDrawnMenu menu;
    CImageList red;
    CImageList green;
    MakeList(red, kRed);
    MakeList(green, kGreen);
    // Two items with images and one without; the shared count is read once both images are in.
    ASSERT_TRUE(menu.AppendItem("Red", MF_OWNERDRAW, 8401, &red, 0));
    ASSERT_TRUE(menu.AppendItem("Green", MF_OWNERDRAW, 8402, &green, 0));
    ASSERT_TRUE(menu.AppendItem("Plain", MF_OWNERDRAW, 8403));
    // The count is compared relative to this value because the shared list is class-wide and may
    // already hold images from other menus.
    const int images = CDrawnMenu::SharedImages()->GetImageCount();
    ASSERT_TRUE(IsShared(8401) && IsShared(8402));

    // By command id: the image goes, the later images move up and the other
    // item still shows its own colour through the shared list.
    ASSERT_TRUE(menu.RemoveItem(8401, MF_BYCOMMAND));
    EXPECT_FALSE(IsShared(8401));
    EXPECT_EQ(CDrawnMenu::SharedImages()->GetImageCount(), images - 1);
    const CDrawnMenuItemInfo* info = menu.GetItemInfo(0);
    EXPECT_EQ(info->GetString(), "Green");
    // Green's offset has moved up one along with its index in SharedCommands, and the image there
    // is still green, so the list and the command order stay in step.
    EXPECT_EQ(info->m_sharedOffset, SharedIndex(8402));
    EXPECT_EQ(ImageColor(CDrawnMenu::SharedImages(), info->m_sharedOffset), kGreen);

    // By text, with delete.
    ASSERT_TRUE(menu.DeleteItem("Green"));
    EXPECT_FALSE(IsShared(8402));
    EXPECT_EQ(CDrawnMenu::SharedImages()->GetImageCount(), images - 2);
    EXPECT_EQ(Texts(menu), (std::vector<CString> { "Plain" }));
    // An unknown command and a position past the one remaining item both fail.
    EXPECT_FALSE(menu.RemoveItem(8999, MF_BYCOMMAND));
    EXPECT_FALSE(menu.RemoveItem(5, MF_BYPOSITION));
}

TEST(DrawnMenuItems, ACommandShownTwiceKeepsItsImageUntilTheLastGoes)
{
    CDrawnMenu first;
    CDrawnMenu second;
    CImageList red;
    MakeList(red, kRed);
    // The same command appears in two menus with one shared image; deleting the first item keeps
    // the image while the second still shows the command.
    ASSERT_TRUE(first.AppendItem("Red", MF_OWNERDRAW, 8501, &red, 0));
    ASSERT_TRUE(second.AppendItem("Red too", MF_OWNERDRAW, 8501, &red, 0));
    ASSERT_TRUE(first.DeleteItem(0, MF_BYPOSITION));
    EXPECT_TRUE(IsShared(8501));
    ASSERT_TRUE(second.DeleteItem(0, MF_BYPOSITION));
    EXPECT_FALSE(IsShared(8501));
}

TEST(DrawnMenuItems, ImageIndexTakesTheImageFromTheToolbarStrip)
{
    // Registers toolbar 8601, which LoadToolbar reads below; its buttons give commands 8611 to
    // 8613 images from the strip.
    ASSERT_TRUE(AfxAddResourceScript(R"(
TOOLBAR 8601 32 32 BITMAP 146
  BUTTON 8611
  BUTTON 8612
  BUTTON 8613
END
)",
        "drawn_menu_items_test"));
    CDrawnMenu menu;
    ASSERT_TRUE(menu.AppendItem("Anchor", MF_OWNERDRAW, 8611));
    // Loading the toolbar sets the menu's image size to the toolbar's 32 x 32.
    ASSERT_TRUE(menu.LoadToolbar(8601));
    ASSERT_EQ(menu.GetIconSize(), CSize(32, 32));
    // This overload takes an index into the loaded strip. Index 1 is the second image, and index 9
    // lies past the strip, so that item gets no shared image and an offset of -1.
    ASSERT_TRUE(menu.AppendItem("Second image", MF_OWNERDRAW, 8620, 1));
    ASSERT_TRUE(menu.AppendItem("Past the strip", MF_OWNERDRAW, 8621, 9));
    const CDrawnMenuItemInfo* info = menu.GetItemInfo(1);
    ASSERT_TRUE(IsShared(8620));
    EXPECT_EQ(info->m_sharedOffset, SharedIndex(8620));
    EXPECT_EQ(info->m_normalIndex, 1);
    EXPECT_FALSE(IsShared(8621));
    EXPECT_EQ(menu.GetItemInfo(2)->m_sharedOffset, -1);

    // The shared image is the strip's second image (bitmap 146 cut 32 pixels
    // wide), not its first.
    CImageList strip;
    // The reference list is loaded straight from bitmap 146 as 32-pixel-wide images, with RGB(212,
    // 208, 200) as the mask colour.
    ASSERT_TRUE(strip.Create(146, 32, 1, RGB(212, 208, 200)));
    // In an image list of the shared list's image size.
    int cx = 0;
    int cy = 0;
    // The shared list may have a size other than 32 x 32, so the reference takes the same route as
    // the menu's image: first into a 32 x 32 list, then into one of the shared size.
    ASSERT_TRUE(CDrawnMenu::SharedImages()->GetIconSize(&cx, &cy));
    const auto render = [cx, cy](CImageList& source, int index) {
        // Through a list of the menu's image size (32 x 32) into one of the
        // shared list's size.
        CImageList menuSize;
        menuSize.Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
        // ExtractIcon returns a new icon each time; Add copies it, so each icon is destroyed right
        // after.
        HICON icon = source.ExtractIcon(index);
        menuSize.Add(icon);
        DestroyIcon(icon);
        CImageList one;
        one.Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 1);
        icon = menuSize.ExtractIcon(0);
        one.Add(icon);
        DestroyIcon(icon);
        // The reference and the drawn image both start on RGB(1, 2, 3), so transparent pixels
        // compare equal.
        auto canvas = std::make_unique<Canvas>(32, 32, RGB(1, 2, 3));
        one.Draw(&canvas->Dc(), 0, CPoint(0, 0), ILD_TRANSPARENT);
        return canvas;
    };
    auto second = render(strip, 1);
    // The first image is rendered as well, to show that the shared image is not simply the strip's
    // first one.
    auto first = render(strip, 0);
    Canvas drawn(32, 32, RGB(1, 2, 3));
    CDrawnMenu::SharedImages()->Draw(&drawn.Dc(), info->m_sharedOffset, CPoint(0, 0), ILD_TRANSPARENT);
    int same = 0;
    int differentFromFirst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // All 1024 pixels must match the second image, and more than 5 must differ from the
            // first, so the check can tell the two images apart.
            same += drawn.At(x, y) == second->At(x, y);
            differentFromFirst += drawn.At(x, y) != first->At(x, y);
        }
    EXPECT_EQ(same, 32 * 32);
    EXPECT_GT(differentFromFirst, 5);
    menu.DestroyMenu();
}

TEST(MenuOffscreenDC, DrawsIntoItsRectangleAndCopiesItBackAtTheEnd)
{
    Canvas target(100, 60);
    {
        // The buffer covers (10, 10) to (50, 30) of the target, and its contents are copied back
        // when off is destroyed at the end of this block.
        COffscreenDC off(&target.Dc(), CRect(10, 10, 50, 30), OffscreenFill::None);
        // Logical coordinates of the target.
        off.FillSolidRect(10, 10, 40, 20, kGreen);
        off.FillSolidRect(20, 15, 10, 10, kRed);
        EXPECT_EQ(target.At(25, 20), kWhite) << "nothing reaches the target before the end";
    }
    // After the copy, (49, 29) is the rectangle's last pixel, while (50, 30) and (9, 9) lie
    // outside it and stay white, since CRect excludes its right and bottom edges.
    EXPECT_EQ(target.At(25, 20), kRed);
    EXPECT_EQ(target.At(10, 10), kGreen);
    EXPECT_EQ(target.At(49, 29), kGreen);
    EXPECT_EQ(target.At(50, 30), kWhite);
    EXPECT_EQ(target.At(9, 9), kWhite);
}

TEST(MenuOffscreenDC, FillsNothingItself)
{
    Canvas target(60, 40);
    target.Dc().SetBkColor(kGreen);
    {
        COffscreenDC off(&target.Dc(), CRect(0, 0, 60, 40), OffscreenFill::None);
        // Only one pixel is drawn; with OffscreenFill::None the buffer is not filled from the
        // target's background colour, so no green may reach the target.
        off.SetPixel(5, 5, kRed);
    }
    EXPECT_EQ(target.At(5, 5), kRed);
    EXPECT_EQ(target.Count(kGreen), 0) << "the target's background colour is not used";
}

// An item drawn on a DC that holds a 40-pixel font: the text is in the menu
// font, so it fits the 24-pixel item; disabled flat items too, which go
// through the off-screen context.
class DrawnMenuTextTest : public ::testing::TestWithParam<std::tuple<UINT, bool>> {
protected:
    // The draw mode is class-wide, so tear-down restores the flat look to keep this test's
    // parameter from reaching later tests.
    void TearDown() override { CDrawnMenu::SetMenuDrawMode(CDrawnMenu::kFlatLook); }
};

TEST_P(DrawnMenuTextTest, ItemTextIsInTheMenuFont)
{
    const auto [look, disabled] = GetParam();
    CDrawnMenu::SetMenuDrawMode(look);
    CDrawnMenu menu;
    ASSERT_TRUE(menu.AppendItem("WWWW gggg", MF_OWNERDRAW, 8701));
    Canvas canvas(300, 60, RGB(1, 2, 3));
    // A 40-pixel bold font is selected into the DC, so text drawn in the DC's current font would
    // overflow the 24-pixel item.
    LOGFONT big {};
    big.lfHeight = -40;
    big.lfWeight = 700;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&big));
    CFont* old = canvas.Dc().SelectObject(&font);
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_MENU;
    item.itemID = 8701;
    item.itemState = disabled ? ODS_GRAYED : 0;
    item.hDC = canvas.Dc().GetSafeHdc();
    // The item runs from y 18 to 42 on a 60-pixel canvas, which leaves room above and below to
    // catch drawing outside it.
    item.rcItem = CRect(0, 18, 300, 42);
    // DrawItem reads the item's info through itemData.
    item.itemData = reinterpret_cast<UINT_PTR>(menu.GetItemInfo(0));
    menu.DrawItem(&item);
    canvas.Dc().SelectObject(old);
    // Everything inside the item's rectangle; the text's ink a few pixels high.
    EXPECT_EQ(canvas.Ink(RGB(1, 2, 3)), CRect(0, 18, 300, 42));
    // The background is sampled near the right end, where no text falls, and the text's ink is
    // sought right of x 60, past the image column.
    const COLORREF background = canvas.At(295, 20);
    const CRect text = canvas.Ink(background, CRect(60, 18, 290, 42));
    ASSERT_FALSE(text.IsRectEmpty());
    // Ink from the 40-pixel font would be well over 20 pixels high, so a smaller height shows the
    // menu font was used.
    EXPECT_LT(text.Height(), 20);
    EXPECT_LT(text.Width(), 150);
}

// Draws item position of menu in state on canvas, as a 200 x 24 item at its top.
void DrawOn(Canvas& canvas, CDrawnMenu& menu, UINT position, UINT state)
{
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_MENU;
    item.itemID = menu.GetMenuItemID(static_cast<int>(position));
    item.itemState = state;
    item.hDC = canvas.Dc().GetSafeHdc();
    item.rcItem = CRect(0, 0, 200, 24);
    item.itemData = reinterpret_cast<UINT_PTR>(menu.GetItemInfo(position));
    menu.DrawItem(&item);
}

TEST(DrawnMenuItems, ASwatchIsTheFillFramedInTheBorderAmidTheImage)
{
    CDrawnMenu menu;
    ASSERT_TRUE(menu.AppendItem("Swatch", MF_OWNERDRAW, 8901));
    // This ModifyItem overload makes the item a swatch: fill kRed, border kGreen, 10 x 8.
    ASSERT_TRUE(menu.ModifyItem("Swatch", 8901, kRed, kGreen, 10, 8));
    Canvas canvas(200, 24);
    DrawOn(canvas, menu, 0, 0);
    // The flat look's image at (3, 4), 16 x 15.
    const CRect frame = canvas.InkOf(kGreen, CRect(0, 0, 24, 24));
    // The frame is centred in the 16 x 15 image at (3, 4): left 3 + (16 - 10) / 2 = 6, top 4 + (15
    // - 8) / 2 = 7 (rounded down); the fill lies one pixel inside the frame.
    EXPECT_EQ(frame, CRect(6, 7, 16, 15));
    EXPECT_EQ(canvas.InkOf(kRed, frame), CRect(7, 8, 15, 14));
}

// The image 2 pixels inside its box in the classic look, centred in the image
// column in the flat one; a checked item without an image shows both arms of
// the mark there.
class DrawnMenuLookTest : public ::testing::TestWithParam<UINT> {
protected:
    void TearDown() override { CDrawnMenu::SetMenuDrawMode(CDrawnMenu::kFlatLook); }
};

TEST_P(DrawnMenuLookTest, ImageAndCheckMarkSitInTheImageColumn)
{
    const UINT look = GetParam();
    CDrawnMenu::SetMenuDrawMode(look);
    CDrawnMenu menu;
    CImageList green;
    MakeList(green, kGreen);
    ASSERT_TRUE(menu.AppendItem("Image", MF_OWNERDRAW, 8801, &green, 0));
    ASSERT_TRUE(menu.AppendItem("Checked", MF_OWNERDRAW, 8802));
    Canvas image(200, 24);
    DrawOn(image, menu, 0, 0);
    // Classic puts the 16 x 15 image at x 2 to 18 and flat at x 3 to 19; both put it at y 4 to 19
    // in the 24-pixel item.
    EXPECT_EQ(image.InkOf(kGreen, image.All()),
        look == CDrawnMenu::kClassicLook ? CRect(2, 4, 18, 19) : CRect(3, 4, 19, 19));
    Canvas check(200, 24);
    DrawOn(check, menu, 1, ODS_CHECKED);
    // A mark with both arms spans at least 9 pixels of menu text colour within the left 24 x 24
    // column.
    EXPECT_GE(check.InkOf(GetSysColor(COLOR_MENUTEXT), CRect(0, 0, 24, 24)).Width(), 9);
}

// Four runs: each look with the item enabled and with it grayed.
INSTANTIATE_TEST_SUITE_P(Looks, DrawnMenuTextTest,
    ::testing::Combine(
        ::testing::Values(CDrawnMenu::kFlatLook, CDrawnMenu::kClassicLook), ::testing::Bool()));

INSTANTIATE_TEST_SUITE_P(
    Looks, DrawnMenuLookTest, ::testing::Values(CDrawnMenu::kFlatLook, CDrawnMenu::kClassicLook));

} // namespace
