// CIcon: the owner of one icon or cursor that the program loaded or copied and must destroy.
//
// LoadImageA (without LR_SHARED) and CopyIcon give handles of the caller's own, which live until
// they are destroyed; LoadIconA and LoadCursorA give shared handles, which must never be
// destroyed. So the program never keeps a shared handle: it loads through this class, or makes
// its own copy of a shared one here. The owner destroys its handle in its destructor (DestroyIcon,
// or DestroyCursor for a cursor) and counts both ends in the object tally (ObjectTally.h), so a
// leak test sees an icon or cursor that outlives its user. Copying is deleted; moving hands the
// handle and its count on, and leaves the source empty.
#pragma once
#include <windows.h>

class CIcon {
public:
    CIcon() = default;
    ~CIcon() { Destroy(); }
    CIcon(const CIcon&) = delete;
    CIcon& operator=(const CIcon&) = delete;
    CIcon(CIcon&& other) noexcept;
    // Destroys what this object held, then takes what `other` held.
    CIcon& operator=(CIcon&& other) noexcept;

    // Loads icon resource `id` of the program (the resource module) at `width` x `height` pixels,
    // taking the image drawn for that size when the resource has one; 0 x 0 asks for the system's
    // standard icon size. What the object held is destroyed first. FALSE, holding nothing, when
    // there is no such icon.
    BOOL LoadFromResource(UINT id, int width, int height);
    // Takes a copy of `source`, a cursor that stays its owner's (a shared handle, or one of a
    // module about to be released). What the object held is destroyed first. FALSE, holding
    // nothing, when no copy could be made.
    BOOL CopyCursorFrom(HCURSOR source);
    // Destroys the handle held, if any. A cursor that the pointer still shows is replaced by the
    // arrow first: the system refuses to destroy the cursor in use.
    void Destroy();

    HICON GetSafeHandle() const { return m_hIcon; }
    operator HICON() const { return m_hIcon; }

private:
    // Holds `handle` (counted when not null), of the kind given.
    BOOL Take(HICON handle, bool cursor);

    HICON m_hIcon = nullptr;
    bool m_bCursor = false;  // destroyed with DestroyCursor rather than DestroyIcon
};
