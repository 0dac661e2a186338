#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/resources/cResourcePtr.h"

#include <utility>

// Access to an object of class T that is either the payload of a resource (a mesh of a
// "model", the runtime shader of a "shader") or a standalone object made at run time. A
// payload is never deleted here: the handle only holds a reference of its resource. A
// standalone object is shared by the copies of the handle and deleted by the last of them.
//
// A resource class R gives out its payload with `T* GetPayloadObject()`.
template <class T>
class cResourceObjectPtr
{
public:
    cResourceObjectPtr() = default;

    template <class R>
    explicit cResourceObjectPtr(const cResourcePtr<R>& handle)
    {
        SetResource(handle);
    }

    explicit cResourceObjectPtr(T* object) { SetObject(object); }

    cResourceObjectPtr(const cResourceObjectPtr& other)
        : m_object(other.m_object)
        , m_resource(other.m_resource)
        , m_owner(other.m_owner)
    {
        if (m_resource != nullptr) {
            m_resource->AddRef();
        }
    }

    cResourceObjectPtr& operator=(const cResourceObjectPtr& other)
    {
        if (this != &other) {
            cResourceObjectPtr copy(other);
            Swap(copy);
        }
        return *this;
    }

    ~cResourceObjectPtr()
    {
        m_owner.Release();
        ReleaseResource();
    }

    template <class R>
    void SetResource(const cResourcePtr<R>& handle)
    {
        m_owner.Release();
        R* resource = handle.Get();
        if (resource != nullptr) {
            resource->AddRef();
        }
        ReleaseResource();
        m_resource = resource;
        m_object = resource != nullptr ? resource->GetPayloadObject() : nullptr;
    }

    // Takes ownership of `object`, shared with later copies of this handle.
    void SetObject(T* object)
    {
        m_owner.Reset(object);
        ReleaseResource();
        m_object = object;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool IsEmpty() const { return m_object == nullptr; }
    // The resource the object belongs to; null for a standalone object.
    cResource* GetResource() const { return m_resource; }

private:
    void ReleaseResource()
    {
        if (cResource* old = std::exchange(m_resource, nullptr)) {
            cResourceManager::Release(old);
        }
    }

    void Swap(cResourceObjectPtr& other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_resource, other.m_resource);
        m_owner.Swap(other.m_owner);
    }

    T* m_object { nullptr };
    cResource* m_resource { nullptr };
    cSharedPtr<T> m_owner;
};
