// The hyperlink label on real static controls of a real dialog under Wine: attachment and
// fitting, colours and the hover state with the real pointer, clicks that open or fail, the
// error texts, the ".htm" fallback against a registry the test writes, and the hand cursor
// read from a planted help program without running it.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/ObjectTally.h"
#include "tests/support/ControlText.h"
#include "tests/support/DialogScript.h"
#include "tests/support/ModalWatcher.h"
#include "tests/widgets/LinkTestSupport.h"
#include "tests/widgets/WidgetTestResources.h"
#include "widgets/LinkLabel.h"

namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 238);
constexpr COLORREF kVisitedColour = RGB(85, 26, 139);
constexpr COLORREF kHoverColour = RGB(255, 0, 0);

// A label whose inner parts the test can look at.
class CProbeLabel : public CLinkLabel {
public:
    // Reads the tooltip's text for the tool the label registers under kLinkToolId on its own
    // window, so a test sees what the tip would display.
    std::string TipText() const { return ToolTipText(m_urlTip.GetSafeHwnd(), m_hWnd, kLinkToolId); }
    // Asks the tooltip for the same tool's rectangle; a later test compares it before and after a
    // refit to show the tool is not moved.
    RECT ToolRect() const {
        TOOLINFOA info{};
        // Only the version-2 part of the structure is declared, and the rectangle read back lies
        // within that part.
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = m_hWnd;
        info.uId = kLinkToolId;
        ::SendMessageA(m_urlTip.GetSafeHwnd(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info));
        return info.rect;
    }
    // Exposes the label's normal font and its loaded hand cursor so tests can compare them with
    // what the window uses; the cursor is null when no help program could be read.
    HFONT NormalFont() const { return m_hNormalFont; }
    HCURSOR HandCursor() const { return m_hHandCursor; }
};

// Adds a static control of `style` to the dialog at `rect` (pixels, dialog client coordinates)
// with the dialog's font, and attaches `label` to it as DDX_Control does.
HWND AddLabel(CWnd& dialog, CLinkLabel& label, int id, const char* text, DWORD style, const RECT& rect) {
    // A plain static child of the dialog, visible at once so pointer and paint tests can reach it;
    // the caller's alignment bits go straight into its style, and the label reads that alignment
    // when it fits itself.
    HWND control = ::CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE | WS_GROUP | style, rect.left,
                                     rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog.m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(control, WM_SETFONT, ::SendMessageA(dialog.m_hWnd, WM_GETFONT, 0, 0), FALSE);
    // The dialog's font is already set, so the fitting done at attachment measures with the same
    // font UnderlinedExtent uses. Attachment is also where SS_NOTIFY and the tooltip appear, as
    // the tests check right after this call.
    EXPECT_TRUE(label.SubclassWindow(control));
    return control;
}

// Width and height of `text` in the underlined form of the dialog's font.
SIZE UnderlinedExtent(HWND dialog, const char* text) {
    // Copies the dialog font's description so the measurement matches the label's own font except
    // for the underline.
    LOGFONTA description{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof description,
                 &description);
    // Underlined because the fitting test expects the label to fit its text as this underlined
    // form measures it.
    description.lfUnderline = TRUE;
    HFONT font = ::CreateFontIndirectA(&description);
    HDC dc = ::GetDC(dialog);
    // The old font goes back into the device context before the context is released and the new
    // font deleted, so the font is never deleted while selected.
    HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(dialog, dc);
    ::DeleteObject(font);
    return size;
}

// A left click on the label, as the mouse gives it: the control notifies its parent, which
// reflects the notification back to the label.
void Click(HWND label) {
    ::SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// Sent, not posted, so the label's own move handler has run when the call returns; the tooltip
// test posts its move instead to reach the relay.
void MouseMoveOver(HWND label) { ::SendMessageA(label, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2)); }

// Runs `scenario` inside a shown dialog of the test's own template, which it ends with OK.
void RunInDialog(const std::function<void(CDialog&)>& scenario) {
    // Built from the test's own template, so every scenario gets the same dialog font and a fresh
    // parent window.
    CDialog dialog(IDD_LINK_HOST);
    const INT_PTR result = RunDialogScript(
        dialog, [&] { return dialog.DoModal(); },
        [&](HWND) {
            // The scenario runs once the dialog is shown, inside its modal loop, so timers and
            // messages it pumps reach the label as in real use.
            scenario(dialog);
            // Runs after the scenario even when a fatal assertion returned from it early, so the
            // modal loop always ends.
            dialog.EndDialog(IDOK);
        },
        ScriptEnd::ScriptCloses);
    EXPECT_EQ(result, IDOK) << "the scenario did not finish";
}

class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override { StartedTestApp(); }

    // The tests read FakeOpener's static records (shell requests, calls, commands, beeps) to see
    // what the label asked of the system.
    FakeOpener m_opener;
    // No help program by default, so labels in this fixture load no hand cursor; the two tests
    // that need one plant it themselves.
    HelpProgramFolder m_noHelpProgram{HelpProgramFolder::None};
};

TEST_F(LinkLabelTest, FitsItsTextKeepingTheSideItsAlignmentFixes) {
    // Each label starts `extraWidth` x `extraHeight` pixels larger than its text (smaller when
    // negative); the fitted rectangle is given relative to the start (dLeft, dTop) and to the
    // text's size (width and height beyond it).
    struct Case {
        const char* name;
        DWORD style;
        int extraWidth, extraHeight;
        int dLeft, dTop, widthOverText, heightOverText;
    } cases[] = {
        {"left: the left edge stays", SS_LEFT, 40, 6, 0, 0, 0, 0},
        {"right: the right edge stays", SS_RIGHT, 40, 6, 40, 0, 0, 0},
        {"centred, shrinking by 41: one pixel wider than the text", SS_CENTER, 41, 6, 20, 0, 1, 0},
        {"centred, growing by 5: one pixel narrower than the text", SS_CENTER, -5, 6, -2, 0, -1, 0},
        {"centred image, shrinking by 7: the vertical centre stays", SS_LEFT | SS_CENTERIMAGE, 40, 7, 0, 3, 0,
         1},
    };
    const char* text = "Home Page Vesparo!";
    RunInDialog([&](CDialog& dlg) {
        const SIZE textSize = UnderlinedExtent(dlg.m_hWnd, text);
        // Makes sure the text was really measured, so a zero extent could not make the comparisons
        // below meaningless.
        ASSERT_GT(textSize.cx, 20);
        int top = 4;
        // Centred cases move each side by half the difference, truncated: 41 extra pixels move the
        // left edge by 41/2 = 20 and leave 41 - 40 = 1 pixel over the text; -5 gives -5/2 = -2 and
        // -5 + 4 = -1. The centred-image case does the same vertically: 7 gives 3 down and 1 over.
        for (const Case& c : cases) {
            // A new label object for each case; every case reuses the same control id.
            CProbeLabel label;
            // Left edge at 60 pixels, with width and height taken from the measured text plus the
            // case's extra.
            const RECT start{60, top, 60 + textSize.cx + c.extraWidth, top + textSize.cy + c.extraHeight};
            AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, text, c.style, start);
            // RectInParent gives the control in dialog client coordinates, the space start is
            // written in, so the offsets compare directly.
            const RECT fitted = RectInParent(label.m_hWnd);
            EXPECT_EQ(fitted.left, start.left + c.dLeft) << c.name;
            EXPECT_EQ(fitted.top, start.top + c.dTop) << c.name;
            EXPECT_EQ(fitted.right - fitted.left, textSize.cx + c.widthOverText) << c.name;
            EXPECT_EQ(fitted.bottom - fitted.top, textSize.cy + c.heightOverText) << c.name;
            // The next case starts 12 pixels below this text's height, so the controls do not
            // overlap.
            top += textSize.cy + 12;
        }
    });
}

TEST_F(LinkLabelTest, TextWithoutUrlOpensItsTextAndUrlWithoutTextShowsTheUrl) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel textOnly;
        HWND textControl = AddLabel(dlg, textOnly, IDC_HOST_FIRST_LABEL, "Home Page Vesparo!", SS_LEFT,
                                    RECT{10, 10, 200, 30});
        // A static control without SS_NOTIFY sends its parent no click notification, so without it
        // the click would never be reflected back to the label.
        EXPECT_TRUE(::GetWindowLongA(textControl, GWL_STYLE) & SS_NOTIFY) << "a click must notify";
        // With no URL set, the label's own text serves as the link, in the tip and in the shell
        // request below.
        EXPECT_EQ(textOnly.TipText(), "Home Page Vesparo!");
        Click(textControl);
        // One shell request per click; the fields below pin the verb, the missing owner window,
        // the absent parameters and directory, and the show command.
        ASSERT_EQ(FakeOpener::s_shellRequests.size(), 1u);
        const ShellOpenRequest& request = FakeOpener::s_shellRequests[0];
        EXPECT_EQ(request.file, "Home Page Vesparo!");
        EXPECT_EQ(request.verb, "open");
        EXPECT_EQ(request.owner, nullptr);
        EXPECT_TRUE(request.noParameters && request.noDirectory);
        EXPECT_EQ(request.show, SW_SHOW);

        CProbeLabel urlOnly;
        // Set while the label has no window: the URL must be kept and applied at attachment.
        urlOnly.SetLinkUrl("http://www.aude.asso.fr/");  // before the window exists
        HWND urlControl =
            AddLabel(dlg, urlOnly, IDC_HOST_FIRST_LABEL + 1, "", SS_LEFT, RECT{10, 40, 200, 60});
        char shown[64] = "";
        ::GetWindowTextA(urlControl, shown, sizeof shown);
        // An empty text is replaced by the URL, so the control does not show blank.
        EXPECT_STREQ(shown, "http://www.aude.asso.fr/");
        EXPECT_EQ(urlOnly.TipText(), "http://www.aude.asso.fr/");
    });
}

TEST_F(LinkLabelTest, UrlGivenLaterReplacesTheTipAndRefitsButTheToolKeepsItsRectangle) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        HWND control = AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, "Home Page Tanchelle", SS_RIGHT,
                                RECT{10, 10, 300, 40});
        // Right-aligned, so fitting kept the right edge at 300 and narrowed the control to its
        // text.
        const RECT fitted = RectInParent(control);
        // The tool registered at attachment has the fitted width.
        const RECT toolAtAttachment = label.ToolRect();
        EXPECT_EQ(toolAtAttachment.right - toolAtAttachment.left, fitted.right - fitted.left);
        ::MoveWindow(control, 10, 10, 290, 30, TRUE);  // someone stretched it

        // A URL set after attachment replaces the tip text and fits the control again: the
        // stretched window, 10 to 300, returns to the text's width with its right edge still at
        // 300.
        label.SetLinkUrl("https://tanchelle.example.org/");
        EXPECT_EQ(label.TipText(), "https://tanchelle.example.org/");
        const RECT refitted = RectInParent(control);
        EXPECT_EQ(refitted.right, 300) << "right-aligned: the right edge stays";
        EXPECT_EQ(refitted.right - refitted.left, fitted.right - fitted.left);
        const RECT toolNow = label.ToolRect();
        // The tool keeps the rectangle it got at attachment; refitting the control does not update
        // it.
        EXPECT_TRUE(::EqualRect(&toolAtAttachment, &toolNow));
        char shown[64] = "";
        ::GetWindowTextA(control, shown, sizeof shown);
        EXPECT_STREQ(shown, "Home Page Tanchelle") << "the text stays; only the URL changes";
    });
}

TEST_F(LinkLabelTest, ColoursFollowTheStateOverAHollowBackgroundThatTheEraseFills) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        HWND control =
            AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, "Home Page Vesparo!", SS_LEFT, RECT{10, 10, 200, 30});
        ::SetCursorPos(0, 0);  // the pointer is nowhere near the label
        // Away from the pointer the text is link-coloured, drawn in transparent mode with the null
        // brush, so the parent's background shows through instead of a filled box.
        LabelColours colours = ColoursOf(control);
        EXPECT_EQ(colours.text, kLinkColour);
        EXPECT_EQ(colours.backgroundMode, TRANSPARENT);
        EXPECT_EQ(colours.brush, ::GetStockObject(NULL_BRUSH));

        // A sent move starts hover at once; marking the label visited during hover must not change
        // the colour yet.
        MouseMoveOver(control);
        EXPECT_EQ(ColoursOf(control).text, kHoverColour);
        label.MarkVisited();
        EXPECT_EQ(ColoursOf(control).text, kHoverColour) << "hovering wins over visited";
        // The next tick finds the pointer outside.
        EXPECT_TRUE(PumpUntil([&] { return ColoursOf(control).text != kHoverColour; }, 2000,
                              PumpStyle::AsFrameworkLoop));
        // Once a tick sees the pointer at (0, 0), outside the label, hover ends and the visited
        // mark set during hover shows; the framework loop delivers that tick within the 2 seconds
        // allowed.
        EXPECT_EQ(ColoursOf(control).text, kVisitedColour);

        // The erase step paints the dialog face colour over the whole client area.
        HDC screen = ::GetDC(nullptr);
        // An off-screen 300 by 40 bitmap, filled black below, so any pixel the erase does not
        // touch stays black and the erase's extent can be read back.
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 300, 40);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ previous = ::SelectObject(memory, bitmap);
        RECT all{0, 0, 300, 40};
        ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        // A nonzero answer tells the system the background has been erased.
        EXPECT_TRUE(::SendMessageA(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0));
        RECT client;
        ::GetClientRect(control, &client);
        // Both client corners carry the button-face colour, so the whole client area was filled.
        EXPECT_EQ(::GetPixel(memory, 0, 0), ::GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(::GetPixel(memory, client.right - 1, client.bottom - 1), ::GetSysColor(COLOR_BTNFACE));
        // The fitted control is narrower than 300 pixels, so the first column past its client area
        // lies inside the bitmap and must still be black.
        EXPECT_EQ(::GetPixel(memory, client.right, 0), RGB(0, 0, 0)) << "nothing beyond the client area";
        ::SelectObject(memory, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
    });
}

TEST_F(LinkLabelTest, HoverUnderlinesAtOnceAndEndsWithinATickOfThePointerLeaving) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        HWND control =
            AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, "Home Page Vesparo!", SS_LEFT, RECT{10, 10, 200, 30});
        // Before any move the control uses its normal font.
        EXPECT_FALSE(HasUnderlinedFont(control));
        // The real pointer goes to the centre too, because hover is ended by ticks that look at
        // where the pointer really is, not at the sent message.
        const POINT centre = ScreenCentreOf(control);
        ::SetCursorPos(centre.x, centre.y);
        MouseMoveOver(control);
        // Underline and hover colour come with the move itself, not with a later tick.
        EXPECT_TRUE(HasUnderlinedFont(control));
        EXPECT_EQ(ColoursOf(control).text, kHoverColour);

        // Several ticks with the pointer inside change nothing.
        PumpFor(350, PumpStyle::AsFrameworkLoop);
        // 350 ms of ticks with the pointer still inside leave hover as it was.
        EXPECT_TRUE(HasUnderlinedFont(control));
        EXPECT_EQ(ColoursOf(control).text, kHoverColour);

        // The pointer on the right edge is outside already.
        RECT screenRect;
        ::GetWindowRect(control, &screenRect);
        ::SetCursorPos(screenRect.right, centre.y);
        // A window rectangle's right edge is exclusive, so a pointer at screenRect.right is
        // already outside and a tick must end hover within the second allowed.
        EXPECT_TRUE(PumpUntil([&] { return !HasUnderlinedFont(control); }, 1000, PumpStyle::AsFrameworkLoop));
        // The control gets back the label's own normal font object, not another copy.
        EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)), label.NormalFont());
        EXPECT_EQ(ColoursOf(control).text, kLinkColour);
        // KillTimer fails for a timer that is not set, so FALSE proves the label stopped its hover
        // timer when hover ended.
        EXPECT_FALSE(::KillTimer(control, kLinkHoverTimerId)) << "the hover timer was stopped";

        // A new move over it starts the hover again.
        ::SetCursorPos(centre.x, centre.y);
        MouseMoveOver(control);
        // Hover starts again after it has ended.
        EXPECT_TRUE(HasUnderlinedFont(control));
    });
}

TEST_F(LinkLabelTest, HoverEndsWhenAnotherWindowComesOverThePointer) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        HWND control =
            AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, "Home Page Vesparo!", SS_LEFT, RECT{10, 10, 200, 30});
        const POINT centre = ScreenCentreOf(control);
        ::SetCursorPos(centre.x, centre.y);
        MouseMoveOver(control);
        // Hover must be active before the cover appears, or its end below would prove nothing.
        ASSERT_TRUE(HasUnderlinedFont(control));
        // A window of another kind opens over the label; the pointer has not moved.
        HWND cover = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "STATIC", "",
                                       WS_POPUP | WS_VISIBLE | SS_NOTIFY, centre.x - 50, centre.y - 20, 100,
                                       40, nullptr, nullptr, nullptr, nullptr);
        // A topmost popup that does not take activation, over the pointer's position, so only the
        // window under the pointer changes.
        ASSERT_NE(cover, nullptr);
        // The pointer still lies over the label's screen area, yet a tick ends hover because the
        // label is no longer the window under it.
        EXPECT_TRUE(PumpUntil([&] { return !HasUnderlinedFont(control); }, 1000, PumpStyle::AsFrameworkLoop));
        EXPECT_EQ(ColoursOf(control).text, kLinkColour);
        ::DestroyWindow(cover);
        ::SetCursorPos(0, 0);
    });
}

TEST_F(LinkLabelTest, TooltipShowsTheUrlOverTheHoveredLabel) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        // Set before attachment, so the tip shows the URL instead of the label's text.
        label.SetLinkUrl("http://www.aude.asso.fr/");
        // Two adjacent literals, because a hex escape keeps taking hex digits: written together,
        // the 'c' after \xE9 would become part of the escape.
        HWND control = AddLabel(dlg, label, IDC_HOST_FIRST_LABEL,
                                "D\xE9"
                                "couvrez l'association AUDE.",
                                SS_LEFT, RECT{10, 10, 250, 30});
        const POINT centre = ScreenCentreOf(control);
        ::SetCursorPos(centre.x, centre.y);
        // Through the queue, so that the label relays it to its tooltip before handling it.
        ::PostMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        // Any tooltip window on this thread counts as shown; the framework loop runs for up to 4
        // seconds so the tooltip's delay and messages are processed.
        std::vector<HWND> tips;
        EXPECT_TRUE(PumpUntil(
            [&] {
                tips = ThreadWindowsOfClass(TOOLTIPS_CLASSA);
                return !tips.empty();
            },
            4000, PumpStyle::AsFrameworkLoop))
            << "no tooltip appeared over the hovered label";
        // The displayed tip's text must be the URL, not the label's text.
        EXPECT_EQ(TipTextOf(control), "http://www.aude.asso.fr/");
        ::SetCursorPos(0, 0);
    });
}

TEST_F(LinkLabelTest, ClickThatOpensShowsTheVisitedColourAtOnceAndEndsTheHover) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        label.SetLinkUrl("https://vesparo.example.org/");
        HWND control =
            AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, "Home Page Vesparo!", SS_LEFT, RECT{10, 10, 200, 30});
        const POINT centre = ScreenCentreOf(control);
        ::SetCursorPos(centre.x, centre.y);
        MouseMoveOver(control);
        // A short pump lets hover settle, and ValidateRect then clears what hover invalidated, so
        // the update region checked after the click comes from the click alone.
        PumpFor(50, PumpStyle::AsFrameworkLoop);
        ::ValidateRect(control, nullptr);

        // Attaching and hovering ask nothing of the system; every recorded call comes from the
        // click.
        EXPECT_TRUE(FakeOpener::s_calls.empty()) << "nothing asked of the system before the click";

        Click(control);
        // COM is started for the shell first, at the click: not when the label was attached.
        EXPECT_EQ(FakeOpener::s_calls, (std::vector<std::string>{"com start", "shell"}));
        ASSERT_EQ(FakeOpener::s_shellRequests.size(), 1u);
        EXPECT_EQ(FakeOpener::s_shellRequests[0].file, "https://vesparo.example.org/");
        // The shell succeeded, so no browser command ran and no beep sounded.
        EXPECT_TRUE(FakeOpener::s_commands.empty());
        EXPECT_TRUE(FakeOpener::s_beeps.empty());
        // The click ends hover, so the visited colour shows although the pointer is still on the
        // label.
        EXPECT_EQ(ColoursOf(control).text, kVisitedColour) << "not red, although the pointer is still there";
        EXPECT_TRUE(::GetUpdateRect(control, nullptr, FALSE)) << "repainted at once";

        // A new move brings the hover colour back over the visited state.
        MouseMoveOver(control);
        EXPECT_EQ(ColoursOf(control).text, kHoverColour);
        ::SetCursorPos(0, 0);
    });
}

TEST_F(LinkLabelTest, FailedClickBeepsExplainsInTheProgramsBoxAndForgetsTheVisit) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        label.SetLinkUrl("mailto:auteur@example.org");
        HWND control = AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, "L'\xE9quipe Vesparo!", SS_LEFT,
                                RECT{10, 10, 200, 30});
        // The visited colour expected next shows this first click succeeded.
        Click(control);  // opened once
        EXPECT_EQ(ColoursOf(control).text, kVisitedColour);

        // The next shell request fails with no association; a browser is registered so the test
        // can show a mail address is not handed to it.
        FakeOpener::s_shellAnswer = SE_ERR_NOASSOC;
        FakeOpener::RegisterBrowser("C:\\nav.exe \"%1\"");  // must not serve a mail address
        {
            // The closer lives only for this click: it closes the error box the failing click
            // shows and records its caption, text and icon.
            MessageBoxCloser closer(dlg.m_hWnd);
            Click(control);
            ASSERT_EQ(MessageBoxCloser::Seen().size(), 1u);
            // The box carries the program's caption, and its text is OpenErrorText's message for
            // the shell's code.
            EXPECT_EQ(MessageBoxCloser::Seen()[0].caption, "Vivariz");
            EXPECT_EQ(MessageBoxCloser::Seen()[0].text,
                      "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
                      "filename extension.");
            EXPECT_NE(MessageBoxCloser::Seen()[0].icon, nullptr) << "the exclamation icon";
        }
        // One exclamation beep accompanies the box.
        EXPECT_EQ(FakeOpener::s_beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
        EXPECT_TRUE(FakeOpener::s_commands.empty()) << "no browser for a mail address";
        // The failure clears the visited mark, so the label returns to the link colour.
        EXPECT_EQ(ColoursOf(control).text, kLinkColour) << "the earlier visit is forgotten";
    });
}

TEST_F(LinkLabelTest, HandCursorIsReadFromTheHelpProgramWithoutRunningIt) {
    // The marker variable is cleared next, so only code of the planted program run during this
    // test could set it.
    HelpProgramFolder planted(HelpProgramFolder::Planted);
    ::SetEnvironmentVariableA("VESPARO_PLANTED_HELP_RAN", nullptr);
    // Live icon and cursor count before the label exists; the label must add exactly one, its hand
    // cursor copy.
    const long cursorsBefore = AfxTallyLive(TalliedKind::IconOrCursor);
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        HWND control =
            AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, "Home Page Vesparo!", SS_LEFT, RECT{10, 10, 200, 30});
        ASSERT_NE(label.HandCursor(), nullptr);
        EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), cursorsBefore + 1);
        // WM_SETCURSOR over the client area is answered TRUE after setting the hand, so the
        // default handling does not replace it.
        EXPECT_TRUE(::SendMessageA(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(::GetCursor(), label.HandCursor());
    });
    // After the dialog and label are gone the count is back where it began, so the cursor copy was
    // destroyed with the label.
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), cursorsBefore) << "the copy goes with the label";
    char ran[4] = "";
    // GetEnvironmentVariableA returns 0 for an unset variable, so zero means the planted program's
    // code did not run while the cursor was read.
    EXPECT_EQ(::GetEnvironmentVariableA("VESPARO_PLANTED_HELP_RAN", ran, sizeof ran), 0u)
        << "the help program's code ran in the process";

    // The stand-in's code does mark the process when it is loaded as a program library (under
    // another name: Wine would take its own built-in module for the help program's name).
    const std::string copy = HelpProgramFolder::PlantedPath() + ".dll";
    ASSERT_TRUE(::CopyFileA(HelpProgramFolder::PlantedPath().c_str(), copy.c_str(), FALSE));
    HMODULE loaded = ::LoadLibraryA(copy.c_str());
    ASSERT_NE(loaded, nullptr);
    // Loading the copy does set the marker, so the check above could really have caught a run.
    EXPECT_GT(::GetEnvironmentVariableA("VESPARO_PLANTED_HELP_RAN", ran, sizeof ran), 0u);
    ::FreeLibrary(loaded);
    ::DeleteFileA(copy.c_str());
    ::SetEnvironmentVariableA("VESPARO_PLANTED_HELP_RAN", nullptr);
}

TEST_F(LinkLabelTest, WithoutHandCursorThePointerKeepsItsShape) {
    RunInDialog([&](CDialog& dlg) {
        CProbeLabel label;
        HWND control =
            AddLabel(dlg, label, IDC_HOST_FIRST_LABEL, "Home Page Vesparo!", SS_LEFT, RECT{10, 10, 200, 30});
        // The fixture plants no help program, so no hand cursor is loaded.
        EXPECT_EQ(label.HandCursor(), nullptr);
        HCURSOR shape = ::LoadCursorA(nullptr, IDC_CROSS);
        ::SetCursor(shape);
        // With no hand cursor, WM_SETCURSOR is answered FALSE, and the cross set just before is
        // left as it was.
        EXPECT_FALSE(::SendMessageA(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                                    MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(::GetCursor(), shape);
    });
}

TEST_F(LinkLabelTest, DestroyingTheLabelStopsItsTimerAndReleasesItsObjects) {
    // Planted so that each label also loads a hand cursor, whose release is counted too.
    HelpProgramFolder planted(HelpProgramFolder::Planted);
    // Live counts of GDI objects, device contexts and icons or cursors, taken before any label
    // exists.
    const long fonts = AfxTallyLive(TalliedKind::GdiObject);
    const long contexts = AfxTallyLive(TalliedKind::DeviceContext);
    const long cursors = AfxTallyLive(TalliedKind::IconOrCursor);
    // LastMessageWatch counts watched windows and timers still set when they are destroyed; reset
    // so only this test's five windows count.
    LastMessageWatch::Reset();
    RunInDialog([&](CDialog& dlg) {
        for (int round = 0; round < 5; ++round) {
            auto label = std::make_unique<CProbeLabel>();
            HWND control = AddLabel(dlg, *label, IDC_HOST_FIRST_LABEL, "Home Page Vesparo!", SS_LEFT,
                                    RECT{10, 10, 200, 30});
            // While attached, one extra GDI object is alive: the underlined font.
            EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), fonts + 1) << "the underlined font";
            const POINT centre = ScreenCentreOf(control);
            ::SetCursorPos(centre.x, centre.y);
            // Destroyed mid-hover, with the timer running and the underlined font in the control,
            // so the label has the most to release.
            MouseMoveOver(control);  // hovering: the timer runs and the underlined font is in use
            LastMessageWatch::Watch(control);
            // The window goes first, through the label, and the object is deleted only afterwards,
            // so the label handles its own destruction messages.
            ASSERT_TRUE(label->DestroyWindow());
            EXPECT_FALSE(::IsWindow(control));
            label.reset();
        }
    });
    ::SetCursorPos(0, 0);
    // All five destroyed windows were seen, and none still had a hover timer set.
    EXPECT_EQ(LastMessageWatch::s_windowsSeen, 5);
    EXPECT_EQ(LastMessageWatch::s_timersAlive, 0) << "a hover timer outlived its label's window";
    // All three counts are back after five rounds, so no label left an object behind.
    EXPECT_EQ(AfxTallyLive(TalliedKind::GdiObject), fonts);
    EXPECT_EQ(AfxTallyLive(TalliedKind::DeviceContext), contexts);
    EXPECT_EQ(AfxTallyLive(TalliedKind::IconOrCursor), cursors);
}

TEST(OpenErrorText, EachShellCodeHasItsMessageAndAnyOtherIsUnknown) {
    // Every message starts with this prefix and a blank line.
    const std::string prefix = "Unable to open hyperlink:\n\n";
    struct Case {
        int code;
        const char* message;
    } cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {SE_ERR_FNF, "The specified file was not found."},
        {SE_ERR_PNF, "The specified path was not found."},
        {SE_ERR_ACCESSDENIED, "The operating system denied\naccess to the specified file."},
        {SE_ERR_OOM, "There was not enough memory to complete the operation."},
        {ERROR_BAD_FORMAT, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {SE_ERR_SHARE, "A sharing violation occurred. "},
        {SE_ERR_ASSOCINCOMPLETE, "The filename association is\nincomplete or invalid."},
        {SE_ERR_DDETIMEOUT, "The DDE transaction could not\nbe completed because the request timed out."},
        {SE_ERR_DDEFAIL, "The DDE transaction failed."},
        {SE_ERR_DDEBUSY,
         "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {SE_ERR_NOASSOC, "There is no application associated\nwith the given filename extension."},
        {SE_ERR_DLLNOTFOUND, "The specified dynamic-link library was not found."},
        {1, "Unknown Error (1) occurred."},
        {4, "Unknown Error (4) occurred."},
        {12, "Unknown Error (12) occurred."},
        {25, "Unknown Error (25) occurred."},
        {33, "Unknown Error (33) occurred."},
        {-1, "Unknown Error (-1) occurred."},
        {INT_MIN, "Unknown Error (-2147483648) occurred."},
    };
    // Codes with no message of their own print as signed decimals in the unknown form, down to
    // INT_MIN; code 0 is the out-of-memory message.
    for (const Case& c : cases) {
        char text[256];
        EXPECT_EQ(std::string(OpenErrorText(c.code, text, sizeof text)), prefix + c.message) << c.code;
    }
    // A 10-byte buffer takes the first 9 characters, "Unable to", and the terminator.
    char small[10];
    EXPECT_STREQ(OpenErrorText(2, small, sizeof small), "Unable to") << "cut to the buffer, terminated";
}

// OpenLink against a registry and a system written by the test.
class OpenLinkTest : public ::testing::Test {
protected:
    FakeOpener m_opener;
};

TEST_F(OpenLinkTest, WebAddressTheShellCannotOpenGoesToTheRegisteredBrowser) {
    const std::string url = "http://www.aude.asso.fr/";
    struct Case {
        const char* name;
        const char* url;
        // The shell's answer; above 32 counts as success, as ShellExecute reports it.
        INT_PTR shellAnswer;
        const char* registered;  // the ".htm" command line, or null for no association
        // WinExec's answer; above 31 counts as success.
        UINT winExecAnswer;
        int expected;
        const char* expectedCommand;  // null: WinExec must not run
    } cases[] = {
        {"the shell opens it", "http://www.aude.asso.fr/", 42, "C:\\nav.exe \"%1\"", 33, 42, nullptr},
        {"quoted placeholder", "http://www.aude.asso.fr/", SE_ERR_NOASSOC,
         "\"C:\\Program Files\\Nav\\nav.exe\" -nohome \"%1\" -extra", 33, 33,
         "\"C:\\Program Files\\Nav\\nav.exe\" -nohome  http://www.aude.asso.fr/"},
        {"unquoted placeholder: what follows is lost", "http://www.aude.asso.fr/", SE_ERR_NOASSOC,
         "C:\\nav.exe %1 -switch", 33, 33, "C:\\nav.exe  http://www.aude.asso.fr/"},
        {"no placeholder", "https://vesparo.example.org/", SE_ERR_FNF, "C:\\nav.exe", 33, 33,
         "C:\\nav.exe https://vesparo.example.org/"},
        {"scheme in capitals", "HTTPS://VESPARO.EXAMPLE.ORG/", SE_ERR_NOASSOC, "C:\\nav.exe", 33, 33,
         "C:\\nav.exe HTTPS://VESPARO.EXAMPLE.ORG/"},
        {"the browser fails: its code", "http://www.aude.asso.fr/", SE_ERR_NOASSOC, "C:\\nav.exe", 2, 2,
         "C:\\nav.exe http://www.aude.asso.fr/"},
        {"no association: the shell's code", "http://www.aude.asso.fr/", SE_ERR_NOASSOC, nullptr, 33,
         SE_ERR_NOASSOC, nullptr},
        {"a mail address never goes to the browser", "mailto:auteur@example.org", SE_ERR_NOASSOC,
         "C:\\nav.exe", 33, SE_ERR_NOASSOC, nullptr},
        {"nor a bare text", "Home Page Vesparo!", SE_ERR_FNF, "C:\\nav.exe", 33, SE_ERR_FNF, nullptr},
        {"out of memory", "http://www.aude.asso.fr/", 0, nullptr, 33, 0, nullptr},
    };
    // The command line is cut where the placeholder begins, at its opening quote when it has one,
    // everything after it is dropped, and a blank and the URL are added: "... -nohome " plus "
    // http..." gives the two blanks; with no placeholder only the blank and URL are added.
    for (const Case& c : cases) {
        // A new FakeOpener for each case, so records from the case before are not counted.
        FakeOpener fresh;
        FakeOpener::s_shellAnswer = c.shellAnswer;
        FakeOpener::s_winExecAnswer = c.winExecAnswer;
        // A null command registers nothing, so the ".htm" lookup finds no association.
        if (c.registered != nullptr) FakeOpener::RegisterBrowser(c.registered);
        // SW_SHOWMAXIMIZED lets the checks see the show command reach both the shell and the
        // browser.
        EXPECT_EQ(CLinkLabel::OpenLink(c.url, SW_SHOWMAXIMIZED), c.expected) << c.name;
        ASSERT_EQ(FakeOpener::s_shellRequests.size(), 1u) << c.name;
        EXPECT_EQ(FakeOpener::s_shellRequests[0].show, SW_SHOWMAXIMIZED) << c.name;
        if (c.expectedCommand == nullptr) {
            EXPECT_TRUE(FakeOpener::s_commands.empty()) << c.name;
        } else {
            ASSERT_EQ(FakeOpener::s_commands.size(), 1u) << c.name;
            EXPECT_EQ(FakeOpener::s_commands[0], c.expectedCommand) << c.name;
            EXPECT_EQ(FakeOpener::s_commandShows[0], SW_SHOWMAXIMIZED) << c.name;
        }
        // Every registry key opened during the fallback is closed again, in each case.
        EXPECT_EQ(FakeOpener::s_openKeys, 0) << c.name << ": every key opened is closed";
    }
    // Only web addresses whose shell opening failed read the registry.
    FakeOpener fresh;
    FakeOpener::s_shellAnswer = SE_ERR_NOASSOC;
    // A mail address whose shell opening fails reads no key at all.
    CLinkLabel::OpenLink("mailto:auteur@example.org", SW_SHOW);
    EXPECT_TRUE(FakeOpener::s_keysAsked.empty());
}

// COM is started once per run, apartment-threaded with OLE1 DDE off, before the first opening
// only; at the exit it is ended exactly when that start succeeded (S_FALSE: it was already
// started on this thread, and that start too must be balanced). A failed start does not stop the
// opening.
TEST_F(OpenLinkTest, ComStartsOnceBeforeTheFirstOpeningAndEndsOnlyAfterASuccessfulStart) {
    const struct {
        // What the COM start answers in this case.
        HRESULT answer;
        // Whether EndShellCom must end COM after that answer.
        bool ended;
    } cases[] = {
        {S_OK, true},
        {S_FALSE, true},
        {RPC_E_CHANGED_MODE, false},
        {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), false},  // no ole32.dll
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.answer);
        FakeOpener fresh;
        FakeOpener::s_comAnswer = c.answer;
        FakeOpener::s_shellAnswer = SE_ERR_NOASSOC;
        FakeOpener::RegisterBrowser("C:\\nav.exe \"%1\"");
        // The first opening of the run starts COM, and the web address goes to the browser, whose
        // answer is 33.
        EXPECT_EQ(CLinkLabel::OpenLink("http://www.aude.asso.fr/", SW_SHOW), 33);
        FakeOpener::s_shellAnswer = 42;
        EXPECT_EQ(CLinkLabel::OpenLink("mailto:auteur@example.org", SW_SHOW), 42);
        // Two openings, one COM start, whatever the start answered.
        EXPECT_EQ(FakeOpener::s_calls, (std::vector<std::string>{"com start", "shell", "shell"}));
        // Single-threaded apartment with OLE1 DDE off.
        EXPECT_EQ(FakeOpener::s_comFlags,
                  std::vector<DWORD>{COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE});

        FakeOpener::s_calls.clear();
        // Called twice; at most one end is recorded, and only after an S_OK or S_FALSE start.
        CLinkLabel::EndShellCom();
        CLinkLabel::EndShellCom();
        EXPECT_EQ(FakeOpener::s_calls,
                  c.ended ? std::vector<std::string>{"com end"} : std::vector<std::string>{});

        // A later opening starts COM again, as the first of its run would.
        FakeOpener::s_calls.clear();
        // After the end, the next opening begins a new run and starts COM again.
        CLinkLabel::OpenLink("mailto:auteur@example.org", SW_SHOW);
        EXPECT_EQ(FakeOpener::s_calls, (std::vector<std::string>{"com start", "shell"}));
    }
}

// The system's own COM start, as the first opening makes it: ole32.dll comes from the system
// folder at that call (not earlier), the thread gets a single-threaded apartment, and the end
// balances the start.
TEST(ShellComTest, SystemStartLoadsOle32FromTheSystemFolderAtTheFirstCall) {
    // ole32.dll must not be in the process yet, so its loading can be tied to the call below.
    ASSERT_EQ(::GetModuleHandleA("ole32.dll"), nullptr) << "loaded before any link was opened";
    const LinkLabelApi& system = g_linkLabelApi;
    // g_linkLabelApi's start is the system's CoInitializeEx reached through a pointer; this first
    // call loads ole32.dll.
    ASSERT_EQ(system.pfnCoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_OK);
    const HMODULE ole32 = ::GetModuleHandleA("ole32.dll");
    ASSERT_NE(ole32, nullptr);
    char loaded[MAX_PATH] = "";
    char expected[MAX_PATH] = "";
    ::GetModuleFileNameA(ole32, loaded, MAX_PATH);
    ::GetSystemDirectoryA(expected, MAX_PATH);
    // Compared case-insensitively, as Windows paths ignore case.
    EXPECT_EQ(lstrcmpiA(loaded, (std::string(expected) + "\\ole32.dll").c_str()), 0) << loaded;
    // Another threading model is refused now: the apartment is the one asked for.
    EXPECT_EQ(system.pfnCoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    // Balances the successful start so the thread leaves the apartment.
    system.pfnCoUninitialize();
}

// An expandable ".htm" command line ("%ProgramFiles%\...") runs with its variables expanded, by
// the system's own expansion; a plain string keeps its percent signs as written.
TEST_F(OpenLinkTest, ExpandableCommandLineIsExpandedAndAPlainOneIsUsedAsItIs) {
    // The variable the expandable command names; it is removed again at the end.
    ASSERT_TRUE(::SetEnvironmentVariableA("VESPARO_NAV_DIR", "C:\\Program Files\\Nav"));
    const std::string stored = "\"%VESPARO_NAV_DIR%\\nav.exe\" -url \"%1\"";
    const struct {
        DWORD type;
        std::string command;
    } cases[] = {
        {REG_EXPAND_SZ, "\"C:\\Program Files\\Nav\\nav.exe\" -url  http://www.aude.asso.fr/"},
        {REG_SZ, "\"%VESPARO_NAV_DIR%\\nav.exe\" -url  http://www.aude.asso.fr/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        FakeOpener fresh;
        FakeOpener::s_shellAnswer = SE_ERR_NOASSOC;
        // The file type value includes its terminator, 9 bytes for 8 characters.
        FakeOpener::s_values.push_back({".htm", REG_SZ, std::string("htmlfile", 9)});
        // Only the value's type differs between cases, so the same text is read once expandable
        // and once plain.
        FakeOpener::s_values.push_back({"htmlfile\\shell\\open\\command", c.type, stored + '\0'});
        EXPECT_EQ(CLinkLabel::OpenLink("http://www.aude.asso.fr/", SW_SHOW), 33);
        ASSERT_EQ(FakeOpener::s_commands.size(), 1u);
        EXPECT_EQ(FakeOpener::s_commands[0], c.command);
    }

    // An expansion that no longer fits one registry value is refused, never cut: the shell's code.
    // The ANSI expansion wants a character of room beyond its result, so 258 characters are the
    // most taken, and 259, which would fill the buffer to its last byte, are refused too.
    const size_t expandedAround = stored.size() - std::strlen("%VESPARO_NAV_DIR%");
    const struct {
        size_t folder;  // characters of the variable's value
        bool runs;
    } lengths[] = {{258 - expandedAround, true}, {259 - expandedAround, false}, {300, false}};
    for (const auto& length : lengths) {
        const std::string folder(length.folder, 'd');
        ASSERT_TRUE(::SetEnvironmentVariableA("VESPARO_NAV_DIR", folder.c_str()));
        FakeOpener fresh;
        FakeOpener::s_shellAnswer = SE_ERR_NOASSOC;
        FakeOpener::s_values.push_back({".htm", REG_SZ, std::string("htmlfile", 9)});
        FakeOpener::s_values.push_back({"htmlfile\\shell\\open\\command", REG_EXPAND_SZ, stored + '\0'});
        // A refused expansion answers with the shell's own failure code and runs no browser.
        EXPECT_EQ(CLinkLabel::OpenLink("http://www.aude.asso.fr/", SW_SHOW),
                  length.runs ? 33 : SE_ERR_NOASSOC)
            << length.folder;
        if (length.runs) {
            ASSERT_EQ(FakeOpener::s_commands.size(), 1u);
            EXPECT_EQ(FakeOpener::s_commands[0],
                      "\"" + folder + "\\nav.exe\" -url  http://www.aude.asso.fr/");
        } else {
            EXPECT_TRUE(FakeOpener::s_commands.empty()) << length.folder;
        }
    }
    ::SetEnvironmentVariableA("VESPARO_NAV_DIR", nullptr);
}

TEST_F(OpenLinkTest, CommandThatWouldNotFitItsBufferIsNeverCutButReportedAsTheShellsFailure) {
    // 259 characters, MAX_PATH minus one.
    const std::string browser(MAX_PATH - 1, 'b');  // the longest command line the registry gives
    FakeOpener::RegisterBrowser(browser);
    FakeOpener::s_shellAnswer = SE_ERR_NOASSOC;
    // Command, blank, URL and terminator fill the 520 characters exactly: it runs whole.
    const std::string fits = "http://" + std::string(kLinkCommandCapacity - MAX_PATH - 1 - 7, 'u');
    EXPECT_EQ(CLinkLabel::OpenLink(fits.c_str(), SW_SHOW), 33);
    ASSERT_EQ(FakeOpener::s_commands.size(), 1u);
    EXPECT_EQ(FakeOpener::s_commands[0], browser + " " + fits);
    EXPECT_EQ(FakeOpener::s_commands[0].size(), kLinkCommandCapacity - 1);
    // One character more, or far more: nothing runs, the shell's code is the answer.
    for (const std::string& tooLong : {fits + "u", fits + std::string(4000, 'v')}) {
        FakeOpener::s_commands.clear();
        // A command too long for the buffer is not run cut short; the shell's code comes back
        // instead.
        EXPECT_EQ(CLinkLabel::OpenLink(tooLong.c_str(), SW_SHOW), SE_ERR_NOASSOC);
        EXPECT_TRUE(FakeOpener::s_commands.empty());
    }
}

TEST_F(OpenLinkTest, RegistryValueIsReadOnlyWhenItIsAStringThatFitsAndAlwaysComesTerminated) {
    struct Case {
        const char* name;
        DWORD type;
        std::string stored;
        LONG expected;
        std::string read;  // what `out` holds afterwards, on success
    } cases[] = {
        {"string with its terminator", REG_SZ, std::string("htmlfile", 9), ERROR_SUCCESS, "htmlfile"},
        {"string stored without terminator", REG_SZ, "htmlfile", ERROR_SUCCESS, "htmlfile"},
        {"expandable string", REG_EXPAND_SZ, std::string("%x%\\nav.exe", 12), ERROR_SUCCESS, "%x%\\nav.exe"},
        {"empty value", REG_SZ, "", ERROR_SUCCESS, ""},
        {"259 characters and terminator fill the buffer", REG_SZ, std::string(259, 'a') + '\0', ERROR_SUCCESS,
         std::string(259, 'a')},
        {"260 characters without terminator", REG_SZ, std::string(260, 'a'), ERROR_MORE_DATA, ""},
        {"longer than the buffer", REG_SZ, std::string(400, 'a') + '\0', ERROR_MORE_DATA, ""},
        {"a number is no string", REG_DWORD, std::string("\x21\0\0\0", 4), ERROR_UNSUPPORTED_TYPE, ""},
        {"binary bytes are no string", REG_BINARY, "htmlfile", ERROR_UNSUPPORTED_TYPE, ""},
    };
    // Worked: 259 characters and a terminator exactly fill the 260 bytes read; 260 characters
    // stored without a terminator would need a 261st byte for the terminator the read adds, so
    // they give ERROR_MORE_DATA, while a shorter unterminated value comes back terminated.
    for (const Case& c : cases) {
        FakeOpener fresh;
        FakeOpener::s_values.push_back({".htm", c.type, c.stored});
        // 600 bytes filled with 'x', more than any value read, so any write past the value's
        // terminator shows up.
        char out[600];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(CLinkLabel::ReadKeyDefaultValue(HKEY_CLASSES_ROOT, ".htm", out), c.expected) << c.name;
        // On success the value and its terminator are written; on failure nothing is.
        const size_t written = c.expected == ERROR_SUCCESS ? c.read.size() + 1 : 0;
        if (written > 0) {
            EXPECT_EQ(std::string(out), c.read) << c.name;
        }
        EXPECT_EQ(std::string(out + written, sizeof out - written), std::string(sizeof out - written, 'x'))
            << c.name << ": nothing written past the value's terminator, nothing at all on failure";
        // The key opened for the read is closed on every outcome.
        EXPECT_EQ(FakeOpener::s_openKeys, 0) << c.name;
    }
    // A key that cannot be opened gives the opening's error.
    FakeOpener fresh;
    // Nothing is registered in this FakeOpener, so opening ".htm" fails and the buffer keeps its
    // contents.
    char out[kLinkRegValueCapacity] = "untouched";
    EXPECT_EQ(CLinkLabel::ReadKeyDefaultValue(HKEY_CLASSES_ROOT, ".htm", out), ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(out, "untouched");

    // A file type or command line that is no string ends the fallback with the shell's code.
    for (const char* key : {".htm", "htmlfile\\shell\\open\\command"}) {
        FakeOpener again;
        FakeOpener::RegisterBrowser("C:\\nav.exe \"%1\"");
        // Only one of the two registered values becomes a number in each round, so each
        // string-type check is tried alone.
        for (FakeRegistryValue& value : FakeOpener::s_values) {
            if (value.key == key) value.type = REG_DWORD;
        }
        FakeOpener::s_shellAnswer = SE_ERR_NOASSOC;
        EXPECT_EQ(CLinkLabel::OpenLink("http://www.aude.asso.fr/", SW_SHOW), SE_ERR_NOASSOC) << key;
        EXPECT_TRUE(FakeOpener::s_commands.empty()) << key;
    }
}

}  // namespace
