/*
 * Keeps the lists back to back in one vector and, per method, an index range into it, so only the
 * list begun last can grow.
 */
#include "compiler/body_references.h"

void CBodyReferences::Begin(const CPrgElement* method) {
    m_open = &m_methods[method];
    m_open->begin = m_open->end = m_uses.size();
}

void CBodyReferences::Add(CPrgElement* user, CPrgElement* referred) {
    m_uses.push_back({user, referred});
    m_open->end = m_uses.size();
}

// The span points into m_uses, so a later Add or Clear may invalidate it.
std::span<const CBodyReferences::Use> CBodyReferences::Find(const CPrgElement* method) const {
    const auto found = m_methods.find(method);
    if (found == m_methods.end()) return {};
    return std::span<const Use>(m_uses).subspan(found->second.begin, found->second.end - found->second.begin);
}

void CBodyReferences::Clear() {
    m_methods = {};
    m_uses = {};
    m_open = nullptr;
}
