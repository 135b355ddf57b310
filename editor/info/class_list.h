// The flat class list the solution tree shows under a program document: one CQDocClassListRecord per
// class of a group, each followed by its members' records.
#pragma once

#include <cstdint>

#include "base/mem.h"

class CPrgElementGroup;
struct CQDocClassListRecord;

// Appends the records of the group's named classes and of their members (sorted when asked). Only the
// group itself is walked.
void CollectClassList(const CPrgElementGroup& group, CMMem& buffer, bool sortMembers);
// Appends the records of the named members that have an outline icon; sorts those it appended when
// asked.
void AddMemberRecords(const CPrgElementGroup& members, CMMem& buffer, bool sortMembers);
// Shell sort by icon rank (non-public icons folded onto public ones, setters with getters, static with
// non-static), then by name unit by unit.
void SortMemberRecords(CQDocClassListRecord* first, std::int64_t count);
