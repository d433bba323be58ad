/*
 * Keeps a contiguous array of handle and object pairs sorted by handle value; LowerBound's binary
 * search serves lookup, insertion and removal, so every change keeps the order the search relies
 * on.
 */
#include "HandleMap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Room for the first entries; the table doubles from there.
constexpr size_t kInitialCapacity = 16;

// Handles compare as numbers: the order only has to be total and stable.
bool Below(HWND a, HWND b) { return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b); }

}  // namespace

CHandleMap::~CHandleMap() { std::free(m_entries); }

// Example: with handles 0x10, 0x20 and 0x30 and key 0x25, middle 1 sets low to 2 and middle 2 sets
// high to 2, so it returns 2.
size_t CHandleMap::LowerBound(HWND hwnd) const {
    size_t low = 0, high = m_count;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (Below(m_entries[middle].hwnd, hwnd)) low = middle + 1;
        else high = middle;
    }
    return low;
}

CWnd* CHandleMap::Lookup(HWND hwnd) const {
    size_t at = LowerBound(hwnd);
    return at < m_count && m_entries[at].hwnd == hwnd ? m_entries[at].wnd : nullptr;
}

bool CHandleMap::SetAt(HWND hwnd, CWnd* wnd) {
    size_t at = LowerBound(hwnd);
    if (at < m_count && m_entries[at].hwnd == hwnd) {
        m_entries[at].wnd = wnd;
        return true;
    }
    if (m_count == m_capacity) {
        size_t capacity = m_capacity ? m_capacity * 2 : kInitialCapacity;
        // Capacity grows 16, 32, 64 and so on; this check keeps capacity times the entry size from
        // wrapping before realloc.
        if (capacity > SIZE_MAX / sizeof(Entry)) return false;
        auto* grown = static_cast<Entry*>(std::realloc(m_entries, capacity * sizeof(Entry)));
        if (!grown) return false;  // the old block is still ours, unchanged
        m_entries = grown;
        m_capacity = capacity;
    }
    // Moves the tail one slot right to free index at; appending moves zero bytes.
    std::memmove(m_entries + at + 1, m_entries + at, (m_count - at) * sizeof(Entry));
    m_entries[at] = Entry{hwnd, wnd};
    ++m_count;
    return true;
}

bool CHandleMap::RemoveKey(HWND hwnd) {
    size_t at = LowerBound(hwnd);
    if (at == m_count || m_entries[at].hwnd != hwnd) return false;
    std::memmove(m_entries + at, m_entries + at + 1, (m_count - at - 1) * sizeof(Entry));
    --m_count;
    return true;
}
