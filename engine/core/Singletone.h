#pragma once

#include "engine/core/NoCopy.h"

#include <vector>

// Every long-lived manager is a Singletone<T>. The registry keeps every live singleton in order
// of creation and deletes them oldest first when the process exits (or when DestroyAll is
// called). Creation and deletion happen on the main thread only; nothing here is locked.
class SingletoneBase
{
public:
    virtual ~SingletoneBase();

    // Places `moved` immediately before `anchor`, so that it is deleted right before it.
    // Nothing happens when the two are the same or either is not registered.
    static void MoveBefore(SingletoneBase* anchor, SingletoneBase* moved);

    // Deletes every registered singleton, front first, until the registry is empty; a
    // singleton created by a destructor meanwhile is appended and deleted in its turn.
    // Runs by itself at process exit; tests may call it to observe the teardown.
    static void DestroyAll();

    // The registry in deletion order, for diagnostics and tests.
    static std::vector<const SingletoneBase*> GetRegistryOrder();

protected:
    SingletoneBase();
};

template <class T>
class Singletone : public SingletoneBase, public NoCopy
{
public:
    // Always makes a new instance; Instance() is the get-or-create accessor.
    static T* CreateInstance()
    {
        T* instance = new T();
        s_instance = instance;
        s_instanceBase = instance;
        return instance;
    }

    // The instance pointer is cleared when the instance is deleted, so an access after the
    // teardown (a destructor reaching a manager the registry has already deleted) makes a
    // fresh instance, exactly as a first access during DestroyAll does, instead of handing
    // out freed memory. While the registry still runs the new instance is deleted in its turn.
    static T* Instance() { return s_instance != nullptr ? s_instance : CreateInstance(); }

    // True from the construction of the instance until its deletion.
    static bool Exists() { return s_exists; }

protected:
    Singletone() { s_exists = true; }

    ~Singletone() override
    {
        s_exists = false;
        if (s_instanceBase == this) {
            s_instance = nullptr;
            s_instanceBase = nullptr;
        }
    }

private:
    inline static T* s_instance { nullptr };
    // The same object seen as this base: by the time ~Singletone runs the T part is gone, so
    // the instance can no longer be converted to compare it with `this`.
    inline static const Singletone* s_instanceBase { nullptr };
    inline static bool s_exists { false };
};
