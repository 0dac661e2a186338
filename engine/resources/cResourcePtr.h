#pragma once

#include "engine/resources/cResourceManager.h"

#include <string>
#include <utility>

// Holds one reference of a resource of class T, or nothing. Copies add a reference; the
// handle's end releases it.
template <class T>
class cResourcePtr
{
public:
    cResourcePtr() = default;
    // Looks the resource up; an unknown name leaves the handle empty (and is logged).
    explicit cResourcePtr(const std::string& name) { Load(name); }

    cResourcePtr(const cResourcePtr& other)
        : m_resource(other.m_resource)
    {
        if (m_resource != nullptr) {
            m_resource->AddRef();
        }
    }

    cResourcePtr(cResourcePtr&& other) noexcept
        : m_resource(std::exchange(other.m_resource, nullptr))
    {}

    ~cResourcePtr()
    {
        if (m_resource != nullptr) {
            cResourceManager::Release(m_resource);
        }
    }

    cResourcePtr& operator=(const cResourcePtr& other)
    {
        Assign(other.m_resource);
        return *this;
    }

    cResourcePtr& operator=(cResourcePtr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_resource = std::exchange(other.m_resource, nullptr);
        }
        return *this;
    }

    // Holds `resource` with a reference of its own. The new one is referenced before the old
    // one is let go, so assigning the resource already held never unloads it.
    cResourcePtr& operator=(T* resource)
    {
        Assign(resource);
        return *this;
    }

    // Replaces what the handle held by the resource of that name; true when it was found.
    // The lookup's reference is the one the handle keeps, so loading the name already held
    // leaves its count as it was.
    bool Load(const std::string& name)
    {
        T* found = cResourceManager::Instance()->template GetResource<T>(name);
        Reset();
        m_resource = found;
        return found != nullptr;
    }

    void Reset()
    {
        if (T* old = std::exchange(m_resource, nullptr)) {
            cResourceManager::Release(old);
        }
    }

    T* Get() const { return m_resource; }
    T* operator->() const { return m_resource; }
    T& operator*() const { return *m_resource; }
    explicit operator bool() const { return m_resource != nullptr; }
    bool IsEmpty() const { return m_resource == nullptr; }

private:
    void Assign(T* resource)
    {
        if (resource != nullptr) {
            resource->AddRef();
        }
        Reset();
        m_resource = resource;
    }

    T* m_resource { nullptr };
};
