// CHandleMap: window handle -> window object, the table behind CWnd::FromHandle.
//
// The framework keeps two per thread: the objects attached to windows, and the temporary
// wrappers it made for handles nobody attached. A thread has a few dozen windows at most, so the
// table is an array sorted by handle (binary search to find, the tail moved to insert or remove),
// grown with realloc. Running out of memory is a result (SetAt returns false), never an
// exception: the program is built without the exception runtime.
#pragma once
#include <windows.h>

class CWnd;

class CHandleMap {
public:
    CHandleMap() = default;
    ~CHandleMap();
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;

    // The object stored for `hwnd`, or null.
    CWnd* Lookup(HWND hwnd) const;
    // Stores `wnd` for `hwnd`, replacing what was there; false (and the table unchanged) when
    // memory ran out.
    bool SetAt(HWND hwnd, CWnd* wnd);
    // Forgets `hwnd`; false when it was not there.
    bool RemoveKey(HWND hwnd);
    // Forgets everything (the storage is kept for reuse).
    void RemoveAll() { m_count = 0; }

    int GetCount() const { return static_cast<int>(m_count); }
    // The object of the index-th entry, in handle order; 0 <= index < GetCount().
    CWnd* GetAt(int index) const { return m_entries[index].wnd; }

private:
    struct Entry {
        HWND hwnd;
        CWnd* wnd;
    };
    // Index of the first entry whose handle is not below `hwnd` (m_count when there is none).
    size_t LowerBound(HWND hwnd) const;

    Entry* m_entries = nullptr;
    size_t m_count = 0;
    size_t m_capacity = 0;
};
