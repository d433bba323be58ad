// CMenu: a menu handle, owned or borrowed.
//
// The tray icon loads its popup menu from the resources, takes its first submenu, marks the
// default item and shows it at the cursor. A CMenu that loaded or attached a menu owns it and
// destroys it in its destructor; GetSubMenu gives a borrowing CMenu (its destructor leaves the
// submenu alone, since the submenu belongs to its parent menu). Copying is deleted, moving
// transfers ownership.
#pragma once
#include <windows.h>

#include "Object.h"

class CWnd;

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    CMenu(CMenu&& other) noexcept;
    CMenu& operator=(CMenu&& other) noexcept;

    HMENU m_hMenu = nullptr;

    HMENU GetSafeHmenu() const { return m_hMenu; }
    // Loads menu resource `id` from the resource module; fails when this object already has a menu.
    BOOL LoadMenu(UINT id);
    // Takes ownership of `menu`.
    BOOL Attach(HMENU menu);
    // Gives up the menu without destroying it.
    HMENU Detach();
    // Destroys an owned menu (a borrowed one is only forgotten). FALSE when there was none.
    BOOL DestroyMenu();

    // The popup at `pos`, borrowed; its m_hMenu is null when there is none.
    CMenu GetSubMenu(int pos) const;
    UINT GetMenuItemID(int pos) const;  // (UINT)-1 for a submenu or a missing item
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);
    // Shows the menu as a popup; the chosen command goes to `owner` as WM_COMMAND.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

private:
    bool m_bOwned = false;
};
