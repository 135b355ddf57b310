// Main step 12: once every element has its output name, the name placeholders that embedded code, native
// class names ("@别名") and "@外部基础类" values hold are replaced by the target's names of the elements
// they stand for, and the package markers of native names are expanded.
#include <algorithm>
#include <string_view>

#include "base/attr_words.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"

namespace {

// A placeholder may be followed by the full type suffix and then by the option suffix with one
// more character, in that order.
constexpr std::u16string_view kNamePlaceholder = u"@<-=!n!=->";
constexpr std::u16string_view kFullTypeSuffix = u"@<-=!fd!=->";
constexpr std::u16string_view kOptionSuffix = u"@<-=!op!=->";
// The mode says what kind of text is resolved: only kModeAltName guards against recursion and asks
// for the package name even within the same package, and only kModeCode looks for classes used by
// value.
constexpr int kModeCode = 0, kModeAltName = 1, kModeAttribute = 2;
// Code of message 81 for a name placeholder that has no element in its name list.
constexpr int kInternalErrorMissingName = 4;
constexpr const WCHAR* kStartupClassName = u"启动类";

// The position must not be past the end of the text, as the subtraction is unsigned. A position
// right at the end is fine and matches no non-empty prefix.
bool StartsWith(std::u16string_view text, std::size_t at, std::u16string_view prefix) {
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// Gives an empty text for a null element or one without compiling data, so the result can be
// appended directly, even for a class without a package.
const WCHAR* OutNameOf(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element ? element->GetCompilingData() : nullptr;
    return data ? data->Declaration().outName.GetText() : u"";
}

const CPrgElementCompilingData* DataOf(const CPrgElement* element) {
    return element ? element->GetCompilingData() : nullptr;
}

// Whether cls is the line's enclosing class or one of that class's bases.
bool IsOwnOrBaseClass(const CPrgElement* cls, const CPrgElement* line) {
    for (const CPrgElement* c = line ? line->GetOwnerClass() : nullptr; c;
         c = DataOf(c) ? DataOf(c)->Declaration().baseClass : nullptr)
        if (c == cls) return true;
    return false;
}

bool IsBlankUnit(WCHAR c) { return c <= u' '; }

// On the Go target a native name that begins (after blanks, "*" and bracketed parts) with the line's
// package output name and a point loses that prefix.
std::u16string StripOwnPackage(const std::u16string& name, const std::u16string& package) {
    // With package shop, "[]*shop.Item" is skipped up to index 3 and becomes "[]*Item". A name
    // such as "map[string]shop.Item" stays whole, since the skipping stops at its first letter.
    std::size_t i = 0;
    while (i < name.size()) {
        if (IsBlankUnit(name[i]) || name[i] == u'*') {
            ++i;
        } else if (name[i] == u'[') {
            const std::size_t close = name.find(u']', i);
            if (close == std::u16string::npos) break;
            i = close + 1;
        } else {
            break;
        }
    }
    const std::u16string prefix = package + u".";
    // Without the test for an empty package the prefix would be a lone point, and a name beginning
    // with one would lose it.
    if (package.empty() || name.compare(i, prefix.size(), prefix) != 0) return name;
    return name.substr(0, i) + name.substr(i + prefix.size());
}

int ResolvePlaceholdersCallback(CPrgCompileContext& context, CPrgElement* element,
                                CPrgElementCompilingData* data, std::int64_t, std::int64_t*, void*, void*) {
    return data ? context.ResolvePlaceholdersPass(element, data) : kWalkContinue;
}

}  // namespace

// Statement operands hold nothing of this pass but the name lists of expanded embedded calls, and
// elements other than classes nothing but name lists: without any name list made in this compile, and
// without documents kept out of it (whose elements keep their lists), only the classes are visited.
void CPrgCompileContext::ResolveAllNamePlaceholders() {
    if (nameListsMade == 0 && !HasDocumentNotCompiled(*documents)) {
        walker.ForEachElement(kPrgKindClass, 0, &ResolvePlaceholdersCallback, nullptr, nullptr);
        return;
    }
    walker.ForEachElement(kPrgKindAny, nameListsMade > 0 ? WALK_STATEMENT_OPERANDS : 0,
                          &ResolvePlaceholdersCallback, nullptr, nullptr);
}

// Each list is freed once its text has been replaced, so text and list stay in step: a text either
// still has its placeholders and their list, or neither.
int CPrgCompileContext::ResolvePlaceholdersPass(CPrgElement* element, CPrgElementCompilingData* data) {
    std::vector<const CPrgElement*> resolving;
    if (element->GetKind() == kPrgKindClass) {
        CPrgAttribute* external =
            element->FindAttribute(kAttrNameExternalBaseClass.text, kAttrNameExternalBaseClass.hash);
        const std::u16string_view raw = external ? TrimBlanks(external->GetValue()) : std::u16string_view();
        // An attribute without a value, or with just an empty pair of quotes, is left untouched.
        if (!raw.empty() && raw != u"\"\"") {
            CWString value;
            UnquoteTextLiteral(external->GetValue(), std::char_traits<char16_t>::length(external->GetValue()),
                               value);
            if (data->Extension().externalBases.GetCount() > 0) {
                const std::u16string resolved =
                    ResolveNamePlaceholders(value.GetText(), data->Extension().externalBases, kModeAttribute,
                                            element, resolving, nullptr);
                value.Assign(resolved.c_str());
                external->SetValueQuoted(value.GetText());
            }
            // Markers are expanded after the placeholders, and the attribute is written again only
            // if the expansion gave a new text.
            std::u16string expanded;
            if (ExpandPackageMarkers(element, value.GetText(), expanded))
                external->SetValueQuoted(expanded.c_str());
        }
        if (!data->Extension().altOutName.IsEmpty()) {
            if (data->Extension().aliasClasses.GetCount() > 0)
                data->MakeExtension().altOutName.Assign(
                    ResolveNamePlaceholders(data->Extension().altOutName.GetText(),
                                            data->Extension().aliasClasses, kModeAltName, element, resolving,
                                            nullptr)
                        .c_str());
            std::u16string expanded;
            if (ExpandPackageMarkers(element, data->Extension().altOutName.GetText(), expanded))
                data->MakeExtension().altOutName.Assign(expanded.c_str());
        }
        // Freed only now, because both texts above needed them. Another class that refers to this
        // one later finds altOutName already resolved and needs no list for it.
        if (CPrgElementCompilingExtension* lists = data->FindExtension()) {
            lists->externalBases.Free();
            lists->aliasClasses.Free();
        }
        return kWalkContinue;
    }
    // For embedded code the element's name is the code text itself, so the resolved text goes back
    // in as the name.
    if ((data->flags & PECD_EMBEDDED_CODE) && data->Extension().nameList.GetCount() > 0) {
        bool byValue = false;
        const std::u16string resolved = ResolveNamePlaceholders(
            element->GetName(), data->Extension().nameList, kModeCode, element, resolving, &byValue);
        element->SetName(resolved.c_str());
        if (byValue) data->flags2 |= PECD2_FOREIGN_CLASS_BY_VALUE;
        data->MakeExtension().nameList.Free();
    }
    return kWalkContinue;
}

// The placeholders carry no names: the first in the text takes the first entry of the list, the
// second the next, and so on. The text must therefore not lose or gain a placeholder between the
// making of the list and this call. The resolving stack holds the classes whose native names are
// being worked out, and byValue may be null when the caller has no use for it.
std::u16string CPrgCompileContext::ResolveNamePlaceholders(const WCHAR* source, const CMPtrArray& names,
                                                           int mode, CPrgElement* element,
                                                           std::vector<const CPrgElement*>& resolving,
                                                           bool* byValue) {
    if (mode == kModeAltName) {
        // If the native name of A refers to B and that of B back to A, A is met here a second time
        // while still on the stack. The message and an empty text end what would otherwise be
        // endless recursion.
        if (std::find(resolving.begin(), resolving.end(), element) != resolving.end()) {
            ReportCompileMessage(*this, element, kCompileMsgNativeNameRecursion, element->GetName());
            return u"";
        }
        resolving.push_back(element);
    }
    ICompileHelper* helper = GetHelper();
    const int language = GetTargetLanguage();
    const TARGET_LANGUAGE_INFO* target = environment->targetLanguage;
    const std::u16string firstSeparator = target && target->separators[0] ? target->separators[0] : u".";
    // The second separator may be empty, and an empty prefix matches anywhere, so it is tested for
    // that before each comparison.
    const std::u16string secondSeparator = target && target->separators[1] ? target->separators[1] : u"";
    const CPrgElement* linePackage = element->GetDocPackageElement();
    const std::u16string_view text(source);
    std::u16string out;
    std::int64_t next = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!StartsWith(text, i, kNamePlaceholder)) {
            out += text[i++];
            continue;
        }
        if (next >= names.GetCount()) {
            ReportCompileMessage(*this, element, kCompileMsgPreprocessorInternalError,
                                 kInternalErrorMissingName);
            // With the list used up, the placeholder is kept as plain text and the rest of the
            // text is still processed.
            out += kNamePlaceholder;
            i += kNamePlaceholder.size();
            continue;
        }
        // The entry counts as used even if nothing gets written for it, which keeps the
        // placeholders after it matched to their own elements.
        auto* named = static_cast<CPrgElement*>(names.GetAt(next++));
        i += kNamePlaceholder.size();
        bool fullName = false, alone = false;
        if (StartsWith(text, i, kFullTypeSuffix)) {
            i += kFullTypeSuffix.size();
            // The suffix is skipped for each target, but on Go it doesn't ask for the full name.
            fullName = language != kTargetLanguageGo;
        }
        // The option is a single character after the suffix, and only "n" has an effect. If the
        // text ends right after the suffix, the suffix is not consumed and is copied as ordinary
        // text.
        if (StartsWith(text, i, kOptionSuffix) && i + kOptionSuffix.size() < text.size()) {
            alone = text[i + kOptionSuffix.size()] == u'n';
            i += kOptionSuffix.size() + 1;
        }
        CWString native;
        const CPrgElementCompilingData* data = DataOf(named);
        if (named->GetKind() == kPrgKindPackage) {
            const WCHAR* name = helper->GetNativeTypeName(-1, OutNameOf(named), false, named, false, native);
            out += name ? name : u"";
            continue;
        }
        if (named->GetKind() != kPrgKindClass) {
            // The helper also gets the text written so far, so the name can depend on what stands
            // before it.
            out += helper->MapOutputName(named, OutNameOf(named), out.c_str(), alone, native);
            continue;
        }
        // A class followed by a point or the second separator serves as the scope of a member, not
        // as a type.
        const bool asScope =
            StartsWith(text, i, u".") || (!secondSeparator.empty() && StartsWith(text, i, secondSeparator));
        if (asScope) {
            const WCHAR* name = helper->GetNativeTypeName(-1, OutNameOf(named), true, named, false, native);
            if (!IsEmptyText(name))
                out += name;
            else
                i += StartsWith(text, i, u".") ? 1 : secondSeparator.size();
            continue;
        }
        // The target's type code of such a class is read from a constant, and the helper is asked
        // by that code instead of by name.
        if (data && data->Declaration().constClassType >= 0) {
            const WCHAR* name =
                helper->GetNativeTypeName(ReadVariableInteger(data->Declaration().constClassType), nullptr,
                                          false, named, false, native);
            if (name)
                out += name;
            else
                ReportCompileMessage(*this, element, kCompileMsgTypeUnsupportedByTarget, named->GetName());
            continue;
        }
        if (data && !data->Extension().altOutName.IsEmpty()) {
            // The native name is resolved with the list and in the name of the class it belongs
            // to, which puts that class on the stack. This works whether or not the pass has
            // already visited the class: if it has, no placeholders are left; if not, the result
            // is used here and not stored.
            std::u16string alt = ResolveNamePlaceholders(data->Extension().altOutName.GetText(),
                                                         data->Extension().aliasClasses, kModeAltName, named,
                                                         resolving, nullptr);
            std::u16string expanded;
            // Markers are expanded from the package of the named class, whereas the Go prefix is
            // stripped by the package of the line that uses it.
            if (ExpandPackageMarkers(named, alt.c_str(), expanded)) alt = expanded;
            if (language == kTargetLanguageGo) alt = StripOwnPackage(alt, OutNameOf(linePackage));
            out += alt;
            continue;
        }
        std::u16string name = OutNameOf(named);
        const CPrgElement* classPackage = named->GetDocPackageElement();
        // A name right after a separator is already qualified by the text before it, and a second
        // package name would double the prefix.
        const bool endsWithSeparator =
            (!out.empty() && out.back() == u'.') ||
            (out.size() >= firstSeparator.size() &&
             out.compare(out.size() - firstSeparator.size(), firstSeparator.size(), firstSeparator) == 0);
        // Packages are compared by name, not by element, and a missing package on either side
        // counts as a different one.
        const bool otherPackage = !linePackage || !classPackage ||
                                  !classPackage->HasName(linePackage->GetName(), linePackage->GetNameHash());
        // A class Item of package shop is written "shop.Item" from package main but plain "Item"
        // within shop, unless the full name is asked for or a native name is being built.
        if (!endsWithSeparator && (fullName || mode == kModeAltName || otherPackage))
            name = std::u16string(OutNameOf(classPackage)) + u"." + name;
        const WCHAR* written = helper->GetNativeTypeName(-1, name.c_str(), false, named, false, native);
        if (!written) {
            ReportCompileMessage(*this, element, kCompileMsgTypeUnsupportedByTarget, named->GetName());
            continue;
        }
        // Looks for a foreign class used as a value and not through a pointer or reference. Once
        // one is found the flag stays set and the rest isn't tested. The line's own class and its
        // bases don't count, nor does a name joined to an identifier before it.
        if (byValue && !*byValue && mode == kModeCode && !IsOwnOrBaseClass(named, element) &&
            (out.empty() || !IsIdentifierChar(out.back()))) {
            std::size_t after = i;
            while (after < text.size() && IsBlankUnit(text[after])) ++after;
            // A class that is the whole argument in angle brackets is judged by what follows the
            // closing bracket: "list<Item> a" counts as by value and "list<Item>& a" does not. A
            // name with nothing after it doesn't count either.
            if (!out.empty() && out.back() == u'<' && after < text.size() && text[after] == u'>') {
                ++after;
                while (after < text.size() && IsBlankUnit(text[after])) ++after;
            }
            if (after < text.size() && text[after] != u'&' && text[after] != u'*') *byValue = true;
        }
        out += written;
    }
    // Each path through the loop arrives here, and the early return comes before the push, so the
    // stack is always balanced.
    if (mode == kModeAltName) resolving.pop_back();
    return out;
}

// Returns true only if a marker was expanded and the text up to the last one is not empty;
// otherwise out is untouched and the caller keeps its old text. In package shop,
// "@sn<current_package>.Item" gives "shop.Item".
bool CPrgCompileContext::ExpandPackageMarkers(CPrgElement* element, const WCHAR* source,
                                              std::u16string& out) {
    static constexpr std::u16string_view kMarkers[] = {u"@pkg<", u"@an<", u"@sn<"};
    const std::u16string_view text(source);
    std::u16string result;
    std::size_t builtToLastMarker = 0;
    bool found = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::u16string_view* marker = nullptr;
        for (const std::u16string_view& candidate : kMarkers)
            if (text[i] == u'@' && StartsWith(text, i, candidate)) marker = &candidate;
        const WCHAR* nameBegin = marker ? source + i + marker->size() : nullptr;
        const WCHAR* nameEnd = marker ? SkipDottedNameInRange(nameBegin, source + text.size()) : nullptr;
        // A marker counts only with a dotted name closed directly by ">". Otherwise its "@" is
        // copied like any other character and the scan goes on with the next one. The end test
        // comes before the read of *nameEnd.
        if (!nameEnd || nameEnd == source + text.size() || *nameEnd != u'>') {
            result += text[i++];
            continue;
        }
        const std::u16string name(nameBegin, nameEnd);
        const std::size_t end = static_cast<std::size_t>(nameEnd - source) + 1;
        if (*marker == u"@pkg<") {
            if (const CPrgElement* package = FindPackageByName(name.c_str()))
                result += OutNameOf(package);
            else
                ReportCompileMessage(*this, element, kCompileMsgPackageNotFound, name.c_str());
        } else if (*marker == u"@an<") {
            if (const WCHAR* convention = LookupConventionName(name.c_str()))
                result += convention;
            else
                ReportCompileMessage(*this, element, kCompileMsgConventionNameNotFound, name.c_str());
        } else if (name == u"current_package") {
            result += OutNameOf(element->GetDocPackageElement());
        } else if (name == u"startup_package") {
            // If the class isn't found, the marker is replaced by nothing and no message is given
            // here.
            if (const CPrgElement* cls =
                    ResolveClassByName(element->GetDocPackageElement(), kStartupClassName, element))
                result += OutNameOf(cls->GetDocPackageElement());
        } else {
            // Copied in one piece without setting found, so a text with only such markers counts
            // as unchanged.
            result.append(text.substr(i, end - i));  // another special name stays as it is
            i = end;
            continue;
        }
        found = true;
        i = end;
        // Length of the result just after the last expanded marker. It is 0 if the text begins
        // with markers and they gave nothing: "@pkg<x>.Item" with x unknown leaves it at 0, so the
        // function returns false although ".Item" was built.
        builtToLastMarker = result.size();
    }
    if (!found || builtToLastMarker == 0) return false;
    out = result;
    return true;
}
