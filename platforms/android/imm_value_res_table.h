// The immediate value resources of a build (strings, Booleans, colours, dimensions, integers), one
// table per resource qualifier, each value checked and converted for its XML value file when added;
// and the value files written from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "port/win_types.h"

class CPrgElement;
class IMessageOuter;

// Resource kinds of the immediate values, numbered as their runtime classes.
enum ImmValueKind : int {
    kImmString = 11,
    kImmBool = 12,
    kImmColor = 13,
    kImmDimen = 14,
    kImmInteger = 15,
};
inline constexpr int kImmKindCount = 5;

// The Android resource type of an immediate kind ("string" ... "integer").
const char16_t* ImmValueTypeName(int kind);

// The value as its XML value file takes it; false when it does not fit the kind (the message id, 309 or
// 313, in *message).
bool ConvertImmValue(int kind, std::u16string_view value, std::u16string& out, int* message);

class CImmValueResTable {
public:
    CImmValueResTable(std::u16string qualifier, std::uint32_t hash) : qualifier(std::move(qualifier)), hash(hash) {}

    // Adds the name with its converted value; false when the name is there (the first value stays).
    bool Add(int kind, const std::u16string& name, std::u16string value);
    // The names and values of a kind sorted by name (UTF-16 code units).
    std::vector<std::pair<std::u16string, std::u16string>> SortedValues(int kind) const;
    bool IsEmpty() const;

    std::u16string qualifier;  // empty for the default resources
    std::uint32_t hash;

private:
    struct Kind {
        std::unordered_set<std::u16string> names;
        std::vector<std::pair<std::u16string, std::u16string>> values;
    };
    Kind m_kinds[kImmKindCount];
};

class CImmValueResTables {
public:
    // Checks and converts the value and adds it under the qualifier; failures are messages at the
    // element (309, 310, 313).
    void AddValue(int kind, std::u16string_view qualifier, const std::u16string& name, std::u16string_view value,
                  IMessageOuter* sink, CPrgElement* element);
    // One "quarr_app_<type>.xml" per kind and qualifier below the resource folder's "values[-q]"
    // folder; an unchanged file keeps its time.
    void WriteValueFiles(const WCHAR* resourceFolder, IMessageOuter* sink) const;
    void Clear() { m_tables.clear(); }
    const CImmValueResTable* Find(std::u16string_view qualifier) const;

private:
    std::vector<std::unique_ptr<CImmValueResTable>> m_tables;
};
