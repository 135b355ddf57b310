// Walks over a long document's declarations: each element, its name and its attribute records lie far
// apart in memory, and waiting for them one after the other is most of such a walk's time. The walk asks
// for the elements kFetchAhead places on, and for the name and records of those halfway there, whose
// element has come in by then, so that the waits overlap. A class met ahead has its member group's record
// asked for halfway there, its member array a quarter of the way and its first members two places before
// the walk reaches it, so that the walk of its members starts with them at hand too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/prg_element.h"
#include "model/prg_element_group.h"

// Far enough on that the elements of a document of 100,000 lines, which lie past the cache, have come in
// when the walk reaches them (8 left the walk of such a document waiting for them).
inline constexpr std::int64_t kFetchAhead = 32;
inline constexpr std::int64_t kFetchMembersAhead = 2;
inline constexpr std::size_t kFetchLineBytes = 64;

// Asks for every cache line of the size bytes (at least one) from first. The functions that only ask for
// memory are inlined by force: one left out of line counts as free of effects, and its calls are dropped.
[[gnu::always_inline]] inline void FetchBytes(const void* first, std::size_t size) {
    const char* bytes = static_cast<const char*>(first);
    for (std::size_t offset = 0; offset < size; offset += kFetchLineBytes) __builtin_prefetch(bytes + offset);
    __builtin_prefetch(bytes + size - 1);
}

[[gnu::always_inline]] inline void FetchElement(const CPrgElement& e) { FetchBytes(&e, sizeof e); }

// The name and every attribute record: a look-up of a record reads each record before it.
inline void FetchNameAndAttributes(const CPrgElement& e) {
    __builtin_prefetch(e.GetName());
    if (const std::int64_t count = e.GetAttributeCount())
        FetchBytes(e.GetAttributeAt(0), std::size_t(count) * sizeof(CPrgAttribute));
}

inline const CPrgElementGroup* MemberGroupOfClass(const CPrgElement& e) {
    return e.GetKind() == kPrgKindClass ? e.GetChildGroupIfAny(1) : nullptr;
}

inline const CPrgElementGroup* ParameterGroupOfMethod(const CPrgElement& e) {
    return e.GetKind() == kPrgKindMethod ? e.GetChildGroupIfAny(0) : nullptr;
}

// The whole record of a group: its count and element pointers lie past the record's first cache line.
[[gnu::always_inline]] inline void FetchGroupRecord(const CPrgElementGroup& group) { FetchBytes(&group, sizeof group); }

// A walk that describes only the public elements of a group (publicOnly) reads no more of the others
// than their flags, so their names, extras and records are not asked for either.
inline bool IsReadBeyondElement(const CPrgElement& e, bool publicOnly) { return !publicOnly || e.IsPublic(); }

// Before a walk of the group from its start: its first elements, and the names and records of the first
// half of them (which a walk over the parent group asked for ahead).
inline void FetchGroupStart(const CPrgElementGroup& group, bool publicOnly = false) {
    const std::int64_t count = group.GetCount();
    for (std::int64_t i = 0, n = std::min(count, kFetchAhead); i < n; ++i) FetchElement(*group.GetAt(i));
    for (std::int64_t i = 0, n = std::min(count, kFetchAhead / 2); i < n; ++i)
        if (IsReadBeyondElement(*group.GetAt(i), publicOnly)) FetchNameAndAttributes(*group.GetAt(i));
}

// What the walk will read of the element kFetchAhead places after index, of the one halfway there and,
// for a class, of its member group.
inline void FetchAhead(const CPrgElementGroup& group, std::int64_t index, bool publicOnly = false) {
    const std::int64_t count = group.GetCount();
    if (index + kFetchAhead < count) FetchElement(*group.GetAt(index + kFetchAhead));
    if (index + kFetchAhead / 2 < count) {
        const CPrgElement& e = *group.GetAt(index + kFetchAhead / 2);
        if (IsReadBeyondElement(e, publicOnly)) FetchNameAndAttributes(e);
        if (const CPrgElementGroup* members = MemberGroupOfClass(e)) FetchGroupRecord(*members);
    }
    if (index + kFetchAhead / 4 < count)
        if (const CPrgElementGroup* members = MemberGroupOfClass(*group.GetAt(index + kFetchAhead / 4)))
            FetchBytes(members->GetElements(),
                       std::size_t(std::min(members->GetCount(), kFetchAhead)) * sizeof(CPrgElement*));
    if (index + kFetchMembersAhead < count)
        if (const CPrgElementGroup* members = MemberGroupOfClass(*group.GetAt(index + kFetchMembersAhead)))
            for (std::int64_t i = 0, n = std::min(members->GetCount(), kFetchAhead); i < n; ++i)
                FetchElement(*members->GetAt(i));
}

// A walk whose every step reads each declaration's extras and attribute records asks for them in three
// stages, each from what the stage before brought in, so that no request itself waits for memory: the
// elements three batches of kStagedBatch places on; the extras, the names and a class's member group of
// the declarations two batches on; the attribute records and a class's member element array of those
// one batch on. Other elements (remarks) are read for their kind alone. The walk of a class's members
// takes the first members of the next class through the stages, spread over its own steps. The requests
// go out a batch at a time: in a large document nearly every one also misses the address cache, and the
// look-ups of requests close together overlap, where a request at every step would wait for its own.
inline constexpr std::int64_t kStagedBatch = 8;
// The loops over the stages are unrolled, so that each stage's own work is chosen when compiled.
inline constexpr int kStages = 3;

[[gnu::always_inline]] inline void FetchExtrasAndName(const CPrgElement& e) {
    __builtin_prefetch(e.GetName());
    if (const CPrgElementExtras* extras = e.GetExtrasIfAny()) FetchBytes(extras, sizeof *extras);
}

// For a walk over a class's members that writes each method's parameters: the parameters of the
// methods ahead, in three stages that each read only what the one before asked for: the parameter
// group of the member three places on, the parameters of the member two places on, and the extras and
// names of those of the next member. A method's parameters lie far from it in a large document, and
// the walk would otherwise wait for the group, then each parameter, then its extras in turn.
inline constexpr int kParameterStages = 3;

[[gnu::always_inline]] inline void FetchParameterStage(int stage, const CPrgElement& member) {
    const CPrgElementGroup* parameters = ParameterGroupOfMethod(member);
    if (!parameters) return;
    if (stage == 0) return FetchGroupRecord(*parameters);
    for (std::int64_t i = 0, n = std::min(parameters->GetCount(), kFetchAhead); i < n; ++i) {
        if (stage == 1)
            FetchElement(*parameters->GetAt(i));
        else
            FetchExtrasAndName(*parameters->GetAt(i));
    }
}

// Before a walk of the count members from the start: the stages the steps before it would have taken.
inline void FetchParametersStart(const CPrgElement* const* members, std::int64_t count) {
#pragma GCC unroll 3
    for (int stage = 0; stage < kParameterStages; ++stage)
        for (std::int64_t i = 0, n = std::min(count, std::int64_t(kParameterStages - stage)); i < n; ++i)
            FetchParameterStage(stage, *members[i]);
}

// The stages of the walk at index of the count members.
inline void FetchParametersAhead(const CPrgElement* const* members, std::int64_t count, std::int64_t index) {
#pragma GCC unroll 3
    for (int stage = 0; stage < kParameterStages; ++stage)
        if (const std::int64_t at = index + kParameterStages - stage; at < count)
            FetchParameterStage(stage, *members[at]);
}

inline void FetchParametersStart(const CPrgElementGroup& members) {
    FetchParametersStart(members.GetElements(), members.GetCount());
}

inline void FetchParametersAhead(const CPrgElementGroup& members, std::int64_t index) {
    FetchParametersAhead(members.GetElements(), members.GetCount(), index);
}

// The extras must have come in: the records' count lies in their block.
[[gnu::always_inline]] inline void FetchAttributeRecords(const CPrgElement& e) {
    if (const CPrgElementExtras* extras = e.GetExtrasIfAny())
        if (const std::int64_t count = extras->attributes.GetCount())
            FetchBytes(extras->attributes.GetAt(0), std::size_t(count) * sizeof(CPrgAttribute));
}

// Stage 0, 1 or 2 of an element.
[[gnu::always_inline]] inline void FetchStage(int stage, const CPrgElement& e) {
    if (stage == 0) return FetchElement(e);
    if (!IsPrgDeclarationKind(e.GetKind())) return;
    const CPrgElementGroup* members = MemberGroupOfClass(e);
    if (stage == 1) {
        FetchExtrasAndName(e);
        if (members) __builtin_prefetch(members);
    } else {
        FetchAttributeRecords(e);
        if (members)
            FetchBytes(
                members->GetElements(),
                std::size_t(std::min(members->GetCount(), kStages * kStagedBatch)) * sizeof(CPrgElement*));
    }
}

// The stage of the group's elements from first up to end or the group's end.
[[gnu::always_inline]] inline void FetchStageOf(const CPrgElementGroup& group, int stage, std::int64_t first,
                                                std::int64_t end) {
    CPrgElement* const* elements = group.GetElements();
    for (std::int64_t i = first, n = std::min(end, group.GetCount()); i < n; ++i)
        FetchStage(stage, *elements[i]);
}

// How far on from the walk's place a stage starts: kStages - stage batches.
constexpr std::int64_t StageDistance(int stage) { return (kStages - stage) * kStagedBatch; }

// Before a walk of the group from its start: the stages the walk's steps before it would have taken,
// each after the one before.
[[gnu::always_inline]] inline void FetchStagedGroupStart(const CPrgElementGroup& group) {
#pragma GCC unroll 3
    for (int stage = 0; stage < kStages; ++stage) FetchStageOf(group, stage, 0, StageDistance(stage));
}

// The stages of the walk at index.
[[gnu::always_inline]] inline void FetchStagedAhead(const CPrgElementGroup& group, std::int64_t index) {
    if (index % kStagedBatch) return;
#pragma GCC unroll 3
    for (int stage = 0; stage < kStages; ++stage)
        FetchStageOf(group, stage, index + StageDistance(stage), index + StageDistance(stage) + kStagedBatch);
}

// For the walk at index of a group of count elements that goes on to the next group: what
// FetchStagedGroupStart would ask for of the next group, a stage at the start, a third and two thirds of
// the way: the last stage's lines have the group's last steps to come in.
[[gnu::always_inline]] inline void FetchNextGroupStart(const CPrgElementGroup& next, std::int64_t index,
                                                       std::int64_t count) {
    const std::int64_t steps[kStages] = {0, count / 3, 2 * count / 3};
#pragma GCC unroll 3
    for (int stage = 0; stage < kStages; ++stage)
        if (index == steps[stage]) FetchStageOf(next, stage, 0, StageDistance(stage));
}

// For a walk that writes the elements' texts out: the remark, the value and every attribute's name and
// value of the element a quarter of kFetchAhead on, whose records were asked for at the halfway place
// (each text is a block of its own).
inline void FetchTextsAhead(const CPrgElementGroup& group, std::int64_t index, bool publicOnly = false) {
    if (index + kFetchAhead / 4 >= group.GetCount()) return;
    const CPrgElement& e = *group.GetAt(index + kFetchAhead / 4);
    if (!IsReadBeyondElement(e, publicOnly)) return;
    __builtin_prefetch(e.GetLineText());
    __builtin_prefetch(e.GetValueText());
    for (std::int64_t i = 0, n = e.GetAttributeCount(); i < n; ++i) {
        const CPrgAttribute& record = *e.GetAttributeAt(i);
        __builtin_prefetch(record.GetName());
        __builtin_prefetch(record.GetValue());
    }
}
