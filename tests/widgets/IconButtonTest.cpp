// The flat icon button on a real dialog under Wine: its looks read back pixel by pixel, hover
// tracking through the mouse capture, clicks, the icons and GDI objects it must give back, and
// the off-screen buffer it draws through.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "WidgetTestResources.h"
#include "framework/Button.h"
#include "framework/DataExchange.h"
#include "framework/Dialog.h"
#include "framework/ObjectTally.h"
#include "framework/WinApp.h"
#include "res/resource.h"
#include "tests/support/Pump.h"
#include "tests/support/ScreenDpi.h"
#include "tests/support/SeamRestore.h"
#include "widgets/BufferedDC.h"
#include "widgets/IconButton.h"

namespace {

// Paints what no drawing of the button uses, so untouched pixels stand out.
constexpr COLORREF kUntouched = RGB(255, 0, 255);
// A caption colour found in none of the program's icons, so caption pixels can be told apart.
constexpr COLORREF kCaptionInk = RGB(0, 160, 0);
// The buttons load their icons at the system's large-icon size: 32 at 96 DPI, 48 at 144, 64 at
// 192. The dialog grows with the resolution too, and the layout below holds at each.
const int kIconSize = screen_dpi::Scaled(32);
// Where the caption's box starts when there is an icon: right after it (3 pixels, the icon).
const int kCaptionBoxLeft = 3 + kIconSize;

class CProbeButton : public CIconButton {
public:
    using CIconButton::m_bHover;
    using CIconButton::m_faceColor;
    using CIconButton::m_hIcon;
    using CIconButton::m_iconHeight;
    using CIconButton::m_iconWidth;
    using CIconButton::m_textColor;

    int m_draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++m_draws;
        CIconButton::DrawItem(item);
    }
};

// The test dialog, opened modeless so each test can drive it step by step. Like the program's
// conversion dialog it binds its icon buttons with DDX_Control and gives them their icons in
// OnInitDialog, at every opening.
class CButtonHost : public CDialog {
public:
    CButtonHost() : CDialog(IDD_ICON_BUTTONS) {}

    CProbeButton m_report;
    CProbeButton m_bare;
    int m_reportClicks = 0;
    int m_plainClicks = 0;

    BOOL Open() {
        HWND dialog = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), nullptr,
                                           &InitProc, reinterpret_cast<LPARAM>(this));
        if (!dialog || m_hWnd != dialog) return FALSE;
        ShowWindow(SW_SHOW);
        ::SetForegroundWindow(dialog);
        UpdateWindow();
        return TRUE;
    }
    void Close() {
        if (m_hWnd) DestroyWindow();
    }

    BOOL OnInitDialog() override {
        BOOL result = CDialog::OnInitDialog();
        m_report.SetIconResource(IDI_REPORT_ICON);
        m_bare.SetIconResource(IDI_CLIPBOARD_ICON);
        return result;
    }

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_CAPTIONED_BUTTON, m_report);
        DDX_Control(dx, IDC_BARE_BUTTON, m_bare);
    }
    void OnReport() { ++m_reportClicks; }
    void OnPlain() { ++m_plainClicks; }
    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK InitProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
        if (message != WM_INITDIALOG) return FALSE;
        auto* host = reinterpret_cast<CButtonHost*>(lParam);
        return host->SubclassWindow(hwnd) ? host->OnInitDialog() : FALSE;
    }
};
BEGIN_MESSAGE_MAP(CButtonHost, CDialog)
    ON_BN_CLICKED(IDC_CAPTIONED_BUTTON, &CButtonHost::OnReport)
    ON_BN_CLICKED(IDC_PLAIN_BUTTON, &CButtonHost::OnPlain)
END_MESSAGE_MAP()

// A 24-bit bitmap in a memory device context, so colours read back exactly.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = kUntouched) : m_width(width), m_height(height) {
        m_dc.CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_bitmap.AttachCreated(::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_old = m_dc.SelectObject(m_bitmap);
        CRect all(0, 0, width, height);
        m_dc.FillSolidRect(&all, fill);
    }
    ~Canvas() { m_dc.SelectObject(m_old); }

    CDC& Dc() { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }

    // The smallest rectangle holding every pixel of `area` that `ink` picks; empty when none.
    CRect InkBox(const CRect& area, const std::function<bool(COLORREF)>& ink) const {
        CRect box(area.right, area.bottom, area.left, area.top);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (ink(At(x, y)))
                    box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                                std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1));
        return box.IsRectEmpty() ? CRect() : box;
    }
    // Whether `area` holds the same pixels here and in `other`.
    bool SameAs(const Canvas& other, const CRect& area) const {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) != other.At(x, y)) return false;
        return true;
    }
    CRect All() const { return CRect(0, 0, m_width, m_height); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    int m_width, m_height;
};

CRect ClientOf(const CWnd& wnd) {
    CRect r;
    wnd.GetClientRect(&r);
    return r;
}

// The button's picture the way the system asks for it: WM_PRINTCLIENT makes the button send its
// parent WM_DRAWITEM (with its own pressed, focus and disabled state) on our device context, and
// the parent reflects it back to the button.
std::unique_ptr<Canvas> Render(CWnd& button) {
    CRect client = ClientOf(button);
    auto canvas = std::make_unique<Canvas>(client.Width(), client.Height());
    button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->Dc().GetSafeHdc()), PRF_CLIENT);
    return canvas;
}

// DrawItem called as the parent's reflection would call it, with a state of our choosing.
void DrawDirect(CIconButton& button, Canvas& canvas, const CRect& item, UINT state) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(button.m_hWnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = button.m_hWnd;
    dis.hDC = canvas.Dc().GetSafeHdc();
    dis.rcItem = item;
    button.DrawItem(&dis);
}

// The face colour with `icon` drawn at (x, y): what an icon's part of the button must look like.
std::unique_ptr<Canvas> FaceWithIcon(int width, int height, COLORREF face, HICON icon, int x, int y) {
    auto canvas = std::make_unique<Canvas>(width, height, face);
    canvas->Dc().DrawState(CPoint(x, y), CSize(0, 0), icon, DSS_NORMAL);
    return canvas;
}

CSize CaptionExtent(CWnd& button, const char* caption) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(button.GetFont());
    CSize size = dc.GetTextExtent(caption, lstrlenA(caption));
    dc.SelectObject(old);
    return size;
}

bool RepaintPending(const CWnd& wnd) {
    RECT r;
    return ::GetUpdateRect(wnd.m_hWnd, &r, FALSE) != FALSE;
}

LPARAM At(CPoint p) { return MAKELPARAM(p.x, p.y); }

struct Tallies {
    long icons = AfxTallyLive(TalliedKind::IconOrCursor);
    long gdi = AfxTallyLive(TalliedKind::GdiObject);
    long dcs = AfxTallyLive(TalliedKind::DeviceContext);
};

class IconButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::SetCursorPos(1000, 740);  // the real pointer stays far from the dialog
        ASSERT_TRUE(m_host.Open());
        ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == m_host.m_hWnd; }));
        m_host.m_report.m_textColor = kCaptionInk;
        m_client = ClientOf(m_host.m_report);
        m_inside = CPoint(m_client.Width() / 2, m_client.Height() / 2);
        m_outside = CPoint(-8, m_client.Height() / 2);  // over the dialog, left of the button
    }
    void TearDown() override { m_host.Close(); }

    // Lets pending paints happen, so the next RepaintPending sees only what follows.
    void Settle() {
        m_host.UpdateWindow();
        m_host.m_report.UpdateWindow();
    }
    void MoveTo(CPoint p, UINT keys = 0) { m_host.m_report.SendMessage(WM_MOUSEMOVE, keys, At(p)); }
    bool Captured() const { return ::GetCapture() == m_host.m_report.m_hWnd; }

    CButtonHost m_host;
    CRect m_client;
    CPoint m_inside, m_outside;
};

// ---- Attachment, icons and the objects given back ----

TEST_F(IconButtonTest, AttachedButtonIsOwnerDrawnAndHoldsItsIconAtTheSystemDpiLargeIconSize) {
    CProbeButton& b = m_host.m_report;
    EXPECT_EQ(b.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    EXPECT_TRUE(b.GetStyle() & WS_TABSTOP) << "only the button type changes";
    EXPECT_GT(b.m_draws, 0) << "the system asks the button to draw itself";
    for (CProbeButton* button : {&m_host.m_report, &m_host.m_bare}) {
        EXPECT_EQ(button->m_iconWidth, kIconSize);
        EXPECT_EQ(button->m_iconHeight, kIconSize);
        // The image drawn for that size, with its alpha channel, not another one stretched.
        const screen_dpi::IconShape shape = screen_dpi::ShapeOf(button->m_hIcon);
        EXPECT_EQ(shape.width, kIconSize);
        EXPECT_EQ(shape.height, kIconSize);
        EXPECT_EQ(shape.bitsPerPixel, 32);
    }
    // The button is repainted during the call, not at some later paint.
    int draws = b.m_draws;
    b.SetIconResource(IDI_CLIPBOARD_ICON);
    EXPECT_GT(b.m_draws, draws);
}

TEST_F(IconButtonTest, IconThatCannotBeLoadedLeavesNone) {
    CProbeButton& b = m_host.m_report;
    Tallies before;
    b.SetIconResource(IDI_NO_SUCH_ICON);
    EXPECT_EQ(b.m_hIcon.GetSafeHandle(), nullptr);
    EXPECT_EQ(b.m_iconWidth, 0);
    EXPECT_EQ(b.m_iconHeight, 0);
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), before.icons - 1) << "the previous icon was destroyed";
}

// Each dialog opening gives the button its icon again: the one it holds is kept, not loaded
// anew (loading and destroying costs memory under Wine that is never given back); another icon
// replaces it and the old one is destroyed.
TEST_F(IconButtonTest, TheIconItHoldsIsKeptAnotherReplacesIt) {
    CProbeButton& b = m_host.m_report;
    const HICON held = b.m_hIcon.GetSafeHandle();
    ASSERT_NE(held, nullptr);
    Tallies before;
    const int draws = b.m_draws;
    b.SetIconResource(IDI_REPORT_ICON);
    EXPECT_EQ(b.m_hIcon.GetSafeHandle(), held) << "loaded again";
    EXPECT_GT(b.m_draws, draws) << "repainted at once all the same";
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), before.icons);

    b.SetIconResource(IDI_CLIPBOARD_ICON);
    EXPECT_NE(b.m_hIcon.GetSafeHandle(), nullptr);
    EXPECT_NE(b.m_hIcon.GetSafeHandle(), held);
    EXPECT_FALSE(::DestroyIcon(held)) << "the replaced icon is still alive";
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), before.icons);
}

TEST(IconButton, ReopeningTheSameButtonsLeaksNothing) {
    Tallies before;
    {
        CButtonHost host;
        for (int opening = 0; opening < 10; ++opening) {
            ASSERT_TRUE(host.Open());
            Render(host.m_report);
            host.Close();
            EXPECT_EQ(host.m_report.m_hWnd, nullptr);
        }
        EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), before.icons + 2) << "one icon per button object";
    }
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), before.icons) << "the destructor destroys the icon";
    EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), before.gdi);
    EXPECT_EQ(AfxTallyLive(TalliedKind::DeviceContext), before.dcs);
}

TEST_F(IconButtonTest, DrawingLeaksNothing) {
    CProbeButton& b = m_host.m_report;
    Tallies before;
    const UINT states[] = {0, ODS_SELECTED, ODS_DISABLED, ODS_SELECTED | ODS_FOCUS};
    for (int i = 0; i < 40; ++i) {
        b.m_bHover = (i % 2) != 0;
        Canvas canvas(m_client.Width(), m_client.Height());
        DrawDirect(b, canvas, m_client, states[i % 4]);
        Render(m_host.m_bare);
    }
    EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), before.gdi);
    EXPECT_EQ(AfxTallyLive(TalliedKind::DeviceContext), before.dcs);
}

// ---- Looks ----

enum class Edge { Face, Highlight, Shadow };

struct BorderCase {
    const char* name;
    BOOL hover;
    UINT state;
    Edge topLeft;      // left column and top row
    Edge bottomRight;  // right column and bottom row, and the two corners both lines touch
};

TEST_F(IconButtonTest, BorderFollowsHoverAndPress) {
    CProbeButton& b = m_host.m_report;
    const BorderCase cases[] = {
        {"at rest", FALSE, 0, Edge::Face, Edge::Face},
        {"hovered: raised", TRUE, 0, Edge::Highlight, Edge::Shadow},
        {"pressed: sunken", FALSE, ODS_SELECTED, Edge::Shadow, Edge::Highlight},
        {"pressed while hovered: sunken", TRUE, ODS_SELECTED, Edge::Shadow, Edge::Highlight},
        {"focused: no border", FALSE, ODS_FOCUS, Edge::Face, Edge::Face},
    };
    auto colour = [&](Edge e) {
        return e == Edge::Highlight ? ::GetSysColor(COLOR_BTNHIGHLIGHT)
               : e == Edge::Shadow  ? ::GetSysColor(COLOR_BTNSHADOW)
                                    : b.m_faceColor;
    };
    ASSERT_NE(colour(Edge::Highlight), colour(Edge::Shadow));
    ASSERT_NE(colour(Edge::Face), colour(Edge::Shadow));
    const int l = 0, t = 0, r = m_client.right, bt = m_client.bottom;
    const int midX = r / 2, midY = bt / 2;
    for (const BorderCase& c : cases) {
        SCOPED_TRACE(c.name);
        b.m_bHover = c.hover;
        Canvas canvas(r, bt);
        DrawDirect(b, canvas, m_client, c.state);
        EXPECT_EQ(canvas.At(l, midY), colour(c.topLeft));
        EXPECT_EQ(canvas.At(midX, t), colour(c.topLeft));
        EXPECT_EQ(canvas.At(l, t), colour(c.topLeft));
        EXPECT_EQ(canvas.At(r - 1, midY), colour(c.bottomRight));
        EXPECT_EQ(canvas.At(midX, bt - 1), colour(c.bottomRight));
        EXPECT_EQ(canvas.At(l, bt - 1), colour(c.bottomRight));
        EXPECT_EQ(canvas.At(r - 1, t), colour(c.bottomRight));
        EXPECT_EQ(canvas.At(r - 1, bt - 1), colour(c.bottomRight));
        EXPECT_EQ(canvas.At(l + 1, midY), b.m_faceColor) << "one pixel thin";
        EXPECT_EQ(canvas.At(midX, t + 1), b.m_faceColor);
    }
}

TEST_F(IconButtonTest, IconSitsThreePixelsInCentredVerticallyAndMovesWhenPressed) {
    CProbeButton& b = m_host.m_report;
    const int w = m_client.Width(), h = m_client.Height();
    const int y = (h - kIconSize) / 2;  // the button is lower than the icon: rounds toward zero
    const CRect iconBand(0, 0, kCaptionBoxLeft, h);

    auto rest = Render(b);
    auto expected = FaceWithIcon(w, h, b.m_faceColor, b.m_hIcon, 3, y);
    EXPECT_TRUE(rest->SameAs(*expected, iconBand));

    b.SendMessage(BM_SETSTATE, TRUE);
    auto pressed = Render(b);
    b.SendMessage(BM_SETSTATE, FALSE);
    auto shifted = FaceWithIcon(w, h, b.m_faceColor, b.m_hIcon, 4, y + 1);
    EXPECT_TRUE(pressed->SameAs(*shifted, CRect(1, 1, kCaptionBoxLeft, h - 1))) << "inside the border";
    EXPECT_FALSE(pressed->SameAs(*expected, CRect(1, 1, kCaptionBoxLeft, h - 1)));

    // The caption moves by the same pixel.
    auto ink = [](COLORREF c) { return c == kCaptionInk; };
    CRect restInk = rest->InkBox(rest->All(), ink), pressedInk = pressed->InkBox(pressed->All(), ink);
    ASSERT_FALSE(restInk.IsRectEmpty());
    restInk.OffsetRect(1, 1);
    EXPECT_EQ(pressedInk, restInk);
}

struct CaptionCase {
    const char* caption;
    bool icon;
    int boxLeft;  // where the box the caption is centred in starts
};

TEST_F(IconButtonTest, CaptionIsCentredInTheSpaceBesideTheIcon) {
    CProbeButton& b = m_host.m_report;
    const int w = m_client.Width(), h = m_client.Height();
    const CaptionCase cases[] = {
        {"Compte rendu", true, kCaptionBoxLeft},
        // Wider than the space beside the icon: it reaches as far left of the space as right.
        {"Coller dans clipboard", true, kCaptionBoxLeft},
        {"Compte rendu", false, 0},  // no icon: centred in the whole button
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.caption);
        b.SetWindowText(c.caption);
        b.SetIconResource(c.icon ? IDI_REPORT_ICON : IDI_NO_SUCH_ICON);
        CSize text = CaptionExtent(b, c.caption);
        const int boxWidth = w - c.boxLeft;
        const int left = c.boxLeft + (boxWidth - text.cx) / 2;
        const int top = (h - text.cy) / 2;
        if (c.boxLeft > 0 && text.cx > boxWidth) {
            ASSERT_LT(left, c.boxLeft);
        }

        auto canvas = Render(b);
        CRect ink = canvas->InkBox(canvas->All(), [](COLORREF p) { return p == kCaptionInk; });
        ASSERT_FALSE(ink.IsRectEmpty());
        // The glyphs' ink lies inside the measured text box, less a pixel or two of side bearing.
        EXPECT_GE(ink.left, left);
        EXPECT_LE(ink.left, left + 2);
        EXPECT_LE(ink.right, std::min<int>(left + text.cx, w));
        EXPECT_GE(ink.right, std::min<int>(left + text.cx, w) - 2);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + text.cy);
    }
}

TEST_F(IconButtonTest, WithoutCaptionTheIconIsCentred) {
    CProbeButton& b = m_host.m_bare;
    CRect client = ClientOf(b);
    auto canvas = Render(b);
    auto expected = FaceWithIcon(client.Width(), client.Height(), b.m_faceColor, b.m_hIcon,
                                 (client.Width() - kIconSize) / 2, (client.Height() - kIconSize) / 2);
    EXPECT_TRUE(canvas->SameAs(*expected, canvas->All()));
}

TEST_F(IconButtonTest, DisabledGreysIconAndCaption) {
    CProbeButton& b = m_host.m_report;
    const COLORREF grey[] = {b.m_faceColor, ::GetSysColor(COLOR_BTNHIGHLIGHT),
                             ::GetSysColor(COLOR_BTNSHADOW)};
    auto notGrey = [&](COLORREF p) { return p != grey[0] && p != grey[1] && p != grey[2]; };
    const CRect iconBand(0, 0, kCaptionBoxLeft, m_client.Height());
    const CRect captionBand(kCaptionBoxLeft, 0, m_client.Width(), m_client.Height());

    auto enabled = Render(b);
    EXPECT_FALSE(enabled->InkBox(iconBand, notGrey).IsRectEmpty());
    EXPECT_FALSE(enabled->InkBox(captionBand, notGrey).IsRectEmpty());

    b.EnableWindow(FALSE);
    auto disabled = Render(b);
    b.EnableWindow(TRUE);
    EXPECT_TRUE(disabled->InkBox(disabled->All(), notGrey).IsRectEmpty()) << "only the greying colours";
    Canvas face(m_client.Width(), m_client.Height(), b.m_faceColor);
    EXPECT_FALSE(disabled->SameAs(face, iconBand)) << "the icon is still there, greyed";
    EXPECT_FALSE(disabled->SameAs(face, captionBand)) << "and so is the caption";
}

TEST_F(IconButtonTest, FocusedButtonLooksUnfocused) {
    m_host.m_bare.SetFocus();
    auto unfocused = Render(m_host.m_report);
    m_host.m_report.SetFocus();
    ASSERT_EQ(::GetFocus(), m_host.m_report.m_hWnd);
    auto focused = Render(m_host.m_report);
    EXPECT_TRUE(focused->SameAs(*unfocused, focused->All()));
}

TEST_F(IconButtonTest, DrawsAtTheItemRectangleOfALargerTarget) {
    CProbeButton& b = m_host.m_report;
    b.m_bHover = TRUE;
    CRect item = m_client;
    item.OffsetRect(9, 6);
    Canvas canvas(item.right + 10, item.bottom + 10);
    // An owner-draw device context is clipped to its control.
    ::IntersectClipRect(canvas.Dc(), item.left, item.top, item.right, item.bottom);
    DrawDirect(b, canvas, item, 0);
    const int midY = item.top + item.Height() / 2, midX = item.left + item.Width() / 2;
    EXPECT_EQ(canvas.At(item.left, midY), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(midX, item.top), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(item.right - 1, midY), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(midX, item.bottom - 1), ::GetSysColor(COLOR_BTNSHADOW));
    for (CPoint out : {CPoint(item.left - 1, midY), CPoint(item.right, midY), CPoint(midX, item.top - 1),
                       CPoint(midX, item.bottom), CPoint(0, 0)})
        EXPECT_EQ(canvas.At(out.x, out.y), kUntouched) << out.x << "," << out.y;
    auto ink = canvas.InkBox(canvas.All(), [](COLORREF p) { return p == kCaptionInk; });
    EXPECT_GT(ink.left, item.left + kCaptionBoxLeft - 1);
    EXPECT_GT(ink.top, item.top);
}

TEST_F(IconButtonTest, BordersTakeNewSystemColoursFaceAndCaptionKeepTheirs) {
    CProbeButton& b = m_host.m_report;
    const int elements[] = {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    COLORREF saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = ::GetSysColor(elements[i]);
    const COLORREF changed[] = {RGB(10, 20, 30), RGB(250, 240, 100), RGB(90, 0, 40)};
    ASSERT_TRUE(::SetSysColors(3, elements, changed));
    b.m_bHover = TRUE;
    Canvas canvas(m_client.Width(), m_client.Height());
    DrawDirect(b, canvas, m_client, 0);
    ::SetSysColors(3, elements, saved);
    EXPECT_EQ(canvas.At(0, m_client.Height() / 2), changed[1]);
    EXPECT_EQ(canvas.At(m_client.Width() - 1, m_client.Height() / 2), changed[2]);
    EXPECT_EQ(canvas.At(1, 1), saved[0]) << "the face colour read when the object was made";
}

// ---- Off-screen drawing ----

HBITMAP WINAPI NoBitmap(HDC, int, int) { return nullptr; }

struct NoBitmapScope {
    NoBitmapScope() { g_bufferedDCApi.pfnCreateCompatibleBitmap = &NoBitmap; }
    SeamRestore<BufferedDCApi> restore{g_bufferedDCApi};  // made before the body replaces it
};

TEST(BufferedDC, DrawsOffScreenInTheTargetsCoordinatesAndCopiesOnce) {
    Tallies before;
    {
        Canvas target(40, 30);
        ::IntersectClipRect(target.Dc(), 10, 5, 30, 25);
        {
            CBufferedDC dc(&target.Dc());
            ASSERT_TRUE(dc.IsBuffered());
            EXPECT_NE(dc.GetSafeHdc(), target.Dc().GetSafeHdc());
            CRect face(10, 5, 30, 25);
            dc.FillSolidRect(&face, RGB(0, 0, 255));
            EXPECT_EQ(target.At(15, 10), kUntouched) << "nothing reaches the target before the end";
        }
        EXPECT_EQ(target.At(10, 5), RGB(0, 0, 255));
        EXPECT_EQ(target.At(29, 24), RGB(0, 0, 255));
        EXPECT_EQ(target.At(9, 10), kUntouched);
        EXPECT_EQ(target.At(30, 10), kUntouched);
        EXPECT_EQ(target.At(15, 4), kUntouched);
    }
    EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), before.gdi);
    EXPECT_EQ(AfxTallyLive(TalliedKind::DeviceContext), before.dcs);
}

TEST(BufferedDC, WithoutABitmapDrawsStraightOnTheTarget) {
    Tallies before;
    {
        NoBitmapScope noBitmap;
        Canvas target(40, 30);
        {
            CBufferedDC dc(&target.Dc());
            EXPECT_FALSE(dc.IsBuffered());
            EXPECT_EQ(dc.GetSafeHdc(), target.Dc().GetSafeHdc());
            CRect face(10, 5, 30, 25);
            dc.FillSolidRect(&face, RGB(0, 0, 255));
            EXPECT_EQ(target.At(15, 10), RGB(0, 0, 255));
        }
        EXPECT_NE(::GetObjectType(target.Dc().GetSafeHdc()), 0u) << "the target is not released";
        EXPECT_EQ(target.At(15, 10), RGB(0, 0, 255));
        CDC none;
        CBufferedDC nothing(&none);  // no target at all: nothing to draw on, nothing made
        EXPECT_FALSE(nothing.IsBuffered());
    }
    EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), before.gdi);
    EXPECT_EQ(AfxTallyLive(TalliedKind::DeviceContext), before.dcs);
}

TEST_F(IconButtonTest, WithoutAnOffScreenBitmapTheButtonLooksTheSame) {
    CProbeButton& b = m_host.m_report;
    b.m_bHover = TRUE;
    auto buffered = Render(b);
    Tallies before;
    {
        NoBitmapScope noBitmap;
        auto direct = Render(b);
        EXPECT_TRUE(direct->SameAs(*buffered, direct->All()));
        EXPECT_EQ(direct->At(0, m_client.Height() / 2), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), before.gdi);
    EXPECT_EQ(AfxTallyLive(TalliedKind::DeviceContext), before.dcs);
}

// ---- Hover tracking and clicks ----

TEST_F(IconButtonTest, MovingOntoTheButtonRaisesItAndMovingOffEndsIt) {
    CProbeButton& b = m_host.m_report;
    Settle();
    MoveTo(m_inside);
    EXPECT_TRUE(b.m_bHover);
    EXPECT_TRUE(Captured()) << "so the move that leaves comes here too";
    EXPECT_TRUE(RepaintPending(b));
    EXPECT_EQ(Render(b)->At(0, m_client.Height() / 2), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    Settle();

    MoveTo(CPoint(2, 2));  // still over the button: nothing changes
    EXPECT_TRUE(b.m_bHover);
    EXPECT_TRUE(Captured());
    EXPECT_FALSE(RepaintPending(b));

    MoveTo(m_outside);
    EXPECT_FALSE(b.m_bHover);
    EXPECT_FALSE(Captured());
    EXPECT_TRUE(RepaintPending(b));
    EXPECT_EQ(Render(b)->At(0, m_client.Height() / 2), b.m_faceColor);
}

TEST_F(IconButtonTest, ArrivingWithTheMouseButtonHeldGivesNoHover) {
    CProbeButton& b = m_host.m_report;
    MoveTo(m_inside, MK_LBUTTON);
    EXPECT_FALSE(b.m_bHover);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(IconButtonTest, PressingAndDraggingOutEndsHoverButKeepsTheCapture) {
    CProbeButton& b = m_host.m_report;
    MoveTo(m_inside);
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(m_inside));
    MoveTo(m_outside, MK_LBUTTON);
    EXPECT_FALSE(b.m_bHover);
    EXPECT_TRUE(Captured()) << "the press is still being tracked";
    b.SendMessage(WM_LBUTTONUP, 0, At(m_outside));
    EXPECT_EQ(m_host.m_reportClicks, 0) << "released outside: no click";
    EXPECT_FALSE(Captured());
}

TEST_F(IconButtonTest, AfterAClickTheHoverLookStaysUntilThePointerLeaves) {
    CProbeButton& b = m_host.m_report;
    MoveTo(m_inside);
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(m_inside));
    Settle();
    b.SendMessage(WM_LBUTTONUP, 0, At(m_inside));
    EXPECT_EQ(m_host.m_reportClicks, 1);
    EXPECT_FALSE(Captured()) << "the click gave the capture up";
    EXPECT_TRUE(b.m_bHover);
    EXPECT_TRUE(RepaintPending(b));
    EXPECT_EQ(Render(b)->At(0, m_client.Height() / 2), ::GetSysColor(COLOR_BTNHIGHLIGHT));

    MoveTo(m_inside);
    EXPECT_TRUE(Captured()) << "the next move over the button takes the capture again";
    MoveTo(m_outside);
    EXPECT_FALSE(b.m_bHover);
    EXPECT_FALSE(Captured());
}

TEST_F(IconButtonTest, LosingTheFocusEndsHoverAndLeavesTheCapture) {
    CProbeButton& b = m_host.m_report;
    b.SetFocus();
    MoveTo(m_inside);
    ASSERT_TRUE(b.m_bHover);
    m_host.m_bare.SetFocus();
    EXPECT_FALSE(b.m_bHover);
    EXPECT_TRUE(Captured());
    EXPECT_EQ(Render(b)->At(0, m_client.Height() / 2), b.m_faceColor);
}

TEST_F(IconButtonTest, CaptureTakenByAnotherControlIsLeftToIt) {
    CProbeButton& b = m_host.m_report;
    CWnd* plain = CWnd::FromHandle(::GetDlgItem(m_host.m_hWnd, IDC_PLAIN_BUTTON));
    ASSERT_NE(plain, nullptr);
    plain->SetFocus();
    MoveTo(m_inside);
    ASSERT_TRUE(Captured());
    Settle();
    // The space bar presses the focused push button, which takes the capture until the key is up.
    plain->SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ(::GetCapture(), plain->m_hWnd);
    EXPECT_TRUE(b.m_bHover) << "the hover look stays";
    EXPECT_TRUE(RepaintPending(b));
    plain->SendMessage(WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_EQ(m_host.m_plainClicks, 1) << "the other button's press was not cancelled";
}

TEST_F(IconButtonTest, WithNoActiveWindowThereIsNoHover) {
    CProbeButton& b = m_host.m_report;
    ::SetActiveWindow(nullptr);
    ASSERT_EQ(::GetActiveWindow(), nullptr);
    MoveTo(m_inside);
    EXPECT_FALSE(b.m_bHover);
    EXPECT_FALSE(Captured());
}

TEST_F(IconButtonTest, DoubleClickGivesTwoClicks) {
    CProbeButton& b = m_host.m_report;
    b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(m_inside));
    b.SendMessage(WM_LBUTTONUP, 0, At(m_inside));
    b.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(m_inside));
    b.SendMessage(WM_LBUTTONUP, 0, At(m_inside));
    EXPECT_EQ(m_host.m_reportClicks, 2);
}

}  // namespace
