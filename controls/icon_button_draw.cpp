// The icon push button's owner drawing in layers: face, border, image and
// caption, by the pressed, hot, focused and disabled states.

#include "controls/icon_button.h"
#include "platform/gdi/system_colors.h"

// Rebuilds the pressed, focused and disabled flags from itemState on every paint, then draws in
// layers: face, border, icon, bitmap, caption, focus rectangle. The order matters: each image
// drawer narrows captionRect, so the caption is laid out in the space the image leaves.
void CIconButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    if (!dc)
        return;
    const UINT state = drawItem->itemState;
    // In check-box mode the checked state keeps the button looking pressed; otherwise an open
    // popup menu does, but only while a menu is loaded.
    if (m_checkBoxMode)
        m_pressed = ((state & ODS_SELECTED) || m_checked) ? TRUE : FALSE;
    else
        m_pressed = ((state & ODS_SELECTED) || (m_menu.GetSafeHmenu() && m_menuShowing)) ? TRUE : FALSE;
    m_focused = (state & ODS_FOCUS) ? TRUE : FALSE;
    m_disabled = (state & ODS_DISABLED) ? TRUE : FALSE;

    CRect item(drawItem->rcItem);
    dc->SetBkMode(TRANSPARENT);
    if (m_transparent)
        PaintBackground(dc);
    else
        DrawButtonBackground(dc, &item);
    DrawButtonBorder(dc, &item);

    CString caption;
    GetWindowText(caption);
    // Starts as the whole item; PrepareImageRect trims it beside, above or below the image before
    // DrawButtonText centres the caption in what remains.
    CRect captionRect(drawItem->rcItem);
    if (m_icons[0].icon)
        DrawButtonIcon(dc, !caption.IsEmpty(), &drawItem->rcItem, &captionRect, m_pressed, m_disabled);
    if (m_bitmaps[0].bitmap) {
        // When a monochrome bitmap is blitted into this colour DC, its 1 bits take the DC's
        // background colour, so white leaves the face unchanged under the SRCAND pass.
        dc->SetBkColor(RGB(255, 255, 255));
        DrawButtonBitmap(dc, !caption.IsEmpty(), &drawItem->rcItem, &captionRect, m_pressed, m_disabled);
    }
    if (!caption.IsEmpty())
        DrawButtonText(dc, caption.GetString(), &drawItem->rcItem, &captionRect, m_pressed, m_disabled);
    // A flat button draws the focus rectangle only after SetFocusInFlat; it sits 3 pixels inside
    // the item.
    if (m_focused && (!m_flat || m_drawFlatFocus)) {
        CRect focus(drawItem->rcItem);
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(&focus);
    }
}

DWORD CIconButton::DrawButtonBackground(CDC* dc, CRect* rect)
{
    // A non-flat button that is focused or default gets a 1-pixel black frame. The rect shrinks by
    // one so that the fill, and the border drawn next through the same pointer, stay inside that
    // frame.
    if (!m_flat && (m_focused || m_isDefault)) {
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(rect, &black);
        rect->DeflateRect(1, 1);
    }
    COLORREF color;
    // Hover or pressed wins over focus, and focus wins over the plain out colour.
    if (m_mouseOver || m_pressed)
        color = m_colors[kColorBkIn];
    else if (m_focused)
        color = m_colors[kColorBkFocus];
    else
        color = m_colors[kColorBkOut];
    dc->FillSolidRect(rect, color);
    return kIconButtonOk;
}

DWORD CIconButton::DrawButtonBorder(CDC* dc, CRect* rect)
{
    const CRect& r = *rect;
    // A raised, non-flat button gets a 2-pixel edge: highlight and light on the top and left, dark
    // shadow and shadow on the bottom and right. A flat button shows a thin raised edge only while
    // hovered. When pressed, a non-flat button gets a shadow frame and a flat one a sunken edge.
    if (!m_pressed) {
        if (!m_flat) {
            CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHILIGHT));
            CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT));
            CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            CPen darkShadow(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
            CPen* oldPen = dc->SelectObject(&highlight);
            dc->MoveTo(r.left, r.bottom - 1);
            dc->LineTo(r.left, r.top);
            dc->LineTo(r.right, r.top);
            dc->SelectObject(&light);
            dc->MoveTo(r.left + 1, r.bottom - 1);
            dc->LineTo(r.left + 1, r.top + 1);
            dc->LineTo(r.right, r.top + 1);
            dc->SelectObject(&darkShadow);
            dc->MoveTo(r.left, r.bottom - 1);
            dc->LineTo(r.right - 1, r.bottom - 1);
            // LineTo stops short of its end point, so aiming at top - 1 carries the right edge up
            // through the top row.
            dc->LineTo(r.right - 1, r.top - 1);
            dc->SelectObject(&shadow);
            dc->MoveTo(r.left + 1, r.bottom - 2);
            dc->LineTo(r.right - 2, r.bottom - 2);
            dc->LineTo(r.right - 2, r.top);
            dc->SelectObject(oldPen);
        } else if (m_mouseOver && m_drawBorder) {
            dc->Draw3dRect(rect, GetSysColor(COLOR_BTNHILIGHT), GetSysColor(COLOR_BTNSHADOW));
        }
    } else if (!m_flat) {
        CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
        dc->FrameRect(rect, &shadow);
    } else if (m_drawBorder) {
        dc->Draw3dRect(rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHILIGHT));
    }
    return kIconButtonOk;
}

// Places the image inside the item and moves the caption edges out of its way. Example, horizontal
// with caption: item 100x40, icon 32x32, margin 3 gives image left 3, top (40-32)/2 = 4, and
// caption left 35.
void CIconButton::PrepareImageRect(BOOL hasCaption, const RECT* item, CRect* caption, BOOL pressed, int width,
    int height, CRect* image) const
{
    const CRect itemRect(*item);
    *image = itemRect;
    switch (m_align) {
    case kAlignHorizontal:
        if (hasCaption) {
            image->left += m_imageMargin.x;
            caption->left += width + m_imageMargin.x;
        } else {
            image->left += (image->Width() - width) / 2;
        }
        image->top += (image->Height() - height) / 2;
        break;
    case kAlignHorizontalRight: {
        const int captionWidth = caption->Width();
        if (hasCaption) {
            // With the item's left at 0, width 100, image 32 and margin 3, the caption spans 3..65
            // and the image starts at 100-32-3 = 65.
            caption->right = captionWidth - width - m_imageMargin.x;
            caption->left = m_imageMargin.x;
            image->left = itemRect.right - width - m_imageMargin.x;
        } else {
            image->left += (image->Width() - width) / 2;
        }
        image->top += (image->Height() - height) / 2;
        break;
    }
    case kAlignVertical:
        image->left += (image->Width() - width) / 2;
        if (hasCaption) {
            // The image goes at the margin from the top, and the caption starts the image's height
            // below its old top.
            image->top = m_imageMargin.y;
            caption->top += height;
        } else {
            image->top += (image->Height() - height) / 2;
        }
        break;
    default: // overlap: the image at the face's top-left corner
        break;
    }
    // In check-box mode pressed means checked, and a checked image stays in place.
    if (pressed && !m_checkBoxMode)
        image->OffsetRect(m_pressedOffset.x, m_pressedOffset.y);
}

int CIconButton::ImageIndex(BOOL pressed, bool hasOut) const
{
    if (!hasOut)
        return 0;
    if (m_checkBoxMode)
        return pressed ? 0 : 1;
    return (m_mouseOver || pressed) ? 0 : 1;
}

void CIconButton::DrawButtonIcon(
    CDC* dc, BOOL hasCaption, RECT* item, CRect* caption, BOOL pressed, BOOL disabled)
{
    // The position comes from the in image's size, but the drawn size is the chosen image's own,
    // so both images share a top-left corner.
    const int index = ImageIndex(pressed, m_icons[1].icon != nullptr);
    CRect image;
    PrepareImageRect(hasCaption, item, caption, pressed, m_icons[0].width, m_icons[0].height, &image);
    dc->DrawState(image.TopLeft(), CSize(m_icons[index].width, m_icons[index].height), m_icons[index].icon,
        DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL), static_cast<CBrush*>(nullptr));
}

void CIconButton::DrawButtonBitmap(
    CDC* dc, BOOL hasCaption, RECT* item, CRect* caption, BOOL pressed, BOOL disabled)
{
    const int index = ImageIndex(pressed, m_bitmaps[1].bitmap != nullptr);
    const BitmapRecord& record = m_bitmaps[index];
    CRect image;
    PrepareImageRect(hasCaption, item, caption, pressed, m_bitmaps[0].width, m_bitmaps[0].height, &image);
    CDC bitmapDC;
    CDC maskDC;
    bitmapDC.CreateCompatibleDC(dc);
    maskDC.CreateCompatibleDC(dc);
    // SRCAND with the mask, then SRCPAINT with the bitmap: pixels where the mask is white and the
    // bitmap black keep the face, and the rest take the bitmap's colours.
    HGDIOBJ oldBitmap = bitmapDC.SelectObject(record.bitmap);
    HGDIOBJ oldMask = maskDC.SelectObject(record.mask);
    // For the disabled look, the image is first composed on a white work bitmap, which DrawState
    // then renders with DSS_DISABLED.
    if (!disabled || !m_disabledBitmapLook) {
        dc->BitBlt(image.left, image.top, record.width, record.height, &maskDC, 0, 0, SRCAND);
        dc->BitBlt(image.left, image.top, record.width, record.height, &bitmapDC, 0, 0, SRCPAINT);
    } else {
        CDC workDC;
        CBitmap work;
        workDC.CreateCompatibleDC(dc);
        work.CreateCompatibleBitmap(dc, record.width, record.height);
        CBitmap* oldWork = workDC.SelectObject(&work);
        workDC.FillSolidRect(0, 0, record.width, record.height, RGB(255, 255, 255));
        workDC.SetBkColor(RGB(255, 255, 255));
        workDC.BitBlt(0, 0, record.width, record.height, &maskDC, 0, 0, SRCAND);
        workDC.BitBlt(0, 0, record.width, record.height, &bitmapDC, 0, 0, SRCPAINT);
        // The work bitmap is deselected before DrawState uses it, because a GDI bitmap can be
        // selected into only one DC at a time.
        workDC.SelectObject(oldWork);
        dc->DrawState(image.TopLeft(), CSize(record.width, record.height), &work, DST_BITMAP | DSS_DISABLED);
    }
    // Restores the original objects, so the record's bitmap and mask are not left selected in DCs
    // that are about to be destroyed.
    bitmapDC.SelectObject(oldBitmap);
    maskDC.SelectObject(oldMask);
}

void CIconButton::DrawButtonText(CDC* dc, LPCTSTR text, RECT*, CRect* caption, BOOL pressed, BOOL disabled)
{
    if (pressed && !m_checkBoxMode)
        caption->OffsetRect(m_pressedOffset.x, m_pressedOffset.y);
    const CRect copy = *caption;
    CRect centred = *caption;
    // DT_CALCRECT only measures the wrapped text, keeping the left and top. The offset then
    // centres it: a 62x40 caption with 40x16 text moves by (11, 12).
    dc->DrawText(text, -1, &centred, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    centred.OffsetRect((copy.Width() - centred.Width()) / 2, (copy.Height() - centred.Height()) / 2);
    dc->SetBkMode(TRANSPARENT);
    // Enabled text uses the same hover, focus and out precedence as the face fill.
    if (!disabled) {
        if (m_mouseOver || pressed) {
            dc->SetTextColor(m_colors[kColorFgIn]);
            dc->SetBkColor(m_colors[kColorBkIn]);
        } else if (m_focused) {
            dc->SetTextColor(m_colors[kColorFgFocus]);
            dc->SetBkColor(m_colors[kColorBkFocus]);
        } else {
            dc->SetTextColor(m_colors[kColorFgOut]);
            dc->SetBkColor(m_colors[kColorBkOut]);
        }
        dc->DrawText(text, -1, &centred, DT_WORDBREAK | DT_CENTER);
    } else {
        // Disabled text is etched: a highlight copy 1 pixel down and right, then a shadow copy on
        // top at the original place.
        centred.OffsetRect(1, 1);
        dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
        dc->DrawText(text, -1, &centred, DT_WORDBREAK | DT_CENTER);
        centred.OffsetRect(-1, -1);
        dc->SetTextColor(GetSysColor(COLOR_3DSHADOW));
        dc->DrawText(text, -1, &centred, DT_WORDBREAK | DT_CENTER);
    }
}
