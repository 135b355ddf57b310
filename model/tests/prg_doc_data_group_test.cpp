// Document groups: collecting a project's documents, packages, the default base class, class look-up
// across packages and base-class resolution.
#include "model/prg_doc_data_group.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/ptr_array.h"
#include "base/text_array.h"
#include "model/com_doc_source.h"
#include "model/prg_data_type.h"
#include "model/tests/doc_group_fixture.h"

namespace {

// A project document that hands out its program data under the program data's type identifier only.
class FakeDocument : public CComDocSource {
public:
    // The path is kept as a bare pointer and no reference is taken on the data here, so both must
    // outlive their use through this document.
    FakeDocument(CPrgDocData* data, const WCHAR* path, std::uint64_t word)
        : m_data(data), m_path(path), m_word(word) {}

    // Answers with the data only for an id equal in text to kPrgDocDataTypeId, so a collector
    // asking for another type would find nothing to add.
    CComDocData* GetDocDataOfType(const WCHAR* typeId) override {
        lastAskedType = typeId;
        return typeId && std::u16string(typeId) == kPrgDocDataTypeId ? m_data : nullptr;
    }
    const WCHAR* GetDocPath() const override { return m_path; }
    std::uint64_t GetDocWord() const override { return m_word; }

    // Holds the id of the latest request, which lets a test check what the group asked for.
    std::u16string lastAskedType;

private:
    CPrgDocData* m_data;
    const WCHAR* m_path;
    std::uint64_t m_word;
};

// Null becomes "(null)", so a comparison with an empty text tells a null pointer from an empty
// string.
std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

// Uses EXPECT and not ASSERT because the function returns a value: a bad text is reported, and the
// caller goes on with the record as the parse left it.
CPrgDataType TypeOf(const WCHAR* text) {
    CPrgDataType type;
    EXPECT_EQ(type.ParseText(text), 0) << testing::PrintToString(Text(text));
    return type;
}

using DocGroupTest = DocGroupFixture;

}  // namespace

// Of four documents two are left out: one hands out no program data, and the data of the other has
// no top-level element.
TEST_F(DocGroupTest, CollectsProjectDocumentsWithProgramData) {
    CPrgDocData* first = NewDocument(u"包.甲");
    AddClass(first, u"类");
    CPrgDocData* emptyDoc = NewDocument(nullptr);  // no top-level element
    CPrgDocData* second = NewDocument(u"包.乙");

    // Each document starts with one reference, which belongs to the test and is given back by the
    // Release loop at the end.
    auto* withData = new FakeDocument(first, u"a\\甲.tcq", 7);
    auto* withoutData = new FakeDocument(nullptr, u"b.txt", 0);
    auto* emptyData = new FakeDocument(emptyDoc, u"c.tcq", 0);
    auto* noPath = new FakeDocument(second, nullptr, 9);
    CMPtrArray list;
    // The list takes no reference of its own: emptyData, which is in the list but not in the
    // group, still counts 1 below.
    for (FakeDocument* d : {withData, withoutData, emptyData, noPath}) list.Append(d);

    AddProjectDocumentsToGroup(list, group);
    EXPECT_EQ(withData->lastAskedType, kPrgDocDataTypeId);
    ASSERT_EQ(group.GetCount(), 2);
    const CPrgDocDataGroupEntry& a = group.GetAt(0);
    EXPECT_EQ(a.document, withData);
    EXPECT_EQ(a.data, first);
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(Text(a.path), u"a\\甲.tcq");
    EXPECT_EQ(a.docWord, 7u);
    // The element count and the id counter in the entry must equal those of the data at the time
    // it was added.
    EXPECT_EQ(a.elementCount, static_cast<std::uint32_t>(first->GetIdMap().GetCount()));
    EXPECT_EQ(a.idCounter, first->GetIdCounter());
    const CPrgDocDataGroupEntry& b = group.GetAt(1);
    // The index is the position in the project list and not in the group: noPath is fourth in the
    // list, hence 3, though it is the second entry.
    EXPECT_EQ(b.index, 3);
    // A document without a path gets an empty text in its entry, since a null pointer would read
    // "(null)" here.
    EXPECT_EQ(Text(b.path), u"");
    EXPECT_EQ(b.docWord, 9u);

    // The group holds its own references until it is cleared.
    EXPECT_EQ(withData->GetRefCount(), 2);
    // One reference is the test's and one the group's, so the group holds the data as well as the
    // document.
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(emptyData->GetRefCount(), 1);
    EXPECT_EQ(group.IndexOfDocData(second), 1);
    EXPECT_EQ(group.FindEntryByDocData(first), &group.GetAt(0));
    // Data that was refused for having no elements must not be found either.
    EXPECT_EQ(group.FindEntryByDocData(emptyDoc), nullptr);
    group.Clear();
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(withData->GetRefCount(), 1);
    EXPECT_EQ(first->GetRefCount(), 1);
    for (FakeDocument* d : {withData, withoutData, emptyData, noPath}) d->Release();
}

// A refused entry must leave no trace: the count stays 0 and no reference is kept on the data.
TEST_F(DocGroupTest, IgnoresEntriesWithoutTopLevelElements) {
    CPrgDocData* empty = NewDocument(nullptr);
    CPrgDocDataGroupEntry entry;
    entry.data = empty;
    EXPECT_FALSE(group.AddEntry(entry, true));
    entry.data = nullptr;
    EXPECT_FALSE(group.AddEntry(entry, true));
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(empty->GetRefCount(), 1);
}

TEST_F(DocGroupTest, Packages) {
    AddDocumentWithClass(u"包.甲", u"类");
    AddDocumentWithClass(nullptr, u"无包类");
    AddDocumentWithClass(u"包.乙", u"类");
    EXPECT_TRUE(group.HasPackage(u"包.乙"));
    // Package names are compared whole, so the leading part "包" of "包.甲" is no package.
    EXPECT_FALSE(group.HasPackage(u"包"));
    // An empty name is never a package here, although the group holds a document without one;
    // FindPackageEntry below does find that document.
    EXPECT_FALSE(group.HasPackage(u""));
    EXPECT_FALSE(group.HasPackage(nullptr));
    EXPECT_EQ(group.FindPackageEntry(u"包.乙", HashWideText(u"包.乙")), documents[2]);
    // The hash takes part in the match: the right name with a wrong hash finds nothing, so callers
    // must pass the hash of the same text.
    EXPECT_EQ(group.FindPackageEntry(u"包.乙", 12345), nullptr);
    EXPECT_EQ(group.FindPackageEntry(u"", 0), documents[1]);  // the document without a package
}

// Classes ahead of "对象" fail one condition each: the first has a base class, the second is a
// constant class, the third has the value "假". "后来" qualifies but comes later.
TEST_F(DocGroupTest, DefaultBaseClassIsTheFirstPlainClassMarkedSo) {
    CPrgDocData* doc = NewDocument(u"包.基");
    AddClass(doc, u"有基础类", true, u"其它")->AddAttribute(u"@默认基础类", u"真");
    CPrgElement* constant = AddClass(doc, u"常量");
    constant->AddAttribute(u"@默认基础类", u"真");
    constant->AddAttribute(u"@常量类", u"整数");
    AddClass(doc, u"否")->AddAttribute(u"@默认基础类", u"假");
    CPrgElement* root = AddClass(doc, u"对象");
    // Spaces around the value must not matter, so this still reads as true.
    root->AddAttribute(u"@默认基础类", u" 真 ");
    AddClass(doc, u"后来")->AddAttribute(u"@默认基础类", u"真");

    CPrgDocDataGroupEntry entry;
    entry.data = doc;
    group.AddEntry(entry, false);
    // The second argument of AddEntry decides whether the document is searched for a default base
    // class; with false the entry is added without the search.
    EXPECT_EQ(group.GetDefaultBaseClass(), nullptr);
    group.AddEntry(entry, true);
    EXPECT_EQ(group.GetDefaultBaseClass(), root);
    // A later document does not replace it.
    CPrgElement* other = AddDocumentWithClass(u"包.另", u"另一个");
    other->AddAttribute(u"@默认基础类", u"真");
    EXPECT_EQ(group.GetDefaultBaseClass(), root);
    // Clearing must forget the default base class along with the entries, because the class
    // belongs to a document the group no longer holds.
    group.Clear();
    EXPECT_EQ(group.GetDefaultBaseClass(), nullptr);
}

namespace {

// The default base class a new group of the one document finds: 0 none, else 1, 2, 3 for the classes
// "甲", "对象", "后来".
int DefaultBaseOf(CPrgDocData* doc) {
    // A new group for each call means that an outdated answer can only come from what is
    // remembered with the document.
    CPrgDocDataGroup fresh;
    CPrgDocDataGroupEntry entry;
    entry.data = doc;
    fresh.AddEntry(entry, true);
    const CPrgElement* found = fresh.GetDefaultBaseClass();
    if (!found) return 0;
    const std::u16string name = found->GetName();
    // Any other class gives -1, which no case expects, so a wrong find fails and is not taken for
    // "none".
    return name == u"甲" ? 1 : name == u"对象" ? 2 : name == u"后来" ? 3 : -1;
}

}  // namespace

// The default base class is remembered per document between groups while its classes do not change;
// every edit of the classes that changes the answer must be seen by the next group.
TEST_F(DocGroupTest, TheRememberedDefaultBaseClassFollowsEditsOfTheClasses) {
    struct Case {
        const char* edit;
        // Receives "甲" as first and "对象" as root; "后来" is not passed, as it only serves as the
        // next candidate.
        std::function<void(CPrgElement& first, CPrgElement& root)> apply;
        int expected;  // as DefaultBaseOf answers
    };
    // Most edits disqualify "对象", so the answer moves on to "后来", number 3. Marking "甲", which
    // stands in front of it, moves the answer to 1.
    const std::vector<Case> cases = {
        {"a record's value set in place",
         [](CPrgElement&, CPrgElement& root) {
             root.FindAttribute(u"@默认基础类", HashWideText(u"@默认基础类"))->SetValue(u"假");
         },
         3},
        {"an earlier class marked",
         [](CPrgElement& first, CPrgElement&) { first.AddAttribute(u"@默认基础类", u"真"); }, 1},
        {"the mark removed", [](CPrgElement&, CPrgElement& root) { root.RemoveAttributes(0, 1); }, 3},
        {"made a constant class",
         [](CPrgElement&, CPrgElement& root) { root.AddAttribute(u"@常量类", u"整数"); }, 3},
        {"given a base class", [](CPrgElement&, CPrgElement& root) { root.SetValueText(u"其它"); }, 3},
        {"removed",
         [](CPrgElement&, CPrgElement& root) {
             root.GetGroup()->RemoveElements(root.GetGroup()->IndexOf(&root), 1);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // Each case gets its own document, so the edits do not add up.
        CPrgDocData* doc = NewDocument(u"包.基");
        CPrgElement* first = AddClass(doc, u"甲");
        CPrgElement* root = AddClass(doc, u"对象");
        root->AddAttribute(u"@默认基础类", u"真");
        AddClass(doc, u"后来")->AddAttribute(u"@默认基础类", u"真");
        // This question has to come before the edit: it makes the document remember "对象", and only
        // then can a stale answer show up afterwards.
        ASSERT_EQ(DefaultBaseOf(doc), 2);
        c.apply(*first, *root);
        EXPECT_EQ(DefaultBaseOf(doc), c.expected);
    }
}

// Names from several "@外部包" records are joined into one list without repeats, and other records
// such as "@文档" are passed over.
TEST_F(DocGroupTest, ExternalPackageNames) {
    CPrgDocData* doc = NewDocument(u"包.本");
    CPrgElement* package = doc->GetPackageElement();
    package->AddAttribute(u"@外部包", u"\"包.甲, 包.乙\\n包.甲\"");
    package->AddAttribute(u"@文档", u"包.丙");
    package->AddAttribute(u"@外部包", u" 包.本 , 包 丁, .x, 包.戊,, 1a ");
    // The two arrays run in parallel: the hash at an index belongs to the name at that index.
    CMTextArray names;
    CMPtrArray hashes;
    // The first record gives 包.甲 and 包.乙, its escaped line break separating like a comma and the
    // repeated 包.甲 being dropped. The last adds only 包.戊: 包.本 is the own package, "包 丁", ".x" and
    // "1a" are no valid names, and the empty item is skipped.
    ASSERT_EQ(package->GetExternalPackageNames(names, hashes), 3);
    const char16_t* expected[] = {u"包.甲", u"包.乙", u"包.戊"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(names.GetAt(i)), expected[i]);
        // Hashes are stored as plain values in a pointer array, so they are cut back to 32 bits
        // before comparing.
        EXPECT_EQ(static_cast<std::uint32_t>(hashes.GetValueAt(i)), HashWideText(expected[i]));
    }
    package->RemoveAttributes(0, 3);
    // The arrays still hold three items from the first call, so this also checks that the call
    // empties them.
    EXPECT_EQ(package->GetExternalPackageNames(names, hashes), 0);
    EXPECT_EQ(hashes.GetCount(), 0);
}

TEST_F(DocGroupTest, ExplicitPackageSearchesOnlyThatPackage) {
    CPrgElement* own = AddDocumentWithClass(u"包.本", u"类", false);
    CPrgElement* inA = AddDocumentWithClass(u"包甲", u"类");
    // A class of the same name outside any package, which must not be taken as a fallback when the
    // named package lacks the class.
    AddDocumentWithClass(nullptr, u"类");
    const CPrgElement* requester = own->GetDocPackageElement();
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"包甲.类"), nullptr, false), inA);
    // Naming the own package explicitly still counts as being inside it, so the private class is
    // found.
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"包.本.类"), nullptr, false), own);
    // Private classes are included here, so the null result comes from the missing package alone.
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"包乙.类"), nullptr, true), nullptr);
    EXPECT_EQ(group.FindClassByType(nullptr, TypeOf(u"包.本.类"), nullptr, false), nullptr);  // private
}

// Without includePrivate a private class is visible only to a requester from its own package. A
// null requester belongs to no package and sees none.
TEST_F(DocGroupTest, PrivateClassesCountInTheOwnPackage) {
    CPrgElement* own = AddDocumentWithClass(u"包.本", u"本类", false);
    CPrgElement* foreign = AddDocumentWithClass(u"包.外", u"外类", false);
    const CPrgElement* requester = own->GetDocPackageElement();
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"本类"), nullptr, false), own);
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"外类"), nullptr, false), nullptr);
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"外类"), nullptr, true), foreign);
    EXPECT_EQ(group.FindClassByType(nullptr, TypeOf(u"本类"), nullptr, false), nullptr);
}

// The search runs in passes: own package first, then the external packages, then the others. The
// first pass with a candidate ends it, so the list never mixes candidates of two passes.
TEST_F(DocGroupTest, SearchPassesAndCandidates) {
    CPrgDocData* requesterDoc = NewDocument(u"包.本");
    AddClass(requesterDoc, u"别的");
    Add(requesterDoc);
    CPrgElement* requester = requesterDoc->GetPackageElement();
    CPrgElement* inA = AddDocumentWithClass(u"包.甲", u"类");
    CPrgElement* inB = AddDocumentWithClass(u"包.乙", u"类");
    CMPtrArray out;
    out.Append(requester);  // emptied first

    // Pass 2 returns every candidate; the first in entry order is the result.
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"类"), &out, false), inA);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetAt(1), inB);

    // An external package is searched before the others, and a candidate there ends the search.
    requester->AddAttribute(u"@外部包", u"包.乙");
    // 包.甲 comes earlier in the group, so without the external record the result would be inA, as
    // it was above.
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"类"), &out, false), inB);
    EXPECT_EQ(out.GetCount(), 1);

    // A class of the own package ends the search after the first pass.
    CPrgElement* ownClass = AddClass(requesterDoc, u"类", false);
    // The class is private and still wins over the public ones, since the requester is in its
    // package.
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"类"), &out, false), ownClass);
    ASSERT_EQ(out.GetCount(), 1);

    // The filter rejects candidates.
    auto rejectPrivate = [](const CPrgElement* cls, void*) { return cls->IsPublic() ? 0 : 1; };
    // A non-zero filter result rejects the class. With the own private class rejected, the first
    // pass has no candidate and the search goes on to the external package 包.乙.
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"类"), &out, false, rejectPrivate), inB);
    // The result must be the same without an output list.
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"类"), nullptr, false, rejectPrivate), inB);

    // Built-in types and unknown names find nothing.
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"整数"), &out, false), nullptr);
    // The list still held a class from the call before, so a search that finds nothing must empty
    // it.
    EXPECT_EQ(out.GetCount(), 0);
    EXPECT_EQ(group.FindClassByType(requester, TypeOf(u"无此类"), &out, true), nullptr);
}

// A plain class name is looked up without parsing it: the candidates are those of the parsed type, for
// every requester, privacy and filter; any other text is left to the parsed way, its output untouched.
TEST_F(DocGroupTest, PlainNamesFindWhatTheirParsedTypesFind) {
    CPrgDocData* requesterDoc = NewDocument(u"包.本");
    CPrgElement* own = AddClass(requesterDoc, u"本类", false);
    Add(requesterDoc);
    CPrgElement* requester = requesterDoc->GetPackageElement();
    // Makes the order of passes matter: 包.乙 has to be searched before 包.甲 although it was added
    // later.
    requester->AddAttribute(u"@外部包", u"包.乙");
    CPrgElement* inA = AddDocumentWithClass(u"包.甲", u"类");
    AddDocumentWithClass(u"包.乙", u"类");
    AddDocumentWithClass(u"包.丙", u"类", false);
    AddDocumentWithClass(u"包.甲", u"私类", false);
    // The three kinds of requester are one with an external package, none at all, and one from
    // 包.甲, where "私类" is private but visible.
    const CPrgElement* packages[] = {requester, nullptr, inA->GetDocPackageElement()};
    // The second filter rejects public classes, so what remains are the private classes the
    // requester may see.
    const PrgClassFilter filters[] = {nullptr,
                                      [](const CPrgElement* cls, void*) { return cls->IsPublic() ? 1 : 0; }};
    // Guards against a hollow pass: if both ways found nothing in every combination, the
    // comparisons would still agree.
    std::int64_t foundSome = 0;
    for (const WCHAR* name : {u"类", u"本类", u"私类", u"无此类"})
        for (const CPrgElement* package : packages)
            for (const bool includePrivate : {false, true})
                for (const PrgClassFilter filter : filters) {
                    SCOPED_TRACE(testing::PrintToString(Text(name)));
                    CMPtrArray expected, found;
                    found.Append(own);  // emptied first
                    group.FindClassByType(package, TypeOf(name), &expected, includePrivate, filter);
                    // True means that the text was a plain name and was handled, not that a class
                    // was found; "无此类" also returns true, with an empty list.
                    ASSERT_TRUE(group.FindClassesByPlainName(package, name, found, includePrivate, filter));
                    ASSERT_EQ(found.GetCount(), expected.GetCount());
                    for (std::int64_t i = 0; i < found.GetCount(); ++i)
                        EXPECT_EQ(found.GetAt(i), expected.GetAt(i));
                    foundSome += found.GetCount();
                }
    EXPECT_GT(foundSome, 0);
    for (const WCHAR* text : {u"包.甲.类", u"类[3]", u" 类", u"类 ", u"", static_cast<const WCHAR*>(nullptr),
                              u"整数", u"模板类型1"}) {
        CMPtrArray out;
        out.Append(own);
        // False leaves the list as it was, so the caller can go on with the parsed way.
        // Surrounding spaces, a package, dimensions and basic type words all count as not plain.
        EXPECT_FALSE(group.FindClassesByPlainName(requester, text, out, true))
            << testing::PrintToString(Text(text));
        EXPECT_EQ(out.GetCount(), 1);
    }
}

// The look-up keeps answering as a walk over the documents would while documents come and go and
// classes are added, renamed, removed or made private after earlier look-ups.
TEST_F(DocGroupTest, ClassLookUpFollowsChanges) {
    CPrgDocData* first = NewDocument(u"包.甲");
    CPrgElement* firstClass = AddClass(first, u"类");
    Add(first);
    CPrgElement* secondClass = AddDocumentWithClass(u"包.乙", u"类");
    CPrgDocData* third = NewDocument(u"包.丙");
    CPrgElement* early = nullptr;
    CPrgElement* late = nullptr;
    CMPtrArray derived;
    // The steps build on each other: each one changes the group left by those before it, so they
    // cannot be reordered or run alone.
    const struct {
        const char* change;
        std::function<void()> apply;
        const WCHAR* type;
        // A function and not a pointer, because late and early get their values only when an
        // earlier step or the step itself is applied.
        std::function<CPrgElement*()> expected;
    } steps[] = {
        {"none", [] {}, u"类", [&] { return firstClass; }},
        {"a qualified name", [] {}, u"包.乙.类", [&] { return secondClass; }},
        {"a document added",
         [&] {
             // The class is made before its document joins the group, so that the look-up has to
             // take in a document that arrives with classes.
             late = AddClass(third, u"新类");
             Add(third);
         },
         u"新类", [&] { return late; }},
        {"the first document removed", [&] { group.RemoveAt(0); }, u"类", [&] { return secondClass; }},
        {"a class renamed", [&] { secondClass->SetName(u"旧类"); }, u"类", [] { return nullptr; }},
        {"the renamed class", [] {}, u"旧类", [&] { return secondClass; }},
        {"its package renamed", [&] { secondClass->GetGroup()->GetAt(0)->SetName(u"包.戊"); }, u"包.戊.旧类",
         [&] { return secondClass; }},
        {"by its package's old name", [] {}, u"包.乙.旧类", [] { return nullptr; }},
        {"its package statement removed", [&] { secondClass->GetGroup()->RemoveElements(0, 1); }, u"包.戊.旧类",
         [] { return nullptr; }},
        {"a package statement put back",
         [&] { secondClass->GetGroup()->InsertNewElement(kPrgKindPackage, 0)->SetName(u"包.乙"); },
         u"包.乙.旧类", [&] { return secondClass; }},
        {"a class added in front of one of its name",
         [&] {
             CPrgElementGroup& top = third->GetTopGroup();
             // Position 0 holds the package statement, so 1 is the first place for a class and
             // puts this one in front of the existing "新类".
             early = top.InsertNewElement(kPrgKindClass, 1);
             early->SetName(u"新类");
             // The steps ask without a requester, so a class that is not public would not be
             // found.
             early->SetModifiers(PRG_MOD_PUBLIC);
         },
         u"新类", [&] { return early; }},
        {"that class removed", [&] { third->GetTopGroup().RemoveElements(1, 1); }, u"新类", [&] { return late; }},
        {"a class made private", [&] { late->SetModifiers(0); }, u"新类", [] { return nullptr; }},
        {"the document added again", [&] { Add(first); }, u"类", [&] { return firstClass; }},
    };
    for (const auto& step : steps) {
        // The change must come first, as the expected class may be created by it.
        step.apply();
        EXPECT_EQ(group.FindClassByType(nullptr, TypeOf(step.type), nullptr, false), step.expected())
            << step.change;
    }

    // The derived classes follow a base text set after the first question.
    EXPECT_EQ(group.FindDerivedClasses(secondClass, derived), 0);
    // "late" was made private by an earlier step, yet it counts as derived: privacy limits who
    // finds a class, not which base it has.
    late->SetValueText(u"旧类");
    ASSERT_EQ(group.FindDerivedClasses(secondClass, derived), 1);
    EXPECT_EQ(derived.GetAt(0), late);
    // The first base text naming a package: the index, made while none did, must look such texts up.
    firstClass->SetValueText(u"包.乙.旧类");
    ASSERT_EQ(group.FindDerivedClasses(secondClass, derived), 2);
    // Derived classes come in entry order. The first document was removed and added again, so it
    // now stands last and its class follows "late".
    EXPECT_EQ(derived.GetAt(0), late);
    EXPECT_EQ(derived.GetAt(1), firstClass);
    std::int64_t document = -1;
    // Finds the private class without a requester, and reports the entry position: 包.乙 is 0, 包.丙
    // is 1 and 包.甲 is 2.
    EXPECT_EQ(group.FindClassInPackageNamed(u"新类", u"包.丙", &document), late);
    EXPECT_EQ(document, 1);
    EXPECT_EQ(group.FindClassInPackageNamed(u"新类", u"包.乙", &document), nullptr);
}

// The members holding "@类型转换" come from the class index, made for every class on the first question;
// it must see members and attribute records changed after that question, whatever the record's value.
TEST_F(DocGroupTest, TypeConversionCandidatesFollowChanges) {
    CPrgDocData* first = NewDocument(u"包.甲");
    CPrgElement* cls = AddClass(first, u"甲类");
    // Child group 1 is the one that takes the methods of a class. The reference stays in use for
    // the insertions and removals in the steps.
    CPrgElementGroup& members = *cls->GetChildGroup(1);
    const auto addMethod = [&](std::int64_t at, const WCHAR* name) {
        CPrgElement* method = members.InsertNewElement(kPrgKindMethod, at);
        method->SetName(name);
        method->SetModifiers(PRG_MOD_PUBLIC);
        return method;
    };
    CPrgElement* plain = addMethod(0, u"甲");
    CPrgElement* marked = addMethod(1, u"乙");
    marked->AddAttribute(u"@类型转换", u"真");
    CPrgElement* bare = AddClass(first, u"丁类");
    Add(first);
    CPrgElement* other = AddDocumentWithClass(u"包.乙", u"乙类");
    CPrgElement* otherMethod = other->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    // This method has no name and no public flag, so the record alone makes it a candidate.
    otherMethod->AddAttribute(u"@类型转换", u"真");
    CPrgDocData* outside = NewDocument(u"包.丙");
    CPrgElement* outsideClass = AddClass(outside, u"丙类");
    CPrgElement* outsideMethod = outsideClass->GetChildGroup(1)->InsertNewElement(kPrgKindMethod, 0);
    // The value is "假" and the method must still be listed, since only the presence of the record
    // counts.
    outsideMethod->AddAttribute(u"@类型转换", u"假");
    CPrgElement* inserted = nullptr;
    using List = std::vector<CPrgElement*>;
    // The steps depend on their order. After the insertion the members are 丙, 甲, 乙, so removing
    // position 1 takes out 甲 and leaves 丙 as the only marked one.
    const struct {
        const char* change;
        std::function<void()> apply;
        // The class asked about may belong to a document that is not in the group, before it was
        // added or after it was removed; the answer must be the same.
        const CPrgElement* cls;
        std::function<List()> expected;
    } steps[] = {
        {"none", [] {}, cls, [&] { return List{marked}; }},
        {"the other document's class", [] {}, other, [&] { return List{otherMethod}; }},
        {"a record added in front", [&] { plain->AddAttribute(u"@类型转换", u"假"); }, cls,
         [&] { return List{plain, marked}; }},
        {"a record removed", [&] { marked->RemoveAttributes(0, 1); }, cls, [&] { return List{plain}; }},
        {"a marked member inserted first",
         [&] {
             inserted = addMethod(0, u"丙");
             inserted->AddAttribute(u"@类型转换", u"真");
         },
         cls, [&] { return List{inserted, plain}; }},
        {"a marked member removed", [&] { members.RemoveElements(1, 1); }, cls, [&] { return List{inserted}; }},
        {"a class outside the group", [] {}, outsideClass, [&] { return List{outsideMethod}; }},
        {"its document added", [&] { Add(outside); }, outsideClass, [&] { return List{outsideMethod}; }},
        {"the other document removed", [&] { group.RemoveAt(1); }, other, [&] { return List{otherMethod}; }},
        {"the first document a second time", [&] { Add(first); }, bare, [] { return List{}; }},
        {"its marked class", [] {}, cls, [&] { return List{inserted}; }},
    };
    for (const auto& step : steps) {
        step.apply();
        // The whole list is compared, so the order of members counts. A document added twice must
        // not give its members twice.
        EXPECT_EQ(group.FindTypeConversionCandidates(*step.cls), step.expected()) << step.change;
    }
}

TEST_F(DocGroupTest, EmptyGroupFindsNothing) {
    // Private classes are included, so nothing but the lack of entries explains the null result.
    EXPECT_EQ(group.FindClassByType(nullptr, TypeOf(u"类"), nullptr, true), nullptr);
}

TEST_F(DocGroupTest, FindByTypeText) {
    CPrgElement* cls = AddDocumentWithClass(u"包.甲", u"类");
    CMPtrArray out;
    const struct {
        const WCHAR* text;
        // Decides whether a text with dimensions may name its class: "类[3]" finds the class with
        // true and nothing with false.
        bool allowArrays;
        bool found;
    } cases[] = {
        {u"类", false, true},   {u"包.甲.类", false, true}, {u"类[3]", false, false}, {u"类[3]", true, true},
        {u"类 x", true, false}, {u"", true, false},         {u"包..类", true, false}, {nullptr, true, false},
    };
    for (const auto& c : cases) {
        // Leaves a class in the list before each call, so texts that cannot be parsed and a null
        // text must empty it too.
        out.Append(cls);
        EXPECT_EQ(group.FindClassByTypeText(nullptr, c.text, c.allowArrays, &out, false),
                  c.found ? cls : nullptr)
            << testing::PrintToString(Text(c.text));
        EXPECT_EQ(out.GetCount(), c.found ? 1 : 0);
    }
}

TEST_F(DocGroupTest, BaseClassesAndTheDefaultBaseClass) {
    CPrgDocData* doc = NewDocument(u"包.甲");
    CPrgElement* root = AddClass(doc, u"对象");
    root->AddAttribute(u"@默认基础类", u"真");
    CPrgElement* plain = AddClass(doc, u"普通");
    CPrgElement* constant = AddClass(doc, u"常量");
    constant->AddAttribute(u"@常量类", u"整数");
    CPrgElement* derived = AddClass(doc, u"派生", true, u"普通");
    CPrgElement* missing = AddClass(doc, u"缺失", true, u"无此类");
    Add(doc);

    CMPtrArray chain;
    // A class without a base text falls back to the default base class.
    EXPECT_EQ(group.ResolveBaseClass(plain, chain), root);
    // The default base class must not become its own base, which would make the chain endless.
    EXPECT_EQ(group.ResolveBaseClass(root, chain), nullptr);
    // A constant class has no base class, not even the default one.
    EXPECT_EQ(group.ResolveBaseClass(constant, chain), nullptr);
    EXPECT_EQ(group.ResolveBaseClass(derived, chain), plain);
    // A base text that names an unknown class gives null and does not fall back to the default.
    EXPECT_EQ(group.ResolveBaseClass(missing, chain), nullptr);
    // Each class asked about is appended to the chain, also when it has no base: five calls, five
    // entries.
    EXPECT_EQ(chain.GetCount(), 5);
    // A class already in the chain is a cycle and leaves the chain as it was.
    EXPECT_EQ(group.ResolveBaseClass(derived, chain), nullptr);
    EXPECT_EQ(chain.GetCount(), 5);

    // Follows two steps, 派生 to 普通 by its text and 普通 to 对象 by the default.
    EXPECT_TRUE(group.IsSameOrDerivedClass(derived, root));
    EXPECT_TRUE(group.IsSameOrDerivedClass(derived, derived));
    EXPECT_FALSE(group.IsSameOrDerivedClass(root, derived));
    // The package element is no class, so nothing derives from it.
    EXPECT_FALSE(group.IsSameOrDerivedClass(derived, doc->GetPackageElement()));
}

// The class index keeps each class's base and derived classes once worked out; every answer, asked
// twice (worked out, then kept), must follow the edits made since, including a public flag, which moves
// no stamp.
TEST_F(DocGroupTest, KeptBasesAndDerivedClassesFollowChanges) {
    CPrgDocData* baseDoc = NewDocument(u"包.甲");
    CPrgElement* base = AddClass(baseDoc, u"基");
    Add(baseDoc);
    // A second document of the same package: its class sees a private base in the first one, while
    // 外 in 包.乙 does not.
    CPrgElement* own = AddDocumentWithClass(u"包.甲", u"子", true, u"基");
    CPrgDocData* otherDoc = NewDocument(u"包.乙");
    CPrgElement* other = AddClass(otherDoc, u"外", true, u"基");
    Add(otherDoc);
    CPrgElement* rival = nullptr;
    // A variable holding null, so that the table can point at "no class" in the same way as at
    // base and rival.
    CPrgElement* const none = nullptr;
    const struct {
        const char* change;
        std::function<void()> apply;
        // Points at the variable and not at the class, because rival is still null when the table
        // is built and is set by a later step.
        CPrgElement* const* ownBase;    // of 子, in the base's package
        CPrgElement* const* otherBase;  // of 外, in another package
        std::vector<CPrgElement*> derived;
    } steps[] = {
        {"none", [] {}, &base, &base, {own, other}},
        {"the base made private", [&] { base->SetModifiers(0); }, &base, &none, {own, other}},
        {"the base made public again", [&] { base->SetModifiers(PRG_MOD_PUBLIC); }, &base, &base, {own, other}},
        // 外's base is then the class of its own package.
        {"a class of the name added to the other package", [&] { rival = AddClass(otherDoc, u"基"); }, &base,
         &rival, {own}},
        {"that class removed", [&] { otherDoc->GetTopGroup().RemoveElements(2, 1); }, &base, &base, {own, other}},
        {"the base renamed", [&] { base->SetName(u"根"); }, &none, &none, {}},
        {"a base text set to the new name", [&] { own->SetValueText(u"根"); }, &base, &none, {own}},
        {"a base text set to a basic type", [&] { own->SetValueText(u"整数"); }, &none, &none, {}},
        {"the base text set back", [&] { own->SetValueText(u"根"); }, &base, &none, {own}},
        {"the base's document removed", [&] { group.RemoveAt(0); }, &none, &none, {own}},
    };
    for (const auto& step : steps) {
        step.apply();
        for (int ask = 0; ask < 2; ++ask) {
            // A fresh chain for each round is needed: a class already in the chain counts as a
            // cycle and would give null at the second ask.
            CMPtrArray chain;
            EXPECT_EQ(group.ResolveBaseClass(own, chain), *step.ownBase) << step.change << ", ask " << ask;
            EXPECT_EQ(group.ResolveBaseClass(other, chain), *step.otherBase) << step.change << ", ask " << ask;
            CMPtrArray derived;
            // The derived list does not simply mirror the bases above: 外 stays listed while the
            // base is private, and 子 stays listed after the base's document has left the group.
            group.FindDerivedClasses(base, derived);
            std::vector<CPrgElement*> found;
            for (std::int64_t i = 0; i < derived.GetCount(); ++i)
                found.push_back(static_cast<CPrgElement*>(derived.GetAt(i)));
            EXPECT_EQ(found, step.derived) << step.change << ", ask " << ask;
        }
    }
}

// Chains across documents of many classes, looked up from several threads at once over the one index:
// each thread must find every class's base and single derived class.
TEST_F(DocGroupTest, KeptAnswersOfManyClassesFromSeveralThreads) {
    // Three documents of 60 classes form one chain of 180, so the base of class 60 lies in the
    // document before, and so does that of class 120.
    constexpr int kDocuments = 3;
    constexpr int kClassesPerDocument = 60;
    std::vector<CPrgElement*> classes;
    for (int d = 0; d < kDocuments; ++d) {
        CPrgDocData* doc = NewDocument(u"包.甲");
        for (int i = 0; i < kClassesPerDocument; ++i) {
            // One character counted up from "一" by the number of classes so far keeps all 180
            // names distinct.
            const std::u16string name = u"类" + std::u16string(1, char16_t(u'一' + classes.size()));
            // Each class derives from the one made just before it; the very first gets no base
            // text.
            const std::u16string baseName = classes.empty() ? u"" : std::u16string(classes.back()->GetName());
            classes.push_back(AddClass(doc, name.c_str(), true, baseName.empty() ? nullptr : baseName.c_str()));
        }
        Add(doc);
    }
    // Counted in an atomic, since the four threads report wrong answers at the same time, and
    // checked once after they are joined.
    std::atomic<int> wrong{0};
    const auto walk = [&] {
        for (std::size_t i = 0; i < classes.size(); ++i) {
            CMPtrArray chain, derived;
            // The chain is new for each class, so an answer depends only on the index and not on
            // earlier classes of the walk.
            if (group.ResolveBaseClass(classes[i], chain) != (i ? classes[i - 1] : nullptr)) ++wrong;
            group.FindDerivedClasses(classes[i], derived);
            const bool last = i + 1 == classes.size();
            // Each class has exactly one derived class, the next one, except the last, which has
            // none.
            if (derived.GetCount() != (last ? 0 : 1) || (!last && derived.GetAt(0) != classes[i + 1])) ++wrong;
        }
    };
    std::vector<std::thread> threads;
    // No base or derived class is asked for before this point, so the threads work out the first
    // answers while competing with each other.
    for (int t = 0; t < 4; ++t) threads.emplace_back(walk);
    for (std::thread& thread : threads) thread.join();
    // A last walk after the join checks that the answers kept by the threads are right.
    walk();
    EXPECT_EQ(wrong.load(), 0);
    // Goes through the whole chain, 179 steps from the last class to the first and across both
    // document borders.
    EXPECT_TRUE(group.IsSameOrDerivedClass(classes.back(), classes.front()));
}

TEST_F(DocGroupTest, MutualBaseClassesTerminate) {
    CPrgDocData* doc = NewDocument(u"包.甲");
    CPrgElement* a = AddClass(doc, u"甲", true, u"乙");
    CPrgElement* b = AddClass(doc, u"乙", true, u"甲");
    CPrgElement* third = AddClass(doc, u"丙");
    Add(doc);
    // 甲 and 乙 name each other as base, so each derives from the other.
    EXPECT_TRUE(group.IsSameOrDerivedClass(a, b));
    EXPECT_TRUE(group.IsSameOrDerivedClass(b, a));
    // The search for an unrelated class has to end once the walk comes back to a class already in
    // its chain: 甲, 乙, then 甲 again.
    EXPECT_FALSE(group.IsSameOrDerivedClass(a, third));
}

TEST_F(DocGroupTest, TemplateBaseClassTakesTheImplementingClassesArgument) {
    CPrgDocData* doc = NewDocument(u"包.甲");
    CPrgElement* first = AddClass(doc, u"类甲");
    CPrgElement* second = AddClass(doc, u"类乙");
    // The base text "模板类型2" stands for the second argument of the implementing class, so this
    // class has no fixed base of its own.
    CPrgElement* templateBase = AddClass(doc, u"模板", true, u"模板类型2");
    CPrgElement* derived = AddClass(doc, u"实现", true, u"模板");
    // The quoted value is a list split at commas, with 类甲 as the first argument and 类乙 as the
    // second.
    CPrgAttribute* arguments = derived->AddAttribute(u"@模板实现类", u"\"类甲, 类乙\"");
    Add(doc);

    CMPtrArray chain;
    // This call has to come first, because it puts the implementing class into the chain, where
    // the next call looks for the arguments.
    EXPECT_EQ(group.ResolveBaseClass(derived, chain), templateBase);
    EXPECT_EQ(group.ResolveBaseClass(templateBase, chain), second);
    EXPECT_TRUE(group.IsSameOrDerivedClass(derived, second));
    // Only the argument the template base asks for becomes a base; the first one is listed but not
    // derived from.
    EXPECT_FALSE(group.IsSameOrDerivedClass(derived, first));

    arguments->SetValue(u"类甲");  // no second item
    EXPECT_FALSE(group.IsSameOrDerivedClass(derived, second));
    // Emptying the chain removes the implementing class, and with it the source of the arguments.
    chain.SetSize(0);
    EXPECT_EQ(group.ResolveBaseClass(templateBase, chain), nullptr);  // no implementing class in the chain
}

// A base text or a template argument resolves as its type text would: plain names in package order with
// the own package's private classes, qualified names in their package only, and nothing for type words,
// dimensions, other texts around the name or unknown names.
TEST_F(DocGroupTest, BaseTextsResolveAsTheirTypeTexts) {
    CPrgDocData* own = NewDocument(u"包.本");
    CPrgElement* ownPrivate = AddClass(own, u"本类", false);
    // A digit is allowed after the first character of a name, so "类1" is a class while "1类" is no
    // name at all.
    CPrgElement* withDigit = AddClass(own, u"类1");
    CPrgElement* derived = AddClass(own, u"派生");
    CPrgElement* templateBase = AddClass(own, u"模板", true, u"模板类型1");
    CPrgAttribute* arguments = derived->AddAttribute(u"@模板实现类", u"\"本类\"");
    Add(own);
    // Added before 包.丙, so the plain name "类" resolves to this package, and the other class of
    // that name needs its package written out.
    CPrgDocData* second = NewDocument(u"包.乙");
    CPrgElement* inSecond = AddClass(second, u"类");
    AddClass(second, u"私类", false);
    Add(second);
    CPrgElement* inThird = AddDocumentWithClass(u"包.丙", u"类");

    // Spaces around a name are accepted, dimensions are not. "私类" gives null because it is private
    // to another package, whereas the private "本类" is in the package of the asking class.
    const struct {
        const WCHAR* text;
        CPrgElement* expected;
    } cases[] = {
        {u"本类", ownPrivate}, {u"私类", nullptr},     {u"类", inSecond},   {u"包.乙.类", inSecond},
        {u"包.丙.类", inThird}, {u"类1", withDigit},   {u" 类", inSecond},  {u"类 ", inSecond},
        {u"类[2]", nullptr},   {u"包.丁.类", nullptr}, {u"整数", nullptr},  {u"模板类型2", nullptr},
        {u"无此类", nullptr},  {u"类 类", nullptr},    {u"1类", nullptr},   {u"类．", nullptr},
    };
    for (const auto& c : cases) {
        CMPtrArray chain;
        derived->SetValueText(c.text);
        EXPECT_EQ(group.ResolveBaseClass(derived, chain), c.expected) << testing::PrintToString(Text(c.text));

        // The same text as the argument of a template base class reached from the implementing class.
        std::u16string quoted = u"\"" + std::u16string(c.text) + u"\"";
        // The base text is switched to the template only now, so the same text is checked first as
        // a direct base and then as an argument.
        arguments->SetValue(quoted.c_str());
        derived->SetValueText(u"模板");
        chain.SetSize(0);
        // Must succeed before the next question: it puts 派生 into the emptied chain, and the
        // template takes its argument from there.
        ASSERT_EQ(group.ResolveBaseClass(derived, chain), templateBase);
        EXPECT_EQ(group.ResolveBaseClass(templateBase, chain), c.expected)
            << "argument " << testing::PrintToString(Text(c.text));
    }
}
