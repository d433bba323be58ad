#include "CurrentMessage.h"

#include <cstdlib>

#include "ThreadSlot.h"

namespace {

// One per-thread slot: each user-interface thread has its own current message, because a
// thread only ever dispatches messages of its own windows. The thread's record is allocated on
// its first use and kept for the life of the process, so that it can still be read by objects
// destroyed during static destruction.
CThreadSlot s_currentMessageSlot;

// Used by a thread whose own record could not be allocated, so that the record is never null.
MSG s_spareMessage;

}  // namespace

MSG* AfxGetCurrentMessage() {
    if (auto* current = static_cast<MSG*>(s_currentMessageSlot.GetValue())) return current;
    auto* current = static_cast<MSG*>(std::calloc(1, sizeof(MSG)));  // an empty record
    if (!current) return &s_spareMessage;
    if (!s_currentMessageSlot.SetValue(current)) {
        std::free(current);
        return &s_spareMessage;
    }
    return current;
}
