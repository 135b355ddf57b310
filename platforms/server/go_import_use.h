// Which imports a generated Go file uses, read from its text without a Go parser: an identifier that
// starts a selector ("fmt" in "fmt.Sprint(x)") may name a package; any other use of an identifier (a
// declaration, an operand) names something else. With that the generator writes the import block
// itself and the Go import tool is needed only where the text leaves a doubt.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The names refer into the scanned texts, which must outlive the object.
class GoIdentifierUse {
public:
    // Adds the identifiers of Go text; strings, runes, comments and numbers are skipped.
    void Scan(std::u16string_view text);

    bool IsQualifier(std::u16string_view name) const { return m_qualifiers.contains(name); }
    bool IsPlain(std::u16string_view name) const { return m_plain.contains(name); }
    const std::unordered_set<std::u16string_view>& Qualifiers() const { return m_qualifiers; }

private:
    std::unordered_set<std::u16string_view> m_qualifiers;  // before a ".", not after one
    std::unordered_set<std::u16string_view> m_plain;       // neither before nor after a "."
};

// Which of the imports, given by the names the file refers to them by ("_" for one kept for its side
// effects, empty for a name not known), the text uses: one flag each in keep. True when that choice
// is certain: every import is named, no two imports share a name, no import's name is also used as a plain identifier (a local
// could hide the package), and every qualifier names an import or something declared in the text.
// False when the text leaves a doubt, which the Go import tool has to settle.
bool ChooseGoImports(const GoIdentifierUse& use, const std::vector<std::u16string>& names,
                     std::vector<bool>& keep);

// The name a package gets by default: its path's last element, a major-version element ("v2")
// skipped. Only for packages known to keep that name (the standard library, the program's own).
std::u16string DefaultGoPackageName(std::u16string_view path);
