// The icon push button's images: icons and bitmaps with their masks, and the
// darker or gray copies it derives for the pointer-out look.

#include <algorithm>

#include "controls/drawn_menu.h"
#include "controls/icon_button.h"
#include "platform/base/resource_script.h"
#include "platform/gdi/icon.h"

namespace {

// Factor passed to CDrawnMenu::DarkenColor for kAutoDarker copies; how much it darkens is decided
// there.
constexpr double kDarkerFactor = 0.25;

COLORREF GrayColor(COLORREF color)
{
    // Weighted luminance. Example: RGB(200,100,50) gives 59.8 + 58.7 + 5.7 = 124.2, truncated to
    // gray 124.
    const int luminance
        = static_cast<int>(GetRValue(color) * 0.299 + GetGValue(color) * 0.587 + GetBValue(color) * 0.114);
    // The weights sum to 1, so the value stays within 0..255; the clamp bounds it either way.
    const int gray = std::clamp(luminance, 0, 255);
    return RGB(gray, gray, gray);
}

COLORREF DerivedColor(COLORREF color, bool gray)
{
    return gray ? GrayColor(color) : CDrawnMenu::DarkenColor(color, kDarkerFactor);
}

BOOL IconSize(HICON icon, int* width, int* height)
{
    // GetIconInfo hands back the icon's own mask and color bitmaps, which the caller owns, so both
    // are deleted before returning.
    ICONINFO info;
    if (!GetIconInfo(icon, &info))
        return FALSE;
    *width = static_cast<int>(info.xHotspot * 2);
    *height = static_cast<int>(info.yHotspot * 2);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return TRUE;
}

} // namespace

void CIconButton::FreeResources(BOOL checkForNull)
{
    // With TRUE the held handles are destroyed. With FALSE they are only forgotten and stay alive.
    if (checkForNull) {
        for (IconRecord& record : m_icons) {
            if (record.icon)
                DestroyIcon(record.icon);
        }
        for (BitmapRecord& record : m_bitmaps) {
            if (record.bitmap)
                DeleteObject(record.bitmap);
            if (record.mask)
                DeleteObject(record.mask);
        }
    }
    // Each record is reset to its default, so later code sees null handles and zero sizes.
    for (IconRecord& record : m_icons)
        record = IconRecord();
    for (BitmapRecord& record : m_bitmaps)
        record = BitmapRecord();
}

DWORD CIconButton::LoadIcons(int idIn, int idOut)
{
    // Zero sizes make LoadImage use the size stored in the resource.
    return LoadIcons(idIn, 0, 0, idOut, 0, 0);
}

DWORD CIconButton::LoadIcons(int idIn, int cxIn, int cyIn, int idOut, int cxOut, int cyOut)
{
    const HINSTANCE module = AfxGetResourceHandle();
    auto in = static_cast<HICON>(LoadImage(module, static_cast<UINT>(idIn), IMAGE_ICON, cxIn, cyIn, 0));
    HICON out = nullptr;
    // kAutoDarker and kAutoGray are passed on as handle values rather than loaded. SetIcons
    // recognises them by the handle's integer value.
    if (idOut == kAutoDarker || idOut == kAutoGray)
        out = reinterpret_cast<HICON>(static_cast<INT_PTR>(idOut));
    else if (idOut != kNoOutImage)
        out = static_cast<HICON>(LoadImage(module, static_cast<UINT>(idOut), IMAGE_ICON, cxOut, cyOut, 0));
    return SetIcons(in, out);
}

DWORD CIconButton::SetIcons(HICON in, HICON out)
{
    // The button owns every handle stored in its records, which FreeResources destroys on the next
    // Set call or on failure.
    FreeResources();
    if (in) {
        m_icons[0].icon = in;
        // On failure, in is already stored in m_icons[0], so FreeResources destroys it along with
        // everything else.
        if (!IconSize(in, &m_icons[0].width, &m_icons[0].height)) {
            FreeResources();
            return kIconButtonInvalidResource;
        }
        const auto special = reinterpret_cast<INT_PTR>(out);
        if (special == kAutoDarker || special == kAutoGray) {
            // The copy takes in's size. If the copy cannot be made, the button simply has no
            // pointer-out icon and the call still succeeds.
            HICON derived = CreateDerivedIcon(in, special == kAutoGray);
            if (derived) {
                m_icons[1].icon = derived;
                m_icons[1].width = m_icons[0].width;
                m_icons[1].height = m_icons[0].height;
            }
        } else if (out) {
            // A caller-supplied out icon is measured on its own and may differ in size from in.
            m_icons[1].icon = out;
            if (!IconSize(out, &m_icons[1].width, &m_icons[1].height)) {
                FreeResources();
                return kIconButtonInvalidResource;
            }
        }
    }
    // Repaints the button with the new images.
    Invalidate();
    return kIconButtonOk;
}

DWORD CIconButton::LoadBitmaps(int idIn, COLORREF transparentIn, int idOut, COLORREF transparentOut)
{
    const HINSTANCE module = AfxGetResourceHandle();
    auto in = static_cast<HBITMAP>(LoadImage(module, static_cast<UINT>(idIn), IMAGE_BITMAP, 0, 0, 0));
    HBITMAP out = nullptr;
    if (idOut == kAutoDarker || idOut == kAutoGray)
        out = reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(idOut));
    else if (idOut != kNoOutImage)
        out = static_cast<HBITMAP>(LoadImage(module, static_cast<UINT>(idOut), IMAGE_BITMAP, 0, 0, 0));
    return SetBitmaps(in, transparentIn, out, transparentOut);
}

DWORD CIconButton::SetBitmapRecord(BitmapRecord& record, HBITMAP bitmap, COLORREF transparent)
{
    // The handle is stored before any check, so after a failed GetObject or mask the caller's
    // FreeResources still deletes it.
    record.bitmap = bitmap;
    record.transparent = transparent;
    BITMAP info;
    if (!GetObject(bitmap, sizeof(info), &info))
        return kIconButtonInvalidResource;
    record.width = info.bmWidth;
    record.height = info.bmHeight;
    // CreateBitmapMask also turns the bitmap's transparent pixels black, and this record's drawing
    // relies on that.
    record.mask = CreateBitmapMask(bitmap, info.bmWidth, info.bmHeight, transparent);
    return record.mask ? kIconButtonOk : kIconButtonFailedMask;
}

DWORD CIconButton::SetBitmaps(HBITMAP in, COLORREF transparentIn, HBITMAP out, COLORREF transparentOut)
{
    FreeResources();
    if (in) {
        // The copy is made before the in bitmap's mask, which blackens the
        // transparent pixels of its source: made after it, the copy would
        // have no transparent pixels left and show a black face.
        const auto special = reinterpret_cast<INT_PTR>(out);
        if (special == kAutoDarker || special == kAutoGray) {
            out = CreateDerivedBitmap(in, transparentIn, special == kAutoGray);
            // The derived copy leaves transparent pixels unchanged, so the same key finds them
            // when the copy's own mask is made.
            transparentOut = transparentIn;
        }
        DWORD result = SetBitmapRecord(m_bitmaps[0], in, transparentIn);
        // out is stored only after in succeeded. Otherwise nothing owns it, so it is deleted here.
        if (result == kIconButtonOk && out)
            result = SetBitmapRecord(m_bitmaps[1], out, transparentOut);
        else if (out)
            DeleteObject(out);
        // A failure in either record frees both records, including in.
        if (result != kIconButtonOk) {
            FreeResources();
            return result;
        }
    }
    Invalidate();
    return kIconButtonOk;
}

HICON CIconButton::CreateDerivedIcon(HICON source, bool gray)
{
    ICONINFO info;
    if (!GetIconInfo(source, &info))
        return nullptr;
    const int width = static_cast<int>(info.xHotspot * 2);
    const int height = static_cast<int>(info.yHotspot * 2);
    BITMAP colorInfo;
    HICON result = nullptr;
    if (info.hbmColor && GetObject(info.hbmColor, sizeof(colorInfo), &colorInfo)) {
        // The copy has the source color bitmap's planes and bit depth, so SetPixel keeps its
        // format.
        HBITMAP derived = CreateBitmap(width, height, colorInfo.bmPlanes, colorInfo.bmBitsPixel, nullptr);
        CDC sourceDC;
        CDC targetDC;
        if (derived && sourceDC.CreateCompatibleDC(nullptr) && targetDC.CreateCompatibleDC(nullptr)) {
            HGDIOBJ oldSource = sourceDC.SelectObject(info.hbmColor);
            HGDIOBJ oldTarget = targetDC.SelectObject(derived);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const COLORREF pixel = sourceDC.GetPixel(x, y);
                    // Black stays black, which is the color that transparent icon pixels carry in
                    // the color bitmap, so the mask still lines up with the copy.
                    targetDC.SetPixel(x, y, pixel == 0 ? 0 : DerivedColor(pixel, gray));
                }
            }
            sourceDC.SelectObject(oldSource);
            targetDC.SelectObject(oldTarget);
            // The copy keeps the original mask and hotspot. CreateIconIndirect copies the bitmaps
            // it is given, which is why derived and info's bitmaps are deleted afterwards.
            ICONINFO made = info;
            made.hbmColor = derived;
            result = CreateIconIndirect(&made);
        }
        if (derived)
            DeleteObject(derived);
    }
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return result;
}

HBITMAP CIconButton::CreateDerivedBitmap(HBITMAP source, COLORREF transparent, bool gray)
{
    BITMAP info;
    if (!GetObject(source, sizeof(info), &info))
        return nullptr;
    CDC screen;
    screen.Attach(GdiCreateScreenDC());
    // Created compatible with the screen, so the copy has the screen's format rather than the
    // source's.
    HBITMAP derived = CreateCompatibleBitmap(screen.GetSafeHdc(), info.bmWidth, info.bmHeight);
    CDC sourceDC;
    CDC targetDC;
    if (!derived || !sourceDC.CreateCompatibleDC(&screen) || !targetDC.CreateCompatibleDC(&screen)) {
        if (derived)
            DeleteObject(derived);
        return nullptr;
    }
    HGDIOBJ oldSource = sourceDC.SelectObject(source);
    HGDIOBJ oldTarget = targetDC.SelectObject(derived);
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < info.bmWidth; ++x) {
            const COLORREF pixel = sourceDC.GetPixel(x, y);
            // Pixels equal to the key are copied unchanged and everything else is darkened or
            // grayed.
            targetDC.SetPixel(x, y, pixel == transparent ? pixel : DerivedColor(pixel, gray));
        }
    }
    sourceDC.SelectObject(oldSource);
    targetDC.SelectObject(oldTarget);
    // The caller owns the returned bitmap.
    return derived;
}

HBITMAP CIconButton::CreateBitmapMask(HBITMAP source, int width, int height, COLORREF transparent)
{
    // A one-bit mask, with 1 marking transparent pixels.
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    CDC sourceDC;
    CDC maskDC;
    if (!mask || !sourceDC.CreateCompatibleDC(nullptr) || !maskDC.CreateCompatibleDC(nullptr)) {
        if (mask)
            DeleteObject(mask);
        return nullptr;
    }
    HGDIOBJ oldSource = sourceDC.SelectObject(source);
    HGDIOBJ oldMask = maskDC.SelectObject(mask);
    // In a color-to-monochrome blit, source pixels equal to the background color become 1 and all
    // others become 0.
    const COLORREF oldBk = sourceDC.SetBkColor(transparent);
    maskDC.BitBlt(0, 0, width, height, &sourceDC, 0, 0, SRCCOPY);
    // In a monochrome-to-color blit, 0 bits take the text color and 1 bits the background color.
    // With white and black, the AND leaves opaque pixels unchanged and turns each transparent
    // pixel into RGB(0,0,0).
    const COLORREF oldText = sourceDC.SetTextColor(RGB(255, 255, 255));
    sourceDC.SetBkColor(RGB(0, 0, 0));
    sourceDC.BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCAND);
    // The source DC's colors and selections are restored before the DCs are destroyed.
    sourceDC.SetTextColor(oldText);
    sourceDC.SetBkColor(oldBk);
    sourceDC.SelectObject(oldSource);
    maskDC.SelectObject(oldMask);
    return mask;
}

void CIconButton::SizeToContent()
{
    // An icon takes precedence over a bitmap. The margin is zeroed so the image fills the window,
    // and SWP_NOMOVE makes the -1 position ignored.
    if (m_icons[0].icon) {
        m_imageMargin = CPoint(0, 0);
        SetWindowPos(nullptr, -1, -1, m_icons[0].width, m_icons[0].height,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    } else if (m_bitmaps[0].bitmap) {
        m_imageMargin = CPoint(0, 0);
        SetWindowPos(nullptr, -1, -1, m_bitmaps[0].width, m_bitmaps[0].height,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
}
