/*
 * Supplies the candidates of the completion lists: common words for names, keywords, classes,
 * property paths and expressions. Keywords and classes are matched against the input that the
 * caller has already set in the comparator, while property paths and expressions set it themselves
 * and leave it changed. Whole expressions go through MemberChainResolver, whose matches are turned
 * into items here.
 */
#include "editor/assist/completion_sources.h"

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/input_method_comparator.h"

namespace {

constexpr const char16_t* kCommonNameWordText =
    u"中国,汉字,程序,类,常量,成员常量,局部常量,变量,成员变量,局部变量,静态成员,静态变量,参数,方法,静态方法,字节,字符,"
    u"短整数,整数,长整数,小数,双精度小数,逻辑值,数值,数组,日期,时间,文本,字节集,窗口,报表,组件,属性,事件,尺寸,坐标,"
    u"宽度,高度,位置,数目,数据库,数据表,字段,索引,类_初始化,类_清理,_调试入口方法,启动类,启动方法,Quarr,Tovik";

// Returns at least one part: an empty text gives one empty string, and adjacent separators give
// empty parts between them.
std::vector<std::u16string> SplitAt(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t cut = text.find(separator, from);
        parts.emplace_back(text.substr(from, cut == std::u16string_view::npos ? cut : cut - from));
        if (cut == std::u16string_view::npos) return parts;
        from = cut + 1;
    }
}

bool IsClassTypedNonArray(const CPrgElement& element) {
    CPrgDataType type;
    return type.ParseText(element.GetDataTypeText()) == 0 && type.typeIndex == -1 && type.dimensionCount == 0;
}

// Follows the segments before the last through class-typed properties and matches the last one:
// for "a.b", a must be such a property of cls, and the call with index 1 looks for b in the class
// of a. False means only that the list is full, and it ends the outer levels too.
bool AddMemberPath(CPrgElement* cls, std::size_t index, const std::vector<std::u16string>& segments,
                   const CPrgDocDataGroup& group, CInputMethodComparator& comparator, CompletionItems& items) {
    if (items.IsFull()) return false;
    const bool last = index + 1 == segments.size();
    // An input the comparator refuses matches nothing, but the list is not full, so the result is
    // true.
    if (last && !comparator.SetInputText(segments[index].c_str())) return true;
    CMPtrArray walk;
    // Goes on from the class to its base classes, so inherited properties are found as well.
    for (CPrgElement* k = cls; k; k = group.ResolveBaseClass(k, walk)) {
        const CPrgElementGroup* members = k->GetChildGroupIfAny(1);
        for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
            CPrgElement* m = members->GetAt(i);
            if (!IsOfferedName(*m)) continue;
            const bool variable = m->GetKind() == kPrgKindVariable && m->IsPropertyVariable();
            const bool getter = m->IsPropertyGetter();
            if (last) {
                // A getter of a class type is offered even without a setter, because the path can
                // go on through it to the members of that class.
                const bool offered = m->IsPropertySetter() || variable || (getter && IsClassTypedNonArray(*m));
                int score = 0;
                if (!offered || !comparator.MatchChar(m->GetName(), &score)) continue;
                if (items.IsFull()) return false;
                items.Add(m->GetName(), score, m->GetOutlineIconIndex(), 0);
                continue;
            }
            // Segments before the last must equal the name exactly; the comparator's looser
            // matching applies to the last one only.
            if (!(variable || getter) || !IsClassTypedNonArray(*m) || segments[index] != m->GetName()) continue;
            // The type name is looked up from the package of the member's own document, which for
            // an inherited member can differ from that of the starting class.
            CPrgElement* next =
                group.FindClassByTypeText(m->GetDocPackageElement(), m->GetDataTypeText(), false, nullptr, false);
            if (next && !AddMemberPath(next, index + 1, segments, group, comparator, items))
                return false;
        }
    }
    return true;
}

}  // namespace

const std::vector<std::u16string>& CommonNameWords() {
    // Built on the first call and kept until the program ends, so items may point straight at
    // these words.
    static const std::vector<std::u16string> words = SplitAt(kCommonNameWordText, u',');
    return words;
}

void AddMatchingKeywords(int first, int last, CompletionItems& items, CInputMethodComparator& comparator,
                         const KeywordAvailability& keywords, std::int64_t image, bool noEnglish) {
    for (int i = first; i <= last && !items.IsFull(); ++i) {
        if (!keywords.Offers(i)) continue;
        const KEYWORD_INFO& keyword = KeywordInfoTable[i];
        int score = 0;
        if (comparator.MatchChar(keyword.name, &score)) {
            // The table index in the identifier, which is the sort key, keeps keywords in table
            // order.
            items.Add(keyword.name, score, image, kRankKeywordBase + i);
        } else if (!noEnglish && keyword.englishWord && comparator.MatchChar(keyword.englishWord, &score)) {
            // Matched by its English word but shown under its usual name. The score describes the
            // English word, so 0 is passed in its place.
            items.Add(keyword.name, 0, image, kRankKeywordBase + i);
        }
    }
}

std::size_t AddMatchingClasses(CInputMethodComparator& comparator, const CPrgElementGroup& documentTop,
                               const CPrgElement* seenFrom, int categoryFilter, CompletionItems& items) {
    std::size_t added = 0;
    for (std::int64_t i = 0; i < documentTop.GetCount() && added < kCompletionLimit && !items.IsFull(); ++i) {
        CPrgElement* cls = documentTop.GetAt(i);
        if (cls->GetKind() != kPrgKindClass || cls->IsCommentOrNoName()) continue;
        // Without seenFrom only public classes pass.
        if (!cls->IsPublic() && !(seenFrom && cls->IsInSamePackage(seenFrom))) continue;
        const int category = cls->GetClassPurpose();
        // The constant filter keeps categories 4 and 5, while the non-constant filter drops only
        // 4, so category 5 passes both.
        if (categoryFilter == kConstantClassCategories && category != 4 && category != 5) continue;
        if (categoryFilter == kNonConstantClasses && category == 4) continue;
        int score = 0;
        if (!comparator.MatchChar(cls->GetName(), &score)) continue;
        items.Add(cls->GetName(), score, cls->GetOutlineIconIndex(), 0);
        ++added;
    }
    return added;
}

bool AddMemberPathCandidates(CPrgElement* cls, const std::vector<std::u16string>& segments,
                             const CPrgDocDataGroup& group, CInputMethodComparator& comparator,
                             CompletionItems& items) {
    if (!cls || segments.empty()) return true;
    return AddMemberPath(cls, 0, segments, group, comparator, items);
}

void CollectExpressionCandidates(const std::u16string& text, CPrgElement* context, int contextKind,
                                 const CPrgDocDataGroup* group, CInputMethodComparator& comparator,
                                 const KeywordAvailability& keywords, CompletionItems& items) {
    MemberChainResolver resolver;
    const bool declaration = context && IsPrgDeclarationKind(context->GetKind());
    // An empty text is accepted only for a declaration, as a chain of one empty segment with its
    // argument entry. Elsewhere it returns before size() - 1 could point in front of the text.
    if (!text.empty() || !declaration) {
        if (text.empty() || !ParseMemberChain(text.c_str(), text.c_str() + text.size() - 1, resolver.chain)) return;
    } else {
        resolver.chain.segments.emplace_back();
        resolver.chain.arguments.emplace_back();
    }
    resolver.context = context;
    resolver.contextKind = contextKind;
    resolver.group = group;
    resolver.comparator = &comparator;
    resolver.keywords = keywords;
    resolver.Resolve();
    const std::size_t lastSegment = resolver.chain.segments.size() - 1;
    for (const ChainMatch& match : resolver.results) {
        if (items.IsFull()) return;
        if (!match.element) {
            items.Add(KeywordInfoTable[match.key].name, match.score, kImageValueKeyword, kRankKeywordBase + match.key);
            continue;
        }
        if (match.element->GetKind() != kPrgKindPackage) {
            items.Add(match.element->GetName(), match.score, match.element->GetOutlineIconIndex(), match.rank);
            continue;
        }
        // Only the part of the package name at the typed depth is offered: for "A.b" lastSegment
        // is 1, so package "A.B" gives "B" and package "A", with a single part, gives nothing. The
        // parts are local, so the item needs its own copy.
        std::vector<std::u16string> parts = SplitAt(match.element->GetName(), u'.');
        if (parts.size() > lastSegment)
            items.AddOwned(std::move(parts[lastSegment]), match.score, match.element->GetOutlineIconIndex(), match.rank);
    }
    // Type keywords cannot follow a dot, so only a single segment gets them. Its marks, such as a
    // leading "(", are taken off first because no keyword would match with them.
    if (resolver.chain.segments.size() == 1 && comparator.SetInputText(std::u16string(
                                                   SplitSegmentMarks(resolver.chain.segments[0]).name).c_str()))
        AddMatchingKeywords(kLangIdFirstBasicType, kLangIdLastTemplateType, items, comparator, keywords,
                            kImageTypeKeyword, resolver.EnglishWordsOff());
}
