// Embedded macros: lines of embedded target code that define a named, optionally parameterised piece of
// code ("@ @def_macro name(a, b) body"), and the index by which references find them during a compile.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "port/win_types.h"

class CPrgCompileContext;
class CPrgElement;
class CPrgElementCompilingData;

// Parameter i of a macro body is written as "@<-=!i!=->".
inline constexpr const WCHAR* kMacroParameterPrefix = u"@<-=!";
inline constexpr const WCHAR* kMacroParameterSuffix = u"!=->";

// The macros of one compile by name hash, each list in the order the macros were defined (document
// order), so that a look-up costs no walk over every macro.
class CEmbeddedMacroIndex {
public:
    void Clear() { m_byHash.clear(); }
    // cls is the class the macro belongs to, null at document level.
    void Add(CPrgElement* line, const CPrgElement* cls);
    // The first macro of that name defined in exactly that scope (null: outside every class).
    CPrgElement* Find(const WCHAR* name, std::uint32_t hash, const CPrgElement* cls) const;

private:
    struct Entry {
        CPrgElement* line;
        const CPrgElement* cls;
    };
    std::unordered_map<std::uint32_t, std::vector<Entry>> m_byHash;
};

// Defines the line as a macro from the definition text (what follows the macro keyword); continuation
// lines after index in the line's group are joined and cleared. Answers a walker result: the line stays
// as the macro's body, or on failure is cleared or removed.
int DefineEmbeddedMacro(CPrgCompileContext& context, CPrgElement* line, CPrgElementCompilingData* data,
                        const WCHAR* definition, std::int64_t index);
