// Message maps: per-class tables that bind window messages, commands, control notifications and
// notifications reflected back to a control, to member functions.
//
// Each class that handles messages writes DECLARE_MESSAGE_MAP() in its body and a table in its
// source file:
//
//     BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
//         ON_WM_CREATE()                              // int  OnCreate(LPCREATESTRUCT)
//         ON_MESSAGE(WM_TRAY_CALLBACK, &CMainFrame::OnTrayCallback)  // LRESULT f(WPARAM, LPARAM)
//     END_MESSAGE_MAP()
//
// Every row is a typed member-function pointer: a handler with the wrong signature does not
// compile. The framework searches the table of the object's own class first, then its base
// class's table, and so on; the first matching row wins. A message with no row goes to the
// window's default processing.
//
// Handler signatures, by row:
//   ON_WM_CREATE()             int     OnCreate(LPCREATESTRUCT)       0 = go on, -1 = refuse creation
//   ON_WM_DESTROY()            void    OnDestroy()
//   ON_WM_CLOSE()              void    OnClose()
//   ON_WM_TIMER()              void    OnTimer(UINT_PTR timerId)
//   ON_WM_PAINT()              void    OnPaint()
//   ON_WM_ERASEBKGND()         BOOL    OnEraseBkgnd(CDC*)             TRUE = background erased
//   ON_WM_MOUSEMOVE()          void    OnMouseMove(UINT keyFlags, CPoint clientPoint)
//   ON_WM_SETCURSOR()          BOOL    OnSetCursor(CWnd* under, UINT hitTest, UINT mouseMessage)
//   ON_WM_KILLFOCUS()          void    OnKillFocus(CWnd* gettingFocus)
//   ON_WM_CAPTURECHANGED()     void    OnCaptureChanged(CWnd* gettingCapture)
//   ON_WM_QUERYDRAGICON()      HCURSOR OnQueryDragIcon()
//   ON_MESSAGE(msg, f)         LRESULT f(WPARAM, LPARAM)
//   ON_COMMAND(id, f)          void    f()          menu command / button click with that id
//   ON_BN_CLICKED(id, f), ON_EN_CHANGE(id, f), ON_CBN_SELCHANGE(id, f), ON_STN_CLICKED(id, f)
//                              void    f()
// Reflected rows, in a control's own map: the parent offers the notification to the control first.
//   ON_CONTROL_REFLECT(code, f)     void   f()      consumes the notification
//   ON_CONTROL_REFLECT_EX(code, f)  BOOL   f()      TRUE consumes it, FALSE lets the parent handle it too
//   ON_WM_CTLCOLOR_REFLECT()        HBRUSH CtlColor(CDC*, UINT ctlType)  null = not handled
//   ON_WM_DRAWITEM_REFLECT()        void   DrawItem(LPDRAWITEMSTRUCT)
// A reflected handler runs while the parent's message is the current one: it must not call
// Default() (that would hand the parent's message to the control's default processing).
#pragma once
#include <windows.h>

class CCmdTarget;
class CWnd;
class CDC;
class CPoint;

// How the framework unpacks wParam/lParam for a row, named after the handler's signature.
enum class HandlerKind {
    End,                   // closes a table
    Int_CreateStruct,      // int f(LPCREATESTRUCT)
    Void_Void,             // void f()
    Bool_Void,             // BOOL f()
    Void_TimerId,          // void f(UINT_PTR)
    Lresult_WParamLParam,  // LRESULT f(WPARAM, LPARAM)
    Void_FlagsPoint,       // void f(UINT, CPoint)
    Bool_WndHitMessage,    // BOOL f(CWnd*, UINT, UINT)
    Bool_Dc,               // BOOL f(CDC*)
    Void_Wnd,              // void f(CWnd*)
    Hcursor_Void,          // HCURSOR f()
    Hbrush_DcCtlType,      // HBRUSH f(CDC*, UINT)
    Void_DrawItem,         // void f(LPDRAWITEMSTRUCT)
};

using GenericHandler = void (CCmdTarget::*)();

struct MessageMapEntry {
    UINT message;    // WM_xxx; WM_COMMAND for commands and notifications; kAnyCtlColor for WM_CTLCOLOR*
    UINT code;       // WM_COMMAND notification code (0 for commands and BN_CLICKED)
    UINT id;         // WM_COMMAND control or command id
    bool reflected;  // a notification reflected from the parent to this control
    HandlerKind kind;
    GenericHandler handler;
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)();  // null for the root of the tree
    const MessageMapEntry* entries;        // closed by a row of kind End
};

// The row builders. Each takes the handler as a typed member-function pointer; the framework
// stores it as a generic pointer and converts it back to exactly this type when calling it.
namespace message_map {

// The key of reflected colour rows: stands for every WM_CTLCOLORxxx message (the value of the
// old single WM_CTLCOLOR message, which 32-bit Windows never sends).
constexpr UINT kAnyCtlColor = 0x0019;

// The stored pointer is only ever converted back to its own type before a call, which is the
// round trip the language guarantees; the warning about differing function types is moot here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class T, class F>
MessageMapEntry Row(UINT message, UINT code, UINT id, bool reflected, HandlerKind kind, F T::*fn) {
    using Base = F CCmdTarget::*;
    return {message, code, id, reflected, kind, reinterpret_cast<GenericHandler>(static_cast<Base>(fn))};
}
#pragma GCC diagnostic pop

template <class T>
MessageMapEntry Message(UINT m, int (T::*fn)(LPCREATESTRUCT)) {
    return Row(m, 0, 0, false, HandlerKind::Int_CreateStruct, fn);
}
template <class T>
MessageMapEntry Message(UINT m, void (T::*fn)()) {
    return Row(m, 0, 0, false, HandlerKind::Void_Void, fn);
}
template <class T>
MessageMapEntry Message(UINT m, void (T::*fn)(UINT_PTR)) {
    return Row(m, 0, 0, false, HandlerKind::Void_TimerId, fn);
}
template <class T>
MessageMapEntry Message(UINT m, LRESULT (T::*fn)(WPARAM, LPARAM)) {
    return Row(m, 0, 0, false, HandlerKind::Lresult_WParamLParam, fn);
}
template <class T>
MessageMapEntry Message(UINT m, void (T::*fn)(UINT, CPoint)) {
    return Row(m, 0, 0, false, HandlerKind::Void_FlagsPoint, fn);
}
template <class T>
MessageMapEntry Message(UINT m, BOOL (T::*fn)(CWnd*, UINT, UINT)) {
    return Row(m, 0, 0, false, HandlerKind::Bool_WndHitMessage, fn);
}
template <class T>
MessageMapEntry Message(UINT m, BOOL (T::*fn)(CDC*)) {
    return Row(m, 0, 0, false, HandlerKind::Bool_Dc, fn);
}
template <class T>
MessageMapEntry Message(UINT m, void (T::*fn)(CWnd*)) {
    return Row(m, 0, 0, false, HandlerKind::Void_Wnd, fn);
}
template <class T>
MessageMapEntry Message(UINT m, HCURSOR (T::*fn)()) {
    return Row(m, 0, 0, false, HandlerKind::Hcursor_Void, fn);
}

template <class T>
MessageMapEntry Command(UINT code, UINT id, void (T::*fn)()) {
    return Row(WM_COMMAND, code, id, false, HandlerKind::Void_Void, fn);
}

template <class T>
MessageMapEntry Reflected(UINT code, void (T::*fn)()) {
    return Row(WM_COMMAND, code, 0, true, HandlerKind::Void_Void, fn);
}
template <class T>
MessageMapEntry Reflected(UINT code, BOOL (T::*fn)()) {
    return Row(WM_COMMAND, code, 0, true, HandlerKind::Bool_Void, fn);
}
template <class T>
MessageMapEntry ReflectedCtlColor(HBRUSH (T::*fn)(CDC*, UINT)) {
    return Row(kAnyCtlColor, 0, 0, true, HandlerKind::Hbrush_DcCtlType, fn);
}
template <class T>
MessageMapEntry ReflectedDrawItem(void (T::*fn)(LPDRAWITEMSTRUCT)) {
    return Row(WM_DRAWITEM, 0, 0, true, HandlerKind::Void_DrawItem, fn);
}

}  // namespace message_map

// In the class body.
#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const MessageMap* GetThisMessageMap(); \
    const MessageMap* GetMessageMap() const override;

// In the source file: the class's table, then its base class's.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap() {                                 \
        using ThisClass = theClass;                                                   \
        using TheBaseClass = baseClass;                                               \
        static const MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                      \
    MessageMapEntry { 0, 0, 0, false, HandlerKind::End, nullptr }              \
    }                                                                          \
    ;                                                                          \
    static_cast<void>(sizeof(ThisClass));                                      \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                               \
    }

// Window messages.
#define ON_WM_CREATE() message_map::Message(WM_CREATE, &ThisClass::OnCreate),
#define ON_WM_DESTROY() message_map::Message(WM_DESTROY, &ThisClass::OnDestroy),
#define ON_WM_CLOSE() message_map::Message(WM_CLOSE, &ThisClass::OnClose),
#define ON_WM_TIMER() message_map::Message(WM_TIMER, &ThisClass::OnTimer),
#define ON_WM_PAINT() message_map::Message(WM_PAINT, &ThisClass::OnPaint),
#define ON_WM_ERASEBKGND() message_map::Message(WM_ERASEBKGND, &ThisClass::OnEraseBkgnd),
#define ON_WM_MOUSEMOVE() message_map::Message(WM_MOUSEMOVE, &ThisClass::OnMouseMove),
#define ON_WM_SETCURSOR() message_map::Message(WM_SETCURSOR, &ThisClass::OnSetCursor),
#define ON_WM_KILLFOCUS() message_map::Message(WM_KILLFOCUS, &ThisClass::OnKillFocus),
#define ON_WM_CAPTURECHANGED() message_map::Message(WM_CAPTURECHANGED, &ThisClass::OnCaptureChanged),
#define ON_WM_QUERYDRAGICON() message_map::Message(WM_QUERYDRAGICON, &ThisClass::OnQueryDragIcon),
#define ON_MESSAGE(msg, memberFn) message_map::Message(msg, memberFn),

// Commands and control notifications (BN_CLICKED and STN_CLICKED are 0, like a menu command).
#define ON_COMMAND(id, memberFn) message_map::Command(0, id, memberFn),
#define ON_BN_CLICKED(id, memberFn) message_map::Command(BN_CLICKED, id, memberFn),
#define ON_STN_CLICKED(id, memberFn) message_map::Command(STN_CLICKED, id, memberFn),
#define ON_EN_CHANGE(id, memberFn) message_map::Command(EN_CHANGE, id, memberFn),
#define ON_CBN_SELCHANGE(id, memberFn) message_map::Command(CBN_SELCHANGE, id, memberFn),

// Reflected notifications, in the control's own map.
#define ON_CONTROL_REFLECT(code, memberFn) message_map::Reflected(code, memberFn),
#define ON_CONTROL_REFLECT_EX(code, memberFn) message_map::Reflected(code, memberFn),
#define ON_WM_CTLCOLOR_REFLECT() message_map::ReflectedCtlColor(&ThisClass::CtlColor),
#define ON_WM_DRAWITEM_REFLECT() message_map::ReflectedDrawItem(&ThisClass::DrawItem),
