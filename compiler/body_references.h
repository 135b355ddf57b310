// CBodyReferences: the references of method bodies that the reachability pass follows, kept from when
// each body had its referenced marks, right after its compile, so that reachability does not walk every
// body of the program a second time. Per method, in the order a walk of the body meets them, each
// referred element with the body element that refers to it; a declaration of the method's own class that
// is no method is left out, since reaching that class again does nothing and a use inside the class is
// no deprecated use unless the class itself is deprecated (reachability then walks the body).
#pragma once

#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

class CPrgElement;

class CBodyReferences {
public:
    struct Use {
        CPrgElement* user;
        CPrgElement* referred;
    };

    // Starts the method's list anew: the uses added until the next Begin are its.
    void Begin(const CPrgElement* method);
    // Appends a use to the list begun last.
    void Add(CPrgElement* user, CPrgElement* referred);
    // Whether the method's body was collected.
    bool Contains(const CPrgElement* method) const { return m_methods.contains(method); }
    // The method's uses in walk order; empty when none was collected.
    std::span<const Use> Find(const CPrgElement* method) const;
    // No method and no use; the memory goes back.
    void Clear();

private:
    struct Range {
        std::size_t begin = 0, end = 0;
    };
    std::unordered_map<const CPrgElement*, Range> m_methods;
    std::vector<Use> m_uses;  // the lists one after another
    Range* m_open = nullptr;  // the list begun last (map nodes stay where they are)
};
