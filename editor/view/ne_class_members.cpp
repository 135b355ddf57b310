/*
 * Lists overridable methods and events for a class in two passes over its base chain, which runs
 * from the starting class up to its furthest base. The method pass runs only without a type text;
 * the event pass runs in both cases, so methods come before events. Entries hold pointers to the
 * model's elements, not copies, and the "implemented" flag is always judged against the class
 * passed in, not the one the chain starts from.
 */
#include "editor/view/ne_class_members.h"

#include <string>
#include <string_view>

#include "base/attr_words.h"
#include "base/hashed_text.h"
#include "base/ptr_array.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// An attribute that is absent, unreadable as a boolean or false makes the class an ordinary one.
bool IsTemplateBase(const CPrgElement& cls) {
    // Most classes have no such record: the hashed look-up answers them without parsing.
    bool value = false;
    return cls.FindAttribute(kAttrNameTemplateBaseClass.text, kAttrNameTemplateBaseClass.hash) &&
           cls.GetBoolAttribute(kAttrNameTemplateBaseClass.text, &value) && value;
}

bool HasMethodNamed(const CPrgElement& cls, const WCHAR* name) {
    // Hashed once here, not again for each member.
    const std::uint32_t hash = HashWideText(name);
    const CPrgElementGroup* members = cls.GetChildGroupIfAny(1);
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i)
        if (members->GetAt(i)->GetKind() == kPrgKindMethod && members->GetAt(i)->HasName(name, hash)) return true;
    return false;
}

template <typename F>
void ForEachMethod(const CPrgElement& cls, F f) {
    const CPrgElementGroup* members = cls.GetChildGroupIfAny(1);
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i)
        if (members->GetAt(i)->GetKind() == kPrgKindMethod) f(members->GetAt(i));
}

}  // namespace

std::vector<NEMemberEntry> ListClassMembers(const CPrgDocDataGroup& group, CPrgElement* cls, const WCHAR* typeText) {
    std::vector<NEMemberEntry> entries;
    if (!cls || cls->GetKind() != kPrgKindClass) return entries;
    CPrgElement* start = cls;
    if (typeText) {
        CPrgDataType type;
        // Only a text that parses and has a negative typeIndex goes on to the class look-up.
        if (type.ParseText(typeText) != 0 || type.typeIndex >= 0) return entries;
        start = group.FindClassByType(cls->GetDocPackageElement(), type, nullptr, true);
        if (!start || start->GetKind() != kPrgKindClass) return entries;
    }
    std::vector<CPrgElement*> chain;
    // One visited list serves the whole walk, so that a later step knows the classes met in
    // earlier ones.
    CMPtrArray visited;
    for (CPrgElement* c = start; c; c = group.ResolveBaseClass(c, visited))
        if (c->GetKind() == kPrgKindClass) chain.push_back(c);
    if (!typeText) {
        // Element names live as long as the group's documents: the lists keep views, not copies.
        std::vector<std::u16string_view> listed;
        bool ordinaryPassed = false;
        for (CPrgElement* d : chain) {
            if (d == cls) continue;
            // Template bases count only after an ordinary base. For a chain of the class, T1, B,
            // T2, with T1 and T2 template bases, T1 is skipped while B and T2 give their methods.
            if (IsTemplateBase(*d) && !ordinaryPassed) continue;
            ordinaryPassed = ordinaryPassed || !IsTemplateBase(*d);
            ForEachMethod(*d, [&](CPrgElement* m) {
                // This test comes before the name is noted, so a skipped method does not hide one
                // of the same name further up.
                if (m->GetVirtualMethodIndex() != 0) return;
                const std::u16string_view name(m->GetName());
                // The chain runs from the nearest base upwards, so the nearest declaration of a
                // name wins.
                for (const std::u16string_view seen : listed)
                    if (seen == name) return;
                listed.push_back(name);
                const std::uint32_t flags = kMemberOverridable | (HasMethodNamed(*cls, m->GetName()) ? kMemberImplemented : 0);
                entries.push_back({flags, d, m});
            });
        }
    }
    // The events of the chain, each name once, with the place where each class's own events begin.
    std::vector<CPrgElement*> events;
    std::vector<std::size_t> firstEvent;
    std::vector<std::u16string_view> eventNames;
    for (CPrgElement* d : chain) {
        // Noted before the class's own events are added. If three classes add 2, 0 and 1 events,
        // the starts are 0, 2 and 2.
        firstEvent.push_back(events.size());
        ForEachMethod(*d, [&](CPrgElement* m) {
            if (m->GetMethodType() != kPrgMethodEventDefinition) return;
            const std::u16string_view name(m->GetName());
            for (const std::u16string_view seen : eventNames)
                if (seen == name) return;
            eventNames.push_back(name);
            events.push_back(m);
        });
    }
    std::u16string handler;  // "<class>_<event>", one buffer for every entry
    for (std::size_t k = 0; k < chain.size(); ++k) {
        CPrgElement* d = chain[k];
        if (IsTemplateBase(*d)) continue;
        // Running to the end takes in the events of the bases too. With starts 0, 2 and 2 and
        // three events, the first class shows all three, the other two only the last. An event
        // thus appears once under each ordinary class that has or inherits it.
        for (std::size_t i = firstEvent[k]; i < events.size(); ++i) {
            // The handler name uses the class shown, not the one that declares the event: class 甲
            // and event 乙 give "甲_乙".
            handler.assign(d->GetName()).append(u"_").append(events[i]->GetName());
            entries.push_back({HasMethodNamed(*cls, handler.c_str()) ? kMemberImplemented : 0u, d, events[i]});
        }
    }
    return entries;
}

const WCHAR* FormatMemberEntryText(const NEMemberEntry& entry, CWString& out) {
    out.Assign(entry.declaringClass->GetName());
    out.Append(u".");
    out.Append(entry.member->GetName());
    // One blank comes before both marks, so an overridable method already implemented ends in "
    // [V]*".
    if (entry.flags & (kMemberImplemented | kMemberOverridable)) out.Append(u" ");
    if (entry.flags & kMemberOverridable) out.Append(u"[V]");
    if (entry.flags & kMemberImplemented) out.Append(u"*");
    return out.GetText();
}
