// Path markers ("@<a.b.c>", "@n<name>") of embedded code: a parameter of the called embedded method becomes
// the placeholder of its argument; any other path is resolved from a leading class name or from the
// line's own scope, part by part, and every element it reaches becomes a name placeholder.
#include <algorithm>

#include "base/hashed_text.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/embedded_expansion.h"
#include "compiler/statement_nodes.h"
#include "model/prg_element.h"

namespace {

// Compared with a parameter's requiredTypeMode in ExpandParameterPath, where it lets a parameter
// that was already used be written again as a type name.
constexpr int kRequiredTypeDataType = 2;

// Answers at least one part, so callers may read parts[0] unchecked: an empty name gives one empty
// part, and a trailing point gives an empty last part.
std::vector<std::u16string> SplitAtPoints(const std::u16string& name) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    for (std::size_t point = name.find(u'.'); point != std::u16string::npos; point = name.find(u'.', start)) {
        parts.push_back(name.substr(start, point - start));
        start = point + 1;
    }
    parts.push_back(name.substr(start));
    return parts;
}

// Rebuilds a leading piece of the path: for a, b, c and a count of 2 it gives "a.b". ExpandPath
// uses it to try shorter and shorter class names.
std::u16string JoinParts(const std::vector<std::u16string>& parts, std::size_t count) {
    std::u16string joined;
    for (std::size_t i = 0; i < count; ++i) joined += (i ? u"." : u"") + parts[i];
    return joined;
}

bool IsEmbeddedMethodElement(const CPrgElement* element) {
    const CPrgElementCompilingData* data = element->GetCompilingData();
    return element->GetKind() == kPrgKindMethod && data && data->IsEmbeddedMethod();
}

// Among methods of one name, the one whose parameter count matches the arguments that follow the
// marker; the first one when none does or the count is unknown.
CPrgElement* ChooseOverload(CPrgElement* found, const CMPtrArray& candidates, std::int64_t argumentCount) {
    // A negative count stands for unknown arguments, and found is then kept without looking at the
    // candidates.
    if (argumentCount < 0) return found;
    for (std::int64_t i = 0; i < candidates.GetCount(); ++i) {
        auto* candidate = static_cast<CPrgElement*>(candidates.GetAt(i));
        if (candidate->GetGroup0Count() == argumentCount) return candidate;
    }
    return found;
}

}  // namespace

CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandPath(const EMBEDDED_MARKER& marker) {
    const std::vector<std::u16string> parts = SplitAtPoints(marker.name);
    // Parameters are tried before classes, so a parameter hides a class of the same name. A marker
    // of another kind takes part just when it has a single part; with a member path it goes on to
    // the class look-up.
    if (m_method && (marker.kind == kMarkerPath || parts.size() == 1)) {
        // Parameter numbers start at 1, so 0 can mean that the name is no parameter.
        if (const std::int64_t parameter = FindParameter(parts[0]))
            return ExpandParameterPath(marker, parts, parameter);
    }
    std::u16string text;
    CMPtrArray found;
    CPrgElement* cls = nullptr;
    std::size_t first = parts.size();
    // The longest name is tried first, so that a class whose name contains points wins over a
    // shorter one. For "a.b.c" with a class "a.b", the look-up fails at 3 parts, succeeds at 2,
    // and first is then stepped down to 1.
    for (; first >= 1 && !cls; --first)
        cls = m_context.ResolveClassByName(m_line->GetDocPackageElement(), JoinParts(parts, first).c_str(),
                                           nullptr);
    if (cls) {
        // In the example this restores first to 2, the index of "c", where the member parts begin.
        // If no class was found, first has reached 0 and is not used again.
        ++first;  // the loop stepped once past the class's part count
        // Text expanded at a call lands outside the embedded method, so a class written there must
        // be public. A marker flagged alone is exempt, here and for members in ExpandMemberParts.
        if (AtCallSite() && !marker.alone && !cls->IsPublic()) {
            Report(m_useSite, kCompileMsgEmbeddedMemberNotPublic, m_method->GetName(), cls->GetName());
            return kFailed;
        }
        if (first == parts.size()) {
            if (marker.boolean)
                WriteBoolean(true, text);
            else
                WritePlaceholder(cls, marker.alone, false, text, found);
            Commit(text, found);
            return kDone;
        }
        // The class goes in front of the member with the scope separator between them. An alone
        // marker leaves this prefix out and writes just the last element of the path.
        if (!marker.alone) {
            WritePlaceholder(cls, false, false, text, found);
            text += m_scopeSeparator;
        }
        return ExpandMemberParts(marker, parts, first, cls, true, text, found);
    }
    // With no class in the path, the search starts from the class that owns the line; a line
    // outside a class has no such scope.
    if (!m_line->GetOwnerClass()) {
        Report(m_line, kCompileMsgNameNotFound, parts[0].c_str());
        return kFailed;
    }
    // Compares the end of what has been written so far with the member separator, which shows that
    // an object already stands in front of this marker. The size test keeps the subtraction from
    // wrapping on short output.
    const bool afterMember =
        out.size() >= m_memberSeparator.size() &&
        out.compare(out.size() - m_memberSeparator.size(), std::u16string::npos, m_memberSeparator) == 0;
    // At a call a bare member name needs something before it, either that object or a class in the
    // path itself. Elsewhere the bare name is looked up from the line's own scope.
    if (AtCallSite() && !afterMember) {
        Report(m_line, kCompileMsgEmbeddedClassPrefixRequired, m_method->GetName());
        return kFailed;
    }
    return ExpandMemberParts(marker, parts, 0, nullptr, false, text, found);
}

CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandParameterPath(const EMBEDDED_MARKER& marker,
                                                                    const std::vector<std::u16string>& parts,
                                                                    std::int64_t parameterIndex) {
    CPrgElement* parameter = GetParameter(parameterIndex);
    const CPrgElementCompilingData* parameterData = parameter->GetCompilingData();
    std::u16string text;
    CMPtrArray found;
    // An argument may be placed once. The exception is a further use as a type: a path marker of a
    // single part whose parameter has the required type mode. That use writes the name of the type
    // and not the argument.
    if (std::find(m_usedParameters.begin(), m_usedParameters.end(), parameterIndex) !=
        m_usedParameters.end()) {
        const bool typeUse = marker.kind == kMarkerPath && m_method && parts.size() == 1 && parameterData &&
                             parameterData->Declaration().requiredTypeMode == kRequiredTypeDataType;
        if (!typeUse) {
            Report(m_useSite, kCompileMsgEmbeddedParameterUsedTwice, m_method->GetName(),
                   parameter->GetName());
            return kFailed;
        }
        if (m_checkOnly) return kDone;  // the type is known only at a call
        const CPrgElement* argument = GetArgument(parameterIndex);
        const CDataTypeRef type = argument ? GetNodeType(argument) : CDataTypeRef();
        // The argument must itself name a type, and that type may be neither an array nor none,
        // because just its name is written here.
        if (!argument || !IsTypeReferenceNode(argument) || type.IsArray() || type.IsNone()) {
            Report(m_useSite, kCompileMsgEmbeddedParameterReplaceFailed, m_method->GetName(),
                   parameter->GetName());
            return kFailed;
        }
        if (marker.boolean)
            WriteBoolean(true, text);
        else if (!WriteTypeName(type, false, marker.alone, text, found))
            return kFailed;
        Commit(text, found);
        return kDone;
    }
    // Recorded before the remaining checks, so a use as a boolean marker counts as well, and a
    // later marker for the same parameter meets the test above.
    m_usedParameters.push_back(parameterIndex);
    // With a separator set, the last parameter stands for its own argument and those after it.
    // With 2 parameters and 4 arguments, parameter 2 writes arguments 2, 3 and 4 with two
    // separators between them; with 1 argument it writes nothing.
    if (m_separator && parameterIndex == m_method->GetGroup0Count()) {
        if (parts.size() > 1) {
            Report(m_useSite, kCompileMsgExtensibleParameterMember, m_method->GetName(),
                   parameter->GetName());
            return kFailed;
        }
        if (marker.boolean) {
            WriteBoolean(true, text);
        } else {
            for (std::int64_t k = parameterIndex; k <= GetArgumentCount(); ++k) {
                if (k > parameterIndex) text += m_separator;
                WriteArgumentPlaceholder(k, marker.alone, text);
            }
        }
        Commit(text, found);
        return kDone;
    }
    if (marker.boolean)
        WriteBoolean(true, text);
    else
        WriteArgumentPlaceholder(parameterIndex, marker.alone, text);
    if (parts.size() == 1) {
        Commit(text, found);
        return kDone;
    }
    // A member path needs a class to look in, taken from the parameter's declared type and not
    // from the argument. Parts are then resolved from index 1, since part 0 was the parameter.
    CPrgElement* cls = parameterData ? parameterData->dataType.GetPlainClass() : nullptr;
    if (!cls) {
        Report(m_line, kCompileMsgValueTypeNotClass, parameter->GetName());
        return kFailed;
    }
    if (!marker.alone && !marker.boolean) text += m_memberSeparator;
    return ExpandMemberParts(marker, parts, 1, cls, true, text, found);
}

CEmbeddedExpansion::Outcome CEmbeddedExpansion::ExpandMemberParts(const EMBEDDED_MARKER& marker,
                                                                  const std::vector<std::u16string>& parts,
                                                                  std::size_t first, CPrgElement* cls,
                                                                  bool classPrefix, std::u16string& text,
                                                                  CMPtrArray& found) {
    CPrgElement* accessing = m_line->GetOwnerClass();
    const CPrgElement* package = m_line->GetDocPackageElement();
    // One place decides what a failed look-up means. A boolean marker takes precedence and commits
    // its false literal, without the text built so far. A drop marker gives up the line, and any
    // other marker reports the part.
    const auto failLookUp = [&](int id, const std::u16string& part) {
        if (marker.boolean) {
            std::u16string literal;
            WriteBoolean(false, literal);
            Commit(literal, CMPtrArray());
            return kDone;
        }
        if (marker.drop) return kDropLine;
        Report(m_line, id, part.c_str());
        return kFailed;
    };
    for (std::size_t i = first; i < parts.size(); ++i) {
        const std::u16string& part = parts[i];
        const std::uint32_t hash = HashWideText(part.c_str());
        const bool last = i + 1 == parts.size();
        CPrgElement* element =
            cls ? m_context.FindMemberInClassChain(accessing, cls, part.c_str(), hash, true, false, 0, false)
                : m_context.FindNameInScope(accessing, m_line, part.c_str(), hash, true, 0, false);
        bool methodLookUp = false;
        // Methods are tried after the other members and just for the last part, because a method
        // has no members for a following part to name.
        if (!element && last) {
            CMPtrArray candidates;
            element = m_context.FindMethod(package, accessing, cls ? cls : accessing, part.c_str(), hash,
                                           true, false, !classPrefix, &candidates);
            element = element ? ChooseOverload(element, candidates, marker.followingArguments) : nullptr;
            methodLookUp = true;
        }
        if (!element) return failLookUp(kCompileMsgNameNotFound, part);
        // An embedded method is refused even for boolean and drop markers: it was found, so this
        // is an error and not a failed look-up.
        if (IsEmbeddedMethodElement(element)) {
            Report(m_line,
                   methodLookUp ? kCompileMsgEmbeddedMethodReferenced : kCompileMsgEmbeddedMethodUsedInLine,
                   element->GetName());
            return kFailed;
        }
        if (AtCallSite() && !marker.alone && !element->IsPublic()) {
            Report(m_useSite, kCompileMsgEmbeddedMemberNotPublic, m_method->GetName(), element->GetName());
            return kFailed;
        }
        if (last) {
            if (marker.boolean) {
                // A member path may already have put a class or argument prefix in text and its
                // element in found. Both are emptied together so that a boolean marker commits its
                // literal alone.
                text.clear();
                found.Free();
                WriteBoolean(true, text);
            } else {
                WritePlaceholder(element, marker.alone, false, text, found);
            }
            break;
        }
        const CPrgElementCompilingData* data = element->GetCompilingData();
        // The class of this part's type is the place where the next part is looked up. A part
        // whose type is not a plain class ends the path, and a boolean or drop marker treats that
        // like a missing name.
        cls = data ? data->dataType.GetPlainClass() : nullptr;
        if (!cls) return failLookUp(kCompileMsgValueTypeNotClass, part);
        if (!marker.alone) {
            WritePlaceholder(element, false, false, text, found);
            text += m_memberSeparator;
        }
    }
    // Text and elements are collected in the caller's variables and handed on together here, so a
    // path that fails halfway does not commit its first parts.
    Commit(text, found);
    return kDone;
}
