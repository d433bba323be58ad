/*
 * Implements CMenu's ownership rule: LoadMenu and Attach make the object an owner, GetSubMenu
 * gives a borrower whose m_bOwned stays false, and DestroyMenu calls ::DestroyMenu only for an
 * owner, so a submenu is merely forgotten. The wrappers answer FALSE or -1 on an empty object
 * instead of calling Windows with a null handle.
 */
#include "Menu.h"

#include "WinApp.h"
#include "Wnd.h"

CMenu::CMenu(CMenu&& other) noexcept : m_hMenu(other.m_hMenu), m_bOwned(other.m_bOwned) {
    other.m_hMenu = nullptr;
    other.m_bOwned = false;
}

CMenu& CMenu::operator=(CMenu&& other) noexcept {
    if (this != &other) {
        // Releases the held menu before taking over, so an owned one is not leaked; the self check
        // above keeps a menu from being destroyed and then taken.
        DestroyMenu();
        m_hMenu = other.m_hMenu;
        m_bOwned = other.m_bOwned;
        other.m_hMenu = nullptr;
        other.m_bOwned = false;
    }
    return *this;
}

BOOL CMenu::LoadMenu(UINT id) {
    if (m_hMenu) return FALSE;
    // A failed load gives null, which Attach refuses, so the object stays empty and the answer is
    // FALSE.
    return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu || !menu) return FALSE;
    m_hMenu = menu;
    m_bOwned = true;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    m_bOwned = false;
    return menu;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Read before Detach, which clears the flag.
    bool owned = m_bOwned;
    HMENU menu = Detach();
    return owned ? ::DestroyMenu(menu) : TRUE;
}

CMenu CMenu::GetSubMenu(int pos) const {
    CMenu sub;
    if (m_hMenu) sub.m_hMenu = ::GetSubMenu(m_hMenu, pos);  // borrowed: m_bOwned stays false
    return sub;
}

UINT CMenu::GetMenuItemID(int pos) const {
    return m_hMenu ? ::GetMenuItemID(m_hMenu, pos) : static_cast<UINT>(-1);
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) {
    return m_hMenu ? ::SetMenuDefaultItem(m_hMenu, item, byPosition) : FALSE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    if (!m_hMenu || !owner || !owner->m_hWnd) return FALSE;
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner->m_hWnd, rect);
}
