// CCmdTarget: an object that can receive commands through its message map.
//
// Windows and the application object are command targets. OnCmdMsg looks a WM_COMMAND
// (a menu command, or a notification code from a control) up in the object's message map;
// frames override it to pass unhandled commands on to the application object.
#pragma once
#include "MessageMap.h"
#include "Object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Runs the handler bound to command `id` with notification `code` (0 for menu commands and
    // button clicks). Returns TRUE when a handler ran.
    virtual BOOL OnCmdMsg(UINT id, int code);

    // The most derived class's table; its rows are searched before those of the base classes.
    virtual const MessageMap* GetMessageMap() const;

protected:
    static const MessageMap* GetThisMessageMap();

    // The first row of the map chain that satisfies `matches`, or null.
    template <class Pred>
    const MessageMapEntry* FindEntry(Pred matches) const {
        for (const MessageMap* map = GetMessageMap(); map;
             map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
            for (const MessageMapEntry* e = map->entries; e->kind != HandlerKind::End; ++e)
                if (matches(*e)) return e;
        return nullptr;
    }

    // Calls a row's handler on this object with the handler's own signature (the row's kind
    // says which one it was stored with).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
    template <class F, class... Args>
    auto Invoke(const MessageMapEntry& e, Args... args) {
        auto fn = reinterpret_cast<F CCmdTarget::*>(e.handler);
        return (this->*fn)(args...);
    }
#pragma GCC diagnostic pop
};
