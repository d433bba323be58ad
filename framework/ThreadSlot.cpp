#include "ThreadSlot.h"

DWORD CThreadSlot::Index() {
    LONG index = *static_cast<volatile LONG*>(&m_index);
    if (index != -1) return static_cast<DWORD>(index);
    DWORD allocated = ::TlsAlloc();
    if (allocated == TLS_OUT_OF_INDEXES) return TLS_OUT_OF_INDEXES;
    // Two threads may get here together: the first to store its index wins, the other gives
    // its own back and uses the winner's.
    LONG previous = ::InterlockedCompareExchange(&m_index, static_cast<LONG>(allocated), -1);
    if (previous == -1) return allocated;
    ::TlsFree(allocated);
    return static_cast<DWORD>(previous);
}

void* CThreadSlot::GetValue() {
    DWORD index = Index();
    if (index == TLS_OUT_OF_INDEXES) return nullptr;
    // TlsGetValue clears the thread's last error; the window procedure reads the slot between a
    // failing call inside a handler and the caller that asks GetLastError, so keep it.
    DWORD lastError = ::GetLastError();
    void* value = ::TlsGetValue(index);
    ::SetLastError(lastError);
    return value;
}

bool CThreadSlot::SetValue(void* value) {
    DWORD index = Index();
    return index != TLS_OUT_OF_INDEXES && ::TlsSetValue(index, value) != FALSE;
}
