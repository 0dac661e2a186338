#pragma once

#include "engine/core/cSharedPtr.h"

#include <cstring>
#include <utility>

// One-argument callback. Delegates are held in cSharedPtr so that one handler can sit in an
// event map, a listener list and a property binder at once; a delegate never owns its target,
// which must outlive it or be removed from the receiver first.
template <class A>
class cDelegate
{
public:
    // The bound target: the object of a member delegate, the function of a free-function one.
    virtual void* GetObject() const = 0;
    // An identity of the bound member function (its code address, or its virtual slot, without
    // any this-adjustment); null for a free-function delegate. Only good for comparing.
    virtual const void* GetMethod() const = 0;
    virtual ~cDelegate() = default;
    virtual void Invoke(A argument) = 0;

    // True when both call the same function on the same target. Member-function pointers are
    // compared whole, as the language compares them, so two methods of a class with several
    // bases that share a code address but differ in adjustment stay apart.
    virtual bool IsSameAs(const cDelegate& other) const = 0;
};

template <class C, class A>
class cMemberDelegate final : public cDelegate<A>
{
public:
    using Method = void (C::*)(A);

    cMemberDelegate(Method method, C* object)
        : m_method(method)
        , m_object(object)
    {}

    void* GetObject() const override { return m_object; }

    const void* GetMethod() const override
    {
        // The first word of a member-function pointer is its code address or virtual slot; the
        // adjustment follows it.
        static_assert(sizeof(Method) >= sizeof(const void*));
        const void* address = nullptr;
        std::memcpy(&address, &m_method, sizeof(address));
        return address;
    }

    void Invoke(A argument) override { (m_object->*m_method)(std::forward<A>(argument)); }

    bool IsSameAs(const cDelegate<A>& other) const override
    {
        const auto* same = dynamic_cast<const cMemberDelegate*>(&other);
        return same != nullptr && same->m_object == m_object && same->m_method == m_method;
    }

private:
    Method m_method { nullptr };
    C* m_object { nullptr };
};

template <class A>
class cStaticDelegate final : public cDelegate<A>
{
public:
    using Function = void (*)(A);

    explicit cStaticDelegate(Function function)
        : m_function(function)
    {}

    void* GetObject() const override { return reinterpret_cast<void*>(m_function); }
    const void* GetMethod() const override { return nullptr; }
    void Invoke(A argument) override { m_function(std::forward<A>(argument)); }

    bool IsSameAs(const cDelegate<A>& other) const override
    {
        const auto* same = dynamic_cast<const cStaticDelegate*>(&other);
        return same != nullptr && same->m_function == m_function;
    }

private:
    Function m_function { nullptr };
};

// Holders are equal when both are empty, or both hold delegates of the same function on the
// same target.
template <class A>
bool DelegatesEqual(const cSharedPtr<cDelegate<A>>& left, const cSharedPtr<cDelegate<A>>& right)
{
    if (left.IsEmpty() || right.IsEmpty()) {
        return left.IsEmpty() == right.IsEmpty();
    }
    return left.Get() == right.Get() || left->IsSameAs(*right);
}

// The usual way to make a handler: a new delegate wrapped at once in its holder.
template <class C, class A>
cSharedPtr<cDelegate<A>> MakeDelegate(C* object, void (C::*method)(A))
{
    return cSharedPtr<cDelegate<A>>(new cMemberDelegate<C, A>(method, object));
}

template <class A>
cSharedPtr<cDelegate<A>> MakeDelegate(void (*function)(A))
{
    return cSharedPtr<cDelegate<A>>(new cStaticDelegate<A>(function));
}
