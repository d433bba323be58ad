/*
 * Command dispatch for any command target: this base class contributes a map holding only its end
 * row, so FindEntry's walk finds rows only in the derived classes' maps.
 */
#include "CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {{0, 0, 0, false, HandlerKind::End, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
    // Only unreflected WM_COMMAND rows with the void() signature match, so a row stored with
    // another handler kind is never invoked here.
    const MessageMapEntry* e = FindEntry([&](const MessageMapEntry& row) {
        return row.message == WM_COMMAND && !row.reflected && row.id == id &&
               row.code == static_cast<UINT>(code) && row.kind == HandlerKind::Void_Void;
    });
    if (!e) return FALSE;
    Invoke<void()>(*e);
    return TRUE;
}
