#include "ObjectTally.h"

namespace {
// One user-interface thread makes and destroys every counted object, so no lock is needed.
long s_live[static_cast<int>(TalliedKind::Count)];
}  // namespace

void AfxTallyCreated(TalliedKind kind, const void* handle) {
    if (handle) ++s_live[static_cast<int>(kind)];
}

void AfxTallyDestroyed(TalliedKind kind) { --s_live[static_cast<int>(kind)]; }

long AfxTallyLive(TalliedKind kind) { return s_live[static_cast<int>(kind)]; }
