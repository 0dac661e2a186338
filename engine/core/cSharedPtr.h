#pragma once

#include <cstdint>
#include <utility>

// Non-intrusive counted holder: the object and a separately allocated count are shared by every
// copy, and the last release deletes the object through its virtual destructor. The count is a
// plain integer: a holder and what it shares are used by one thread at a time.
template <class T>
class cSharedPtr
{
public:
    cSharedPtr() = default;

    // Takes ownership; a null pointer gives an empty holder without a count.
    explicit cSharedPtr(T* object) { Adopt(object); }

    cSharedPtr(const cSharedPtr& other) { Share(other.m_object, other.m_count); }

    // A holder of a derived type shares its object and count with this one.
    template <class U>
    cSharedPtr(const cSharedPtr<U>& other) // NOLINT(google-explicit-constructor)
    {
        Share(other.m_object, other.m_count);
    }

    cSharedPtr(cSharedPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
        , m_count(std::exchange(other.m_count, nullptr))
    {}

    ~cSharedPtr() { Release(); }

    // Takes a reference to the other's object before letting go of the current one, so that
    // assigning a holder to itself, or from a holder owned by the object being released, is safe.
    cSharedPtr& operator=(const cSharedPtr& other)
    {
        cSharedPtr copy(other);
        Swap(copy);
        return *this;
    }

    template <class U>
    cSharedPtr& operator=(const cSharedPtr<U>& other)
    {
        cSharedPtr copy(other);
        Swap(copy);
        return *this;
    }

    cSharedPtr& operator=(cSharedPtr&& other) noexcept
    {
        cSharedPtr moved(std::move(other));
        Swap(moved);
        return *this;
    }

    // Releases the current reference and takes the new pointer with a count of its own.
    // Resetting to the pointer already held changes nothing.
    void Reset(T* object = nullptr)
    {
        if (object != nullptr && object == m_object) {
            return;
        }
        Release();
        Adopt(object);
    }

    // Drops this holder's reference; the last one deletes the object and the count.
    void Release()
    {
        if (m_count == nullptr) {
            return;
        }
        // Both fields are emptied before the delete, so a destructor that reaches this holder
        // again finds it empty.
        T* object = std::exchange(m_object, nullptr);
        std::int32_t* count = std::exchange(m_count, nullptr);
        if (--*count <= 0) {
            DeleteShared(object, count);
        }
    }

    void Swap(cSharedPtr& other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_count, other.m_count);
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool IsEmpty() const { return m_object == nullptr; }

    // Number of holders sharing the object, 0 when empty; for diagnostics and tests, never as a
    // sign that an object is unused elsewhere.
    std::int32_t GetCount() const { return m_count != nullptr ? *m_count : 0; }

private:
    template <class U>
    friend class cSharedPtr;

    // Kept out of line: g++ 12 cannot see that the count is only freed when it reaches 0, and
    // warns of a use after free at every later read of a shared count.
    [[gnu::noinline]] static void DeleteShared(T* object, std::int32_t* count)
    {
        // Deleting through a forward declaration would skip the destructor.
        static_assert(sizeof(T) > 0, "cSharedPtr needs the complete type where it may delete");
        delete object;
        delete count;
    }

    void Adopt(T* object)
    {
        if (object != nullptr) {
            m_count = new std::int32_t(1);
            m_object = object;
        }
    }

    void Share(T* object, std::int32_t* count)
    {
        m_object = object;
        m_count = count;
        if (m_count != nullptr) {
            ++*m_count;
        }
    }

    T* m_object { nullptr };
    std::int32_t* m_count { nullptr };
};
