#include "CurrentMessage.h"

// Per-thread table: each user-interface thread has its own current message.
static thread_local MSG t_currentMessage;

MSG* AfxGetCurrentMessage() { return &t_currentMessage; }
