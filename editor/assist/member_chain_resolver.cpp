/*
 * Finds what the last segment of a parsed member chain may stand for. Resolve splits the segments,
 * settles the context and runs the candidate sources in turn; each tests its names with
 * MatchSegment and either records a hit through AddMatch or, when more segments follow, finds the
 * class the name leads to and goes on in AddClassMembers with the next index. The steps share the
 * results, the comparator's input text and the set of classes already walked. A step that returns
 * false stops the whole resolution because the limit was exceeded; true means go on, whether or
 * not something matched.
 */
#include "editor/assist/member_chain_resolver.h"

#include <algorithm>

#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "editor/editing/ne_cell_text.h"
#include "model/global_classes.h"
#include "model/nesting_limit.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/input_method_comparator.h"

namespace {

// Works on the type text alone: a type written with a closing ']' at its end counts as an array.
bool TypeTextIsArray(const CPrgElement& element) {
    const std::u16string_view type(element.GetDataTypeText());
    return !type.empty() && type.back() == u']';
}

// A missing attribute, one that cannot be read as a bool and one that is false all give false.
bool BoolAttribute(const CPrgElement& element, const HASHED_TEXT& name) {
    bool value = false;
    return element.FindAttribute(name.text, name.hash) && element.GetBoolAttribute(name.text, &value) && value;
}

// Entry n of the nearest "@模板实现类" (the latest class first) that has one.
bool FindTemplateEntry(const std::vector<const CPrgElement*>& walk, std::int64_t n, std::u16string& out) {
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        CWString value;
        if (!(*it)->GetAttributeValueText(kAttrNameTemplateImplClass.text, kAttrNameTemplateImplClass.hash, value))
            continue;
        std::u16string_view rest(value.GetText());
        // With "A, ,C" entry 0 is A and entry 2 is C. Entry 1 is blank, so it does not count as
        // found and the search moves on to the next class of the walk.
        for (std::int64_t i = 0;; ++i) {
            const std::size_t cut = rest.find_first_of(u",\n");
            std::u16string_view item = rest.substr(0, cut);
            while (!item.empty() && (item.front() == u' ' || item.front() == u'\r')) item.remove_prefix(1);
            while (!item.empty() && (item.back() == u' ' || item.back() == u'\r')) item.remove_suffix(1);
            if (i == n && !item.empty()) {
                out.assign(item);
                return true;
            }
            if (cut == std::u16string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
    }
    return false;
}

// A static method whose first parameter is of its own class (or a template type) is called on an object
// that supplies that parameter.
bool FirstParameterIsObject(const CPrgElement& method) {
    if (method.GetKind() != kPrgKindMethod || !method.IsStatic()) return false;
    CPrgElement* first = method.GetGroup0Count() ? method.GetGroup0ElementAt(0) : nullptr;
    const CPrgElement* cls = method.GetOwnerClass();
    if (!first || !cls) return false;
    const WCHAR* type = first->GetDataTypeText();
    // The type fits if it is the class's own name or a keyword from the template type range.
    return cls->HasName(type) || LookupLangTableEntryByKey(type, HashWideText(type), kLangIdFirstTemplateType,
                                                           kLangIdLastTemplateType) != nullptr;
}

bool LineBeginsWithAtBlank(const CPrgElement& element) {
    CWString scratch;
    const WCHAR* text = GetCellText(element, kCellLine, 0, scratch);
    while (*text == u' ' || *text == u'\t') ++text;
    // "@" alone and "@ x" qualify, "@x" does not.
    return text[0] == u'@' && (text[1] == 0 || text[1] == u' ' || text[1] == u'\t');
}

}  // namespace

bool IsOfferedName(const CPrgElement& element) {
    if (element.IsCommentOrNoName()) return false;
    const WCHAR* name = element.GetName();
    return LookupLangTableEntryByKey(name, element.GetNameHash(), 0, kLangIdLast) == nullptr;
}

// Earlier results are dropped, so a chain that is empty or too long leaves none. The length is
// capped because AddClassMembers recurses once per segment.
void MemberChainResolver::Resolve() {
    results.clear();
    m_walked.clear();
    m_overflow = false;
    if (chain.segments.empty() || chain.segments.size() > std::size_t(kMaxNestingDepth)) return;
    m_marks.clear();
    // The marks hold views into chain.segments, so the chain must not change until the resolution
    // ends.
    for (const std::u16string& segment : chain.segments) m_marks.push_back(SplitSegmentMarks(segment));
    if (!SetUpContext()) return;
    if (!AddKeywords() || !AddTemplateTypes() || !AddLocals()) return;
    if (m_class && !AddClassMembers(0, m_class, false, m_staticMethod)) return;
    if (contextKind == kChainStatementLine && !AddGlobalClassStatics(0)) return;
    const ChainSegment first = SplitSegmentMarks(chain.segments[0]);
    // A package or class name takes neither a call nor a subscript, so such a first segment cannot
    // come from the documents.
    if (first.called || first.indexed || !group) return;
    for (std::int64_t d = 0; d < group->GetCount(); ++d) {
        if (!AddDocumentClasses(0, d) || !AddPackages(d)) return;
    }
}

bool MemberChainResolver::SetUpContext() {
    if (!context) return false;
    // A statement can sit in group 0 of another element. The outermost such owner becomes the
    // context, so that the search for locals starts at its place in the block; if that owner is
    // not a statement, nothing is resolved. The public context field itself is changed here.
    if (context->GetKind() == kPrgKindStatement && context->IsInParentGroup0()) {
        CPrgElement* owner = context;
        while (owner->IsInParentGroup0()) owner = owner->GetParent();
        if (owner->GetKind() != kPrgKindStatement) {
            context = nullptr;
            return false;
        }
        context = owner;
    }
    m_class = context->GetKind() == kPrgKindClass ? context : context->GetOwnerClass();
    m_bases.clear();
    if (m_class && group) {
        CMPtrArray chainOfBases;
        // Nearest base first: AddKeywords relies on m_bases[0] being the direct base.
        for (CPrgElement* base = group->ResolveBaseClass(m_class, chainOfBases); base;
             base = group->ResolveBaseClass(base, chainOfBases))
            m_bases.push_back(base);
    }
    const int kind = context->GetKind();
    m_noEnglish = (kind == kPrgKindStatement || kind == kPrgKindTextLine) && LineBeginsWithAtBlank(*context);
    const CPrgElement* method = context->FindEnclosingMethod();
    m_staticMethod = method && method->IsStatic();
    return true;
}

bool MemberChainResolver::TryKeyword(int index, bool allowCall) {
    const KEYWORD_INFO& keyword = KeywordInfoTable[index];
    int score = 0;
    // The keyword's own name is tried before its English word and returns at once on a match, so
    // one keyword is not added under both.
    if (MatchSegment(0, keyword.name, allowCall, nullptr, &score))
        return AddMatch(index, nullptr, false, kRankKeywordBase + index, score);
    if (m_noEnglish || !keyword.englishWord) return true;
    if (!MatchSegment(0, keyword.englishWord, allowCall, nullptr, &score)) return true;
    // A hit through the English word is entered with score 0, whatever the comparator gave.
    return AddMatch(index, nullptr, false, kRankKeywordBase + index, 0);
}

bool MemberChainResolver::AddKeywords() {
    if (contextKind != kChainStatementLine) return true;
    CWString scratch;
    const WCHAR* text = GetCellText(*context, kCellLine, 0, scratch);
    while (*text == u' ' || *text == u'\t') ++text;
    const ChainSegment first = SplitSegmentMarks(chain.segments[0]);
    // Keywords stand alone, so they are offered for a chain of one segment, and not in a line that
    // starts with '@'.
    if (*text != u'@' && chain.segments.size() == 1 && AcceptsLastSegment(0)) {
        // Words below the first object word are offered only right after '('. A static method has
        // no object, so the first two object words are skipped there. From the first statement
        // word on, a keyword may be written as a call.
        for (int i = chain.precededByParenthesis ? 0 : kLangIdFirstObjectWord; i <= kLangIdLast; ++i) {
            if (m_staticMethod && (i == kLangIdFirstObjectWord || i == kLangIdFirstObjectWord + 1)) continue;
            if (!TryKeyword(i, i >= kLangIdFirstStatement)) return false;
        }
    }
    if (chain.segments.size() < 2 || first.called || first.indexed || m_staticMethod || !m_class) return true;
    // The first object word leads to the members of the enclosing class, the second to those of
    // its direct base. Both take up the chain at segment 1 and include members that are not
    // static.
    if (first.name == KeywordInfoTable[kLangIdFirstObjectWord].name) return AddClassMembers(1, m_class, false, false);
    if (first.name == KeywordInfoTable[kLangIdFirstObjectWord + 1].name && !m_bases.empty())
        return AddClassMembers(1, m_bases[0], false, false);
    return true;
}

bool MemberChainResolver::AddTemplateTypes() {
    // There is no test of the context kind here: outside a statement line AddMatch drops matches
    // that have no element.
    if (chain.segments.size() != 1) return true;
    const ChainSegment segment = SplitSegmentMarks(chain.segments[0]);
    if (segment.called || segment.indexed || !AcceptsLastSegment(0)) return true;
    for (int i = kLangIdFirstTemplateType; i <= kLangIdLastTemplateType; ++i)
        if (!TryKeyword(i, false)) return false;
    return true;
}

bool MemberChainResolver::AddLocals() {
    // A local is not called, so a called first segment can be skipped without walking the blocks.
    if (SplitSegmentMarks(chain.segments[0]).called) return true;
    if (IsLast(0) && !AcceptsLastSegment(0)) return true;
    const bool value = contextKind != kChainStatementLine;
    std::int64_t level = 0;
    // Climbs from the context through the enclosing blocks, one level per block, as long as the
    // element sits in group 1 of its parent. It ends at the method, whose parameters come last, or
    // at the class.
    for (CPrgElement* e = context; e && e->GetIndexInParent() == 1; e = e->GetParent(), ++level) {
        CPrgElement* owner = e->GetParent();
        if (owner->GetKind() == kPrgKindClass) break;
        const CPrgElementGroup* block = e->GetGroup();
        // Only declarations above the context in its block are visible, and the nearest one comes
        // first.
        for (std::int64_t i = block->IndexOf(e) - 1; i >= 0; --i) {
            CPrgElement& sibling = *block->GetAt(i);
            const bool offered = sibling.GetKind() == kPrgKindConstant || (!value && sibling.GetKind() == kPrgKindVariable);
            // Ranks grow by 2 per level to leave room for parameters: locals of the innermost
            // block get -20000, those one block out -19998, and parameters found at that outer
            // level -19997.
            if (offered && !AddLocal(sibling, kRankLocal + 2 * level)) return false;
        }
        if (owner->GetKind() != kPrgKindMethod) continue;
        for (std::int64_t i = 0; !value && i < owner->GetGroup0Count(); ++i)
            if (!AddLocal(*owner->GetGroup0ElementAt(i), kRankLocal + 2 * level + 1)) return false;
        break;
    }
    return true;
}

bool MemberChainResolver::AddLocal(CPrgElement& element, std::int64_t rank) {
    if (!IsOfferedName(element)) return true;
    int score = 0;
    if (!MatchSegment(0, element.GetName(), false, &element, &score)) return true;
    if (IsLast(0)) return AddMatch(-1, &element, false, rank, score);
    return ListMembersOfType(1, element, false);
}

// index is the segment to be filled from the type; the declaration itself belongs to index - 1,
// whose arguments may decide the type. No class walk is passed, so a declaration of a template
// type leads to no class and adds nothing.
bool MemberChainResolver::ListMembersOfType(std::size_t index, const CPrgElement& declaration, bool fromClassName) {
    CPrgElement* cls = GetMemberTypeClass(index - 1, declaration.GetDocPackageElement(), declaration, CMPtrArray(),
                                          fromClassName);
    return !cls || AddClassMembers(index, cls, false, false);
}

bool MemberChainResolver::IsOwnOrBaseClass(const CPrgElement* cls) const {
    return cls == m_class || std::find(m_bases.begin(), m_bases.end(), cls) != m_bases.end();
}

bool MemberChainResolver::AddMatch(int key, CPrgElement* element, bool qualify, std::int64_t rank, int score) {
    if (m_overflow) return false;
    if (element && element == context) return true;
    // One element can be reached from several sources; the first hit stays with its rank. This
    // comes before the limit test, so a repeat does not count as overflow.
    for (const ChainMatch& match : results)
        if (match.key == key && match.element == element) return true;
    // In a value cell or attribute value only packages, classes and constants may stand at the
    // end. Other elements can still be links in the middle, since those do not pass through here.
    if (contextKind != kChainStatementLine) {
        const int kind = element ? element->GetKind() : -1;
        if (kind != kPrgKindPackage && kind != kPrgKindClass && kind != kPrgKindConstant) return true;
    }
    // The matches up to the limit are kept. With limit 1 a second, different match sets the
    // overflow flag, which tells an ambiguous name from a unique one.
    if (results.size() >= limit) {
        m_overflow = true;
        return false;
    }
    ChainMatch match{key, element, score, 0, rank};
    if (qualify && element && element->GetOwnerClass() &&
        (element->GetKind() == kPrgKindConstant || element->IsStatic()))
        match.qualified = 1;
    results.push_back(match);
    return true;
}

// For the last segment with a comparator, AcceptsLastSegment must have run before, as it hands
// over the text that MatchChar compares with.
bool MemberChainResolver::MatchSegment(std::size_t index, const WCHAR* name, bool allowCall, const CPrgElement* typed,
                                       int* score) {
    const ChainSegment& segment = m_marks[index];
    *score = 0;
    const auto isArray = [typed] { return typed && TypeTextIsArray(*typed); };
    if (IsLast(index)) {
        // The last segment may name a method without a call, as it may still be in typing, but a
        // call mark on something that takes none rules the name out.
        if ((segment.called && !allowCall) || (segment.indexed && !isArray())) return false;
        if (comparator) return comparator->MatchChar(name, score);
        return segment.name == name;
    }
    // Before the last segment everything must agree: a method has to be called, a variable must
    // not be, and an array leads on only when subscripted. The array test stands last so that the
    // element is read only after its name fits.
    return segment.called == allowCall && segment.name == name && segment.indexed == isArray();
}

// More than a test: for the last segment it sets the comparator's input text. Without a
// comparator, or for an earlier segment, there is nothing to set and the answer is true.
bool MemberChainResolver::AcceptsLastSegment(std::size_t index) {
    if (!IsLast(index) || !comparator) return true;
    const std::u16string name(SplitSegmentMarks(chain.segments[index]).name);
    return comparator->SetInputText(name.c_str());
}

bool MemberChainResolver::AddClassMembers(std::size_t index, CPrgElement* cls, bool fromClassName, bool staticOnly) {
    if (!cls || !group || index >= chain.segments.size()) return true;
    if (contextKind != kChainValueCell && contextKind != kChainAttributeValue && contextKind != kChainStatementLine)
        return true;
    // Each class is walked once per segment: overridden members lead to the same classes again.
    if (!m_walked.insert({index * 2 + (staticOnly ? 1 : 0), cls}).second) return true;
    if (!cls->IsPublic() && !cls->IsInSamePackage(context)) return true;
    if (!AcceptsLastSegment(index)) return true;
    const bool last = IsLast(index);
    // A class with a purpose of its own is walked only up to the default base class, whose members
    // are left out.
    const bool special = cls->GetClassPurpose() != 0;
    CMPtrArray chainOfBases;
    std::vector<const CPrgElement*> walk;
    std::int64_t rank = kRankMember;
    // The rank rises by one per base, so members of the class itself get -10000, those of its
    // direct base -9999, and nearer members sort first.
    for (CPrgElement* k = cls; k; k = group->ResolveBaseClass(k, chainOfBases), ++rank) {
        if (special && k == group->GetDefaultBaseClass()) break;
        walk.push_back(k);
        const bool own = IsOwnOrBaseClass(k);
        const CPrgElementGroup* members = k->GetChildGroupIfAny(1);
        for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
            CPrgElement* m = members->GetAt(i);
            const int kind = m->GetKind();
            if (kind != kPrgKindConstant && kind != kPrgKindVariable && kind != kPrgKindMethod) continue;
            const int type = m->GetMethodType();
            const bool accessor = kind == kPrgKindMethod && (type == kPrgMethodPropertyGetter || type == kPrgMethodPropertySetter);
            // Property accessors, event definitions and property variables are offered even when
            // not public. Other members that are not public need the enclosing class or one of its
            // bases.
            const bool property = accessor || (kind == kPrgKindMethod && type == kPrgMethodEventDefinition) ||
                                  (kind == kPrgKindVariable && m->IsPropertyVariable());
            if (!own && !m->IsPublic() && !property) continue;
            // Constants pass without being static, as they need no object.
            if (staticOnly && !m->IsStatic() && kind != kPrgKindConstant) continue;
            // For the last segment the side of the assignment decides between accessors: a chain
            // that is assigned to drops getters, one that is read drops setters.
            if (last && assignment > 0 && m->IsPropertyGetter()) continue;
            if (last && assignment < 0 && kind == kPrgKindMethod && type == kPrgMethodPropertySetter) continue;
            int score = 0;
            // The keyword test of the name is the dearer one: it comes after the match.
            if (!MatchSegment(index, m->GetName(), kind == kPrgKindMethod && !accessor, m, &score) ||
                !IsOfferedName(*m))
                continue;
            if (last) {
                if (!AddMatch(-1, m, staticOnly, rank, score)) return false;
                continue;
            }
            CMPtrArray walked;
            // The walk runs from the starting class to the one that declares the member. A member
            // of a template type needs it, because a class nearer the start may name the class
            // that stands for the template.
            for (const CPrgElement* w : walk) walked.Append(const_cast<CPrgElement*>(w));
            CPrgElement* next = GetMemberTypeClass(index, m->GetDocPackageElement(), *m, walked, fromClassName);
            // After a member there is an object, so the next segment takes members whether static
            // or not.
            if (next && !AddClassMembers(index + 1, next, false, false)) return false;
        }
    }
    return true;
}

bool MemberChainResolver::AddGlobalClassStatics(std::size_t index) {
    if (!group || !AcceptsLastSegment(index)) return true;
    for (std::int64_t d = 0; d < group->GetCount(); ++d) {
        if (!comparator) {
            // An exact name: only the members of that name, in the order of the walk below.
            const std::u16string_view name = SplitSegmentMarks(chain.segments[index]).name;
            for (CPrgElement* m : group->FindClassMembersNamedIn(name, d))
                if (m->GetParent()->IsGlobalClass() && !AddGlobalClassStatic(index, *m->GetParent(), *m, m->GetName()))
                    return false;
            continue;
        }
        // The methods of the document's global classes, kept across updates: the walk matches their names
        // in one flat list and reads a method and its class only when the name fits.
        const auto methods = GetGlobalClassMethods(*group->GetAt(d).data);
        for (const KeptName& entry : methods->names)
            if (!AddGlobalClassStatic(index, *entry.owner, *entry.element, entry.text)) return false;
    }
    return true;
}

bool MemberChainResolver::OffersGlobalClassStatics(const CPrgElement& globalClass) const {
    return !BoolAttribute(globalClass, kAttrNameTemplateBaseClass) &&
           (globalClass.IsPublic() || globalClass.IsInSamePackage(context));
}

// Takes members of any kind, as the lookup by exact name may hand over others; all but public
// static methods of the plain type are turned away after the name has matched.
bool MemberChainResolver::AddGlobalClassStatic(std::size_t index, CPrgElement& cls, CPrgElement& m, const WCHAR* name) {
    int score = 0;
    if (!MatchSegment(index, name, true, &m, &score)) return true;
    if (m.GetKind() != kPrgKindMethod || m.GetMethodType() != kPrgMethodTypeNone || !m.IsStatic() || !m.IsPublic())
        return true;
    if (!IsOfferedName(m) || !OffersGlobalClassStatics(cls)) return true;
    if (IsLast(index)) return AddMatch(-1, &m, true, kRankGlobalStatic, score);
    CMPtrArray walked;
    walked.Append(&cls);
    // fromClassName is true because no object stands before the method, so the written arguments
    // line up with its parameters from the first one.
    CPrgElement* next = GetMemberTypeClass(index, m.GetDocPackageElement(), m, walked, true);
    return !next || AddClassMembers(index + 1, next, false, false);
}

bool MemberChainResolver::AddDocumentClasses(std::size_t index, std::int64_t document) {
    if (index >= chain.segments.size() || !AcceptsLastSegment(index)) return true;
    if (!comparator) {
        // An exact name: only the classes of that name, in the document's order.
        for (CPrgElement* cls : group->FindClassesNamedIn(SplitSegmentMarks(chain.segments[index]).name, document))
            if (!AddDocumentClass(index, *cls, cls->GetName())) return false;
        return true;
    }
    // The document's class names, kept across updates: a class is read only when its name fits.
    const auto classes = GetTopClassNames(*group->GetAt(document).data);
    for (const KeptName& entry : classes->names)
        if (!AddDocumentClass(index, *entry.element, entry.text)) return false;
    return true;
}

bool MemberChainResolver::AddDocumentClass(std::size_t index, CPrgElement& cls, const WCHAR* name) {
    int score = 0;
    if (!MatchSegment(index, name, false, nullptr, &score)) return true;
    if (cls.GetKind() != kPrgKindClass || cls.IsCommentOrNoName()) return true;
    if (!cls.IsPublic() && !cls.IsInSamePackage(context)) return true;
    if (IsLast(index)) return AddMatch(-1, &cls, false, 0, score);
    // A class name leads to static members and constants. In the cast form the name stands for an
    // object of the class, so all its members are listed.
    return AddClassMembers(index + 1, &cls, true, !chain.castForm);
}

bool MemberChainResolver::AddPackages(std::int64_t document) {
    // The package is the first element of the document's top group; a document without a named one
    // there adds nothing.
    const CPrgElementGroup& top = group->GetAt(document).data->GetTopGroup();
    CPrgElement* package = top.GetCount() ? top.GetAt(0) : nullptr;
    if (!package || package->GetKind() != kPrgKindPackage || !*package->GetName()) return true;
    const std::u16string_view name(package->GetName());
    std::vector<std::u16string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t dot = name.find(u'.', from);
        parts.push_back(name.substr(from, dot == std::u16string_view::npos ? dot : dot - from));
        if (dot == std::u16string_view::npos) break;
        from = dot + 1;
    }
    const std::size_t typed = chain.segments.size();
    // For the package a.b.c, typing a.b compares two parts and offers the package, while a.b.c.D
    // compares three and goes on to the classes with segment 3.
    const std::size_t compared = std::min(parts.size(), typed);
    int score = 0;
    for (std::size_t i = 0; i < compared; ++i) {
        const ChainSegment segment = SplitSegmentMarks(chain.segments[i]);
        if (segment.called || segment.indexed) return true;
        // The comparator is used for the segment being typed; the parts before it must be equal.
        if (IsLast(i) && comparator) {
            const std::u16string input(segment.name), part(parts[i]);
            if (!comparator->SetInputText(input.c_str()) || !comparator->MatchChar(part.c_str(), &score)) return true;
        } else if (segment.name != parts[i]) {
            return true;
        }
    }
    if (compared == typed) return AddMatch(-1, package, false, 0, score);
    return AddDocumentClasses(parts.size(), document);
}

// Returns null when the member leads to no class, which ends that path without stopping the
// resolution. index is the member's own segment, needed for its call arguments.
CPrgElement* MemberChainResolver::GetMemberTypeClass(std::size_t index, const CPrgElement* package,
                                                     const CPrgElement& member, const CMPtrArray& classWalk,
                                                     bool fromClassName) {
    if (!group) return nullptr;
    std::u16string typeText = member.GetDataTypeText();
    if (typeText.empty() && member.GetKind() == kPrgKindMethod && chain.arguments[index]) {
        // A method that returns the type its "数据类型" argument names.
        const bool objectFirst = !fromClassName && FirstParameterIsObject(member);
        // When the object supplies the first parameter, the written arguments begin at the second.
        // For parameters (obj, type) the call o.f(T) takes argument 0, since the count starts at
        // -1; C.f(o, T) starts at 0 and takes argument 1.
        std::int64_t position = objectFirst ? -1 : 0;
        for (std::int64_t i = 0; i < member.GetGroup0Count(); ++i) {
            const CPrgElement& parameter = *member.GetGroup0ElementAt(i);
            // Comment lines and nameless parameters take no argument, so they do not move the
            // position.
            if (parameter.IsCommentOrNoName()) continue;
            CWString required;
            const bool returnsType =
                parameter.HasAttribute(kAttrNameReturnValueType) &&
                parameter.GetAttributeValueText(kAttrNameRequiredType.text, kAttrNameRequiredType.hash, required) &&
                (std::u16string_view(required.GetText()) == u"数据类型" || std::u16string_view(required.GetText()) == u"2");
            if (returnsType && position >= 0) {
                const std::u16string& arguments = *chain.arguments[index];
                std::size_t from = 0;
                for (std::int64_t k = 0; k < position && from != std::u16string::npos; ++k) {
                    from = arguments.find(u',', from);
                    if (from != std::u16string::npos) ++from;
                }
                // With arguments "o,T" and position 1, from is 2 and the type is T. If there are
                // too few arguments, or this one was left empty for not being a dotted name, the
                // type stays empty and no class is found.
                if (from != std::u16string::npos) typeText = arguments.substr(from, arguments.find(u',', from) - from);
                break;
            }
            ++position;
        }
    }
    if (typeText.empty()) return nullptr;
    CPrgDataType type;
    if (type.ParseText(typeText.c_str()) != 0) return nullptr;
    // The offset in the template type range picks the entry: the second template type takes entry
    // 1 of the list that the walked classes give.
    if (type.typeIndex >= kLangIdFirstTemplateType && type.typeIndex <= kLangIdLastTemplateType) {
        std::vector<const CPrgElement*> walk;
        for (std::int64_t i = 0; i < classWalk.GetCount(); ++i)
            walk.push_back(static_cast<const CPrgElement*>(classWalk.GetAt(i)));
        std::u16string entry;
        if (!FindTemplateEntry(walk, type.typeIndex - kLangIdFirstTemplateType, entry)) return nullptr;
        return group->FindClassByTypeText(package, entry.c_str(), false, nullptr, false);
    }
    // Any other keyword type has no class whose members could be listed.
    if (type.typeIndex != -1) return nullptr;
    return group->FindClassByType(package, type, nullptr, false);
}
