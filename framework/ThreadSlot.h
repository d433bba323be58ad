// CThreadSlot: one pointer per thread, kept in a Windows thread-local storage slot.
//
// The framework keeps a few records per user-interface thread (the current-message record, the
// handle maps): windows and their messages belong to the thread that created them. Each record
// sits behind one CThreadSlot. The slot index comes from TlsAlloc the first time any thread
// uses the slot; which thread asks first does not matter (the index is claimed with an
// interlocked exchange). A slot is plain constant data until then, so static objects may use it
// during static initialisation, in any order.
// A thread that never stored a value reads null. Reading leaves the thread's last error as it
// was. Nothing is freed when a thread ends: the owner of the slot decides what its value points
// to and how long that lives.
#pragma once
#include <windows.h>

class CThreadSlot {
public:
    constexpr CThreadSlot() = default;
    CThreadSlot(const CThreadSlot&) = delete;
    CThreadSlot& operator=(const CThreadSlot&) = delete;

    // The calling thread's value; null when it stored none, or when Windows had no slot to give.
    void* GetValue();
    // Stores the calling thread's value; false when Windows had no slot to give.
    bool SetValue(void* value);

private:
    // The slot's index, allocated on first use; TLS_OUT_OF_INDEXES while none could be had.
    DWORD Index();

    // TLS_OUT_OF_INDEXES (all bits set) until allocated; a LONG for the interlocked exchange.
    // Not declared volatile, so that the slot stays constant-initialised data; Index() reads it
    // through a volatile access.
    LONG m_index = -1;
};
