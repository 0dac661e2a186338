// The singleton registry.
//
// The list is a constant-initialised global, so it is usable from any static constructor,
// whatever the order in which translation units start. Its destructor, at process exit, runs
// DestroyAll: managers are deleted oldest first, in creation order as rearranged by MoveBefore.
//
// DestroyAll unlinks an entry before deleting its object, so a destructor that creates a new
// singleton appends it safely and the loop deletes it later. A singleton deleted by any other
// way (a constructor that throws runs ~SingletoneBase on the half-built object) blanks its own
// entry, so the registry never deletes freed memory; blank entries are skipped.
//
// After the exit-time teardown the list itself is gone: a singleton created later still works
// but is never registered, and the system reclaims it with the process.
#include "engine/core/Singletone.h"

#include <algorithm>

namespace {

struct Registry {
    std::vector<SingletoneBase*> entries;
    ~Registry();
};

constinit Registry g_registry;
// Trivially destructible, so it can still be read after g_registry has been destroyed.
constinit bool g_registryGone = false;

Registry::~Registry()
{
    SingletoneBase::DestroyAll();
    g_registryGone = true;
}

} // namespace

SingletoneBase::SingletoneBase()
{
    if (!g_registryGone) {
        g_registry.entries.push_back(this);
    }
}

SingletoneBase::~SingletoneBase()
{
    if (g_registryGone) {
        return;
    }
    auto& entries = g_registry.entries;
    auto found = std::find(entries.begin(), entries.end(), this);
    if (found != entries.end()) {
        *found = nullptr;
    }
}

void SingletoneBase::MoveBefore(SingletoneBase* anchor, SingletoneBase* moved)
{
    if (anchor == moved || anchor == nullptr || moved == nullptr || g_registryGone) {
        return;
    }
    auto& entries = g_registry.entries;
    auto anchorAt = std::find(entries.begin(), entries.end(), anchor);
    auto movedAt = std::find(entries.begin(), entries.end(), moved);
    if (anchorAt == entries.end() || movedAt == entries.end()) {
        return;
    }
    // Rotating the range between the two keeps every other entry in its relative order.
    if (movedAt < anchorAt) {
        std::rotate(movedAt, movedAt + 1, anchorAt);
    } else {
        std::rotate(anchorAt, movedAt, movedAt + 1);
    }
}

void SingletoneBase::DestroyAll()
{
    if (g_registryGone) {
        return;
    }
    auto& entries = g_registry.entries;
    while (!entries.empty()) {
        SingletoneBase* front = entries.front();
        entries.erase(entries.begin());
        delete front;
    }
    entries.shrink_to_fit();
}

std::vector<const SingletoneBase*> SingletoneBase::GetRegistryOrder()
{
    std::vector<const SingletoneBase*> order;
    if (!g_registryGone) {
        for (const SingletoneBase* entry : g_registry.entries) {
            if (entry != nullptr) {
                order.push_back(entry);
            }
        }
    }
    return order;
}
