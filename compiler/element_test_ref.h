// CElementTestRef: a borrowed test of one element (a lambda, a function or any callable taking a const
// CPrgElement* and giving bool), referred to without copying it. The member look-ups take one per call and
// run it while the call lasts: a std::function there would allocate for every lambda with a few captures.
#pragma once

#include <type_traits>

class CPrgElement;

class CElementTestRef {
public:
    using Function = bool (*)(const CPrgElement*);

    CElementTestRef(Function function) : m_function(function), m_call(&CallFunction) {}

    // The callable must outlive every use of the reference: pass it to a call, do not keep it.
    template <typename Test, typename = std::enable_if_t<!std::is_same_v<std::decay_t<Test>, CElementTestRef> &&
                                                         std::is_invocable_r_v<bool, const Test&, const CPrgElement*>>>
    CElementTestRef(const Test& test) : m_object(&test), m_call(&CallObject<Test>) {}

    bool operator()(const CPrgElement* element) const { return m_call(*this, element); }

private:
    static bool CallFunction(const CElementTestRef& self, const CPrgElement* element) {
        return self.m_function(element);
    }
    template <typename Test>
    static bool CallObject(const CElementTestRef& self, const CPrgElement* element) {
        return (*static_cast<const Test*>(self.m_object))(element);
    }

    union {
        const void* m_object;
        Function m_function;
    };
    bool (*m_call)(const CElementTestRef& self, const CPrgElement* element);
};
