// Drawing: memory device contexts, off-screen bitmaps and the GDI objects' ownership.
#include <gtest/gtest.h>

#include "DC.h"
#include "GdiObject.h"

// Each handle is noted inside the scope and checked after it; GetObjectType gives 0 once a handle
// no longer names a GDI object.
TEST(GdiObject, EachOwnerFreesItsHandle) {
    HGDIOBJ font = nullptr, brush = nullptr, pen = nullptr, bitmap = nullptr;
    {
        LOGFONTA desc{};
        desc.lfHeight = -11;
        desc.lfUnderline = TRUE;
        lstrcpyA(desc.lfFaceName, "MS Sans Serif");
        CFont f;
        ASSERT_TRUE(f.CreateFontIndirect(&desc));
        EXPECT_FALSE(f.CreateFontIndirect(&desc)) << "one handle per object";
        LOGFONTA back{};
        // Reading the description back from the handle shows the underline reached GDI, not just
        // the LOGFONT.
        ASSERT_GT(::GetObjectA(f.m_hObject, sizeof back, &back), 0);
        EXPECT_TRUE(back.lfUnderline);
        CBrush b(RGB(1, 2, 3));
        CPen p(PS_SOLID, 0, RGB(4, 5, 6));
        CDC screen;
        ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
        CBitmap bm;
        ASSERT_TRUE(bm.CreateCompatibleBitmap(&screen, 4, 4));
        font = f.m_hObject;
        brush = b.m_hObject;
        pen = p.m_hObject;
        bitmap = bm.m_hObject;
        for (HGDIOBJ h : {font, brush, pen, bitmap}) EXPECT_NE(::GetObjectType(h), 0u);
    }
    for (HGDIOBJ h : {font, brush, pen, bitmap}) EXPECT_EQ(::GetObjectType(h), 0u) << "freed with its owner";

    // A detached handle is the caller's.
    CBrush kept(RGB(7, 8, 9));
    // After Detach the brush's destructor frees nothing, so the test must delete the handle
    // itself.
    HGDIOBJ detached = kept.Detach();
    EXPECT_EQ(kept.m_hObject, nullptr);
    EXPECT_NE(::GetObjectType(detached), 0u);
    ::DeleteObject(detached);
}

TEST(DC, OffScreenDrawingReachesTheTargetInOneCopy) {
    CDC screen;
    ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(&screen));
    // A 24-bit target so colours read back exactly.
    BITMAPINFO info{};
    // 20 x 20 pixels, one plane, 24 bits per pixel, uncompressed.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, 20, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    CBitmap targetBitmap;
    // Attach makes the CBitmap the owner, so it destroys the section when it goes out of scope.
    ASSERT_TRUE(targetBitmap.Attach(::CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0)));
    // The old bitmap is kept so it can be selected back at the end; a bitmap still selected into a
    // DC cannot be deleted.
    HGDIOBJ oldTarget = target.SelectObject(targetBitmap);
    CRect whole(0, 0, 20, 20);
    target.FillSolidRect(&whole, RGB(255, 255, 255));

    {
        CDC buffer;
        ASSERT_TRUE(buffer.CreateCompatibleDC(&target));
        CBitmap offscreen;
        // Made compatible with the target, not the buffer, so it takes the target's 24-bit format
        // rather than the empty DC's monochrome one.
        ASSERT_TRUE(offscreen.CreateCompatibleBitmap(&target, 10, 10));
        HGDIOBJ old = buffer.SelectObject(offscreen);
        // Draw in the target's coordinates (5,5)-(15,15) through a shifted window origin.
        buffer.SetWindowOrg(5, 5);
        CRect face(5, 5, 15, 15);
        buffer.FillSolidRect(&face, RGB(0, 0, 255));
        CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
        HGDIOBJ oldPen = buffer.SelectObject(pen);
        // Pixels (5,14) through (13,14) turn red; the checks at x 13 and 14 fix both ends.
        buffer.MoveTo(5, 14);
        buffer.LineTo(14, 14);  // the end point is not drawn
        buffer.SelectObject(oldPen);
        EXPECT_EQ(::GetPixel(target, 7, 7), RGB(255, 255, 255))
            << "nothing reaches the target before the copy";
        // Source (5,5) is logical, i.e. buffer pixel (0,0); the 10 x 10 block lands on target
        // (5,5)-(15,15).
        EXPECT_TRUE(target.BitBlt(5, 5, 10, 10, &buffer, 5, 5, SRCCOPY));
        // Deselected before the closing brace destroys the bitmap.
        buffer.SelectObject(old);
    }
    EXPECT_EQ(::GetPixel(target, 7, 7), RGB(0, 0, 255));
    // Just outside the copied block, so it keeps the white fill.
    EXPECT_EQ(::GetPixel(target, 4, 4), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(target, 5, 14), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(target, 13, 14), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(target, 14, 14), RGB(0, 0, 255));
    CRect clip;
    EXPECT_NE(target.GetClipBox(&clip), ERROR);
    EXPECT_EQ(clip, CRect(0, 0, 20, 20));
    target.SelectObject(oldTarget);
}

TEST(DC, TextMeasureAndDrawText) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CSize empty = dc.GetTextExtent("", 0);
    CSize one = dc.GetTextExtent("Compte rendu", 12);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    CRect r(0, 0, 0, 0);
    // DT_CALCRECT only measures into r and draws nothing.
    dc.DrawText("Compte rendu", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Width(), one.cx);
    EXPECT_EQ(r.Height(), one.cy);
    CDC none;
    EXPECT_EQ(none.GetTextExtent("x", 1).cx, 0) << "no device context: nothing measured, no call";
}
