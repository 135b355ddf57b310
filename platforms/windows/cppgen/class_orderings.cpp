// Orderings of generated classes.
#include "platforms/windows/cppgen/class_orderings.h"

#include <string_view>

#include "base/prg_element_kind.h"
#include "model/compile/compiling_data.h"
#include "model/prg_element.h"
#include "platforms/windows/cppgen/cpp_names.h"

namespace {

// Whether base lies on the chain of bases of cls (cls included); a cycle ends the walk.
bool IsOnBaseChain(const CPrgElement* cls, const CPrgElement* base) {
    // The limit of 4096 steps is what ends a cycle of bases. A null cls, or a class without
    // compiling data, ends the walk early with false.
    for (std::size_t steps = 0; cls && steps < 4096; ++steps) {
        if (cls == base) return true;
        const CPrgElementCompilingData* data = cls->GetCompilingData();
        cls = data ? data->Declaration().baseClass : nullptr;
    }
    return false;
}

// A class without compiling data counts as depth 0 and so sorts with the shallowest.
std::uint32_t InstanceDepth(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls->GetCompilingData();
    return data ? static_cast<std::uint32_t>(data->Declaration().instanceTypeDepth) : 0;
}

}  // namespace

const WCHAR* PackageOutNameOf(const CPrgElement* element) {
    return OutNameOf(element ? element->GetDocPackageElement() : nullptr);
}

// The operands are swapped, b before a, to get descending order: a class of depth 3 comes before
// one of depth 1.
int CClassElementArraySortByInstanceDependenceNumber::Compare(CPrgElement* const* a, CPrgElement* const* b) const {
    return CompareNumbers(InstanceDepth(*b), InstanceDepth(*a));
}

// Names are compared by UTF-16 code unit, with no regard to locale or letter case.
int CClassElementArraySortByPackageOutName::Compare(CPrgElement* const* a, CPrgElement* const* b) const {
    return std::u16string_view(PackageOutNameOf(*a)).compare(PackageOutNameOf(*b));
}

// Entries of other kinds are passed over but still count as places. If the list already has bases
// first, inserting here keeps it so: a listed base of cls is also a base of the found class and
// therefore stands before it. With D derived from B and the list {A, D}, B gets place 1.
std::size_t ClassBaseFirstPlace(const CPrgElement* cls, const std::vector<CPrgElement*>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->GetKind() == kPrgKindClass && IsOnBaseChain(list[i], cls)) return i;
    return list.size();
}

void InsertClassBaseFirst(CPrgElement* cls, std::vector<CPrgElement*>& list) {
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(ClassBaseFirstPlace(cls, list)), cls);
}
