// Locks: a critical section and a scoped lock over it.
//
// The program holds one process-wide critical section while it installs or removes a window
// hook. CSingleLock takes the section for a scope and releases it on every way out of that scope
// (every return, early or not), so no path can leave the section held.
#pragma once
#include <windows.h>

class CCriticalSection {
public:
    CCriticalSection() { InitializeCriticalSection(&m_section); }
    ~CCriticalSection() { DeleteCriticalSection(&m_section); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    BOOL Lock() {
        EnterCriticalSection(&m_section);
        return TRUE;
    }
    BOOL Unlock() {
        LeaveCriticalSection(&m_section);
        return TRUE;
    }

private:
    CRITICAL_SECTION m_section;
};

class CSingleLock {
public:
    // With initialLock TRUE the section is taken at once.
    explicit CSingleLock(CCriticalSection* section, BOOL initialLock = FALSE) : m_pSection(section) {
        if (initialLock) Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    // Taking a lock already held by this object, or releasing one it does not hold, does nothing.
    BOOL Lock() {
        if (!m_pSection || m_bLocked) return FALSE;
        m_bLocked = m_pSection->Lock();
        return m_bLocked;
    }
    BOOL Unlock() {
        if (!m_bLocked) return FALSE;
        m_bLocked = FALSE;
        return m_pSection->Unlock();
    }

private:
    CCriticalSection* m_pSection;
    BOOL m_bLocked = FALSE;
};
