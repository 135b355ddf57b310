// Callbacks handed between windows, dialogs and plug-ins: an abstract listener with N arguments and
// the listener that calls one member function of one object with those arguments and a user value.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

// Whoever receives a listener owns it and ends it with Destroy. Invoke passes the arguments on;
// IsBoundTo tells whether the listener calls the given member function of the given object.
template <typename... A>
class CEventListener {
public:
    virtual void Destroy() = 0;
    virtual void Invoke(A... args) = 0;

    template <typename T>
    bool IsBoundTo(const T* object, void (T::*member)(A..., std::uint64_t)) const {
        return IsBoundToRaw(object, &member, sizeof member);
    }

protected:
    virtual ~CEventListener() = default;
    // The object and the bytes of a member-function pointer, compared with the bound ones.
    virtual bool IsBoundToRaw(const void* object, const void* member, std::size_t memberSize) const = 0;
};

template <typename T, typename... A>
class CMethodEventListener final : public CEventListener<A...> {
public:
    using Member = void (T::*)(A..., std::uint64_t);

    // A new listener, or null when memory runs out.
    static CMethodEventListener* Create(T* object, Member member, std::uint64_t userValue) {
        return new (std::nothrow) CMethodEventListener(object, member, userValue);
    }

    void Destroy() override { delete this; }
    void Invoke(A... args) override { (m_object->*m_member)(args..., m_userValue); }

private:
    CMethodEventListener(T* object, Member member, std::uint64_t userValue)
        : m_object(object), m_member(member), m_userValue(userValue) {}

    bool IsBoundToRaw(const void* object, const void* member, std::size_t memberSize) const override {
        return object == m_object && memberSize == sizeof m_member &&
               std::memcmp(member, &m_member, sizeof m_member) == 0;
    }

    T* m_object;
    Member m_member;
    std::uint64_t m_userValue;
};

// Destroys the listener a smart pointer holds.
struct CEventListenerDestroyer {
    template <typename L>
    void operator()(L* listener) const {
        listener->Destroy();
    }
};

template <typename A1>
using CEventListener1 = CEventListener<A1>;
template <typename A1, typename A2>
using CEventListener2 = CEventListener<A1, A2>;
template <typename A1, typename A2, typename A3>
using CEventListener3 = CEventListener<A1, A2, A3>;
template <typename A1, typename A2, typename A3, typename A4>
using CEventListener4 = CEventListener<A1, A2, A3, A4>;
template <typename A1, typename A2, typename A3, typename A4, typename A5>
using CEventListener5 = CEventListener<A1, A2, A3, A4, A5>;

template <typename T, typename A1>
using CMethodEventListener1 = CMethodEventListener<T, A1>;
template <typename T, typename A1, typename A2>
using CMethodEventListener2 = CMethodEventListener<T, A1, A2>;
template <typename T, typename A1, typename A2, typename A3>
using CMethodEventListener3 = CMethodEventListener<T, A1, A2, A3>;
template <typename T, typename A1, typename A2, typename A3, typename A4>
using CMethodEventListener4 = CMethodEventListener<T, A1, A2, A3, A4>;
template <typename T, typename A1, typename A2, typename A3, typename A4, typename A5>
using CMethodEventListener5 = CMethodEventListener<T, A1, A2, A3, A4, A5>;
