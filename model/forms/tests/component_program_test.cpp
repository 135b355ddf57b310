// Component programs: the interface tree a component shows, the packed program it carries and gives
// back without comments, editing state and (unless asked for) the start class, fresh keys per save,
// and the refusal of a payload that is missing or damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/attr_words.h"
#include "model/tests/doc_dump.h"
#include "model/forms/tests/forms_sample.h"

namespace {

// Packs a document and at once loads and unpacks the result, holding both halves until the end of
// the test. As loading may fail, program can be null and tests assert on it first.
struct Packed {
    CPrgDocData* interface = nullptr;
    CPrgDocData* program = nullptr;

    explicit Packed(CPrgDocData& document) {
        CMMem bytes;
        // The constructor cannot use ASSERT, so failures are recorded here and the null pointers
        // tell the test to stop.
        EXPECT_TRUE(document.SavePackedForm(bytes));
        interface = LoadBinary(bytes, kPrgDocKindComponent);
        if (interface) {
            EXPECT_TRUE(interface->UnpackComponentProgram(&program));
        }
    }
    ~Packed() {
        if (interface) interface->Release();
        if (program) program->Release();
    }
    Packed(const Packed&) = delete;
    Packed& operator=(const Packed&) = delete;
};

// Tells whether an element is a start class that the packed program omits. A missing attribute
// keeps it behind, just as a false one does; the cases below expect an empty value and a true
// value with spaces around it to let it travel.
bool StaysBehind(const CPrgElement& e) {
    if (e.GetKind() != kPrgKindClass || !e.IsSameName(kStartClassName)) return false;
    const CPrgAttribute* record =
        e.FindAttribute(kAttrNameOutputToComponent.text, kAttrNameOutputToComponent.hash);
    return !(record && record->GetBoolValue());
}

// What the packed program gives back of a group: no start class, no comments (line texts that are not
// embedded code, methods' return comments), no editing state and no hidden-value flags.
void DropWhatDoesNotTravel(CPrgElementGroup& group) {
    // Runs from the end, so removing an element does not shift the indexes still to be visited.
    for (std::int64_t i = group.GetCount() - 1; i >= 0; --i)
        if (StaysBehind(*group.GetAt(i))) group.RemoveElements(i, 1);
    for (std::int64_t i = 0; i < group.GetCount(); ++i) {
        CPrgElement* e = group.GetAt(i);
        // Embedded code is stored as line text as well, but it is part of the program and has to
        // survive.
        if (!e->IsEmbeddedCodeLine()) e->SetLineText(nullptr);
        // Only methods lose their value text, since it is their return comment; in other kinds it
        // is kept.
        if (e->GetKind() == kPrgKindMethod) e->SetValueText(nullptr);
        // Statements are expected back folded, whatever their state was before packing; other
        // elements come back with no edit flags.
        e->SetEditFlags(e->GetKind() == kPrgKindStatement ? PRG_EDIT_FOLDED : 0);
        for (int k = 0; k < kPrgEditInfoWords; ++k) e->GetEditInfo()[k] = 0;
        for (std::int64_t a = 0; a < e->GetAttributeCount(); ++a) e->GetAttributeAt(a)->SetFlags(0);
        // An element has up to two child groups, for a method the parameters and the body. Either
        // may be absent, so null is skipped.
        for (int which = 0; which < 2; ++which)
            if (CPrgElementGroup* child = e->GetChildGroupIfAny(which)) DropWhatDoesNotTravel(*child);
    }
}

// Strips a clone, so the sample stays intact for the checks that follow. The dump is a string of
// its own, which lets the clone be released before returning.
std::string ExpectedProgram(CPrgDocData& document) {
    CPrgDocData* expected = nullptr;
    EXPECT_TRUE(document.Clone(&expected));
    DropWhatDoesNotTravel(expected->GetTopGroup());
    std::string dump = doc_dump::Tree(*expected);
    expected->Release();
    return dump;
}

TEST(ComponentProgram, CarriesTheProgramWithoutWhatDoesNotTravel) {
    struct Case {
        const char* what;
        const char16_t* outputToComponent;  // the start class's "@输出到部件", or none
        bool startClassTravels;
    };
    // Each row gives the attribute text and whether the class should then be found in the unpacked
    // program. A null text means no attribute is added, which differs from an empty one: the first
    // stays behind, the second travels.
    const Case cases[] = {
        {"start class without attribute", nullptr, false},
        {"start class asked for", u" 真 ", true},
        {"start class with empty value", u"", true},
        {"start class refused", u"假", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormsSample sample;
        if (c.outputToComponent) sample.startClass->AddAttribute(u"@输出到部件", c.outputToComponent);
        Packed packed(*sample.doc);
        ASSERT_NE(packed.program, nullptr);
        EXPECT_EQ(doc_dump::Tree(*packed.program), ExpectedProgram(*sample.doc));
        // Looks the class up by its id, independently of the tree comparison above, which relies
        // on this file's own rule for what stays behind.
        EXPECT_EQ(packed.program->FindElementById(sample.startClass->GetId()) != nullptr,
                  c.startClassTravels);
        EXPECT_EQ(packed.program->GetKind(), kPrgDocKindBinary);
        // The id counter is carried over unchanged, even in the cases where the start class was
        // left out.
        EXPECT_EQ(packed.program->GetIdCounter(), sample.doc->GetIdCounter());
        // Masks the flags so that only this bit has to be set, whatever the others are.
        EXPECT_EQ(packed.program->GetTopGroup().GetFlags() & PRG_GROUP_FLAG_PACKED, PRG_GROUP_FLAG_PACKED);
    }
}

TEST(ComponentProgram, PositionsOfTheProgramAreThoseTheInterfaceShows) {
    FormsSample sample;
    Packed packed(*sample.doc);
    ASSERT_NE(packed.program, nullptr);
    for (const CPrgElement* e : {sample.package, sample.classA, sample.vars[0], sample.method}) {
        const CPrgElement* shown = packed.interface->FindElementById(e->GetId());
        const CPrgElement* full = packed.program->FindElementById(e->GetId());
        ASSERT_NE(shown, nullptr);
        // Rules out that the two ordinals below agree merely because both are zero.
        EXPECT_GT(shown->GetOrdinal(), 0);
        EXPECT_EQ(full->GetOrdinal(), shown->GetOrdinal());
        EXPECT_EQ(full->GetDisplayRow(), shown->GetDisplayRow());
    }
    // A statement lies in a method body, which the interface does not show, so it has no position
    // there and its ordinal is 0.
    EXPECT_EQ(packed.program->FindElementById(sample.ifStatement->GetId())->GetOrdinal(), 0);
}

TEST(ComponentProgram, EverySaveDiffersYetUnpacksAlike) {
    FormsSample sample;
    CMMem first, second;
    ASSERT_TRUE(sample.doc->SavePackedForm(first));
    ASSERT_TRUE(sample.doc->SavePackedForm(second));
    // Equal sizes are required first, so that the same range can be compared in both.
    ASSERT_EQ(first.GetSize(), second.GetSize());
    // Compares bytes 16 to 271 of the two saves, which must differ although the document did not
    // change in between.
    EXPECT_NE(0, std::memcmp(first.GetData() + 16, second.GetData() + 16, 256));
    std::string dumps[2];
    for (int k = 0; k < 2; ++k) {
        CPrgDocData* interface = LoadBinary(k == 0 ? first : second, kPrgDocKindComponent);
        ASSERT_NE(interface, nullptr);
        CPrgDocData* program = nullptr;
        ASSERT_TRUE(interface->UnpackComponentProgram(&program));
        dumps[k] = doc_dump::Tree(*program);
        program->Release();
        interface->Release();
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(ComponentProgram, MissingOrDamagedPayloadCannotBeUnpacked) {
    CPrgDocData empty(kPrgDocKindComponent);
    // Starts as a non-null pointer, so finding null afterwards proves that the failed call itself
    // cleared it.
    CPrgDocData* program = &empty;
    EXPECT_FALSE(empty.UnpackComponentProgram(&program));
    EXPECT_EQ(program, nullptr);

    FormsSample sample;
    CMMem bytes;
    ASSERT_TRUE(sample.doc->SavePackedForm(bytes));
    CPrgDocData* interface = LoadBinary(bytes, kPrgDocKindComponent);
    ASSERT_NE(interface, nullptr);
    // A reference to the interface's own payload, so the flips below damage the very bytes that
    // unpacking reads.
    CMMem& payload = interface->GetAttachedData();
    // Tries the first, the middle and the last byte, so damage at either end is noticed too.
    for (std::int64_t at : {std::int64_t{0}, payload.GetSize() / 2, payload.GetSize() - 1}) {
        // Flips a single bit; the same operation after the check restores it, as 0x41 becomes 0x61
        // and then 0x41 again.
        payload.GetData()[at] ^= 0x20;
        EXPECT_FALSE(interface->UnpackComponentProgram(&program));
        payload.GetData()[at] ^= 0x20;
    }
    // With each byte restored, unpacking works again. The refusals therefore came from the damage,
    // and they did not spoil the interface document.
    ASSERT_TRUE(interface->UnpackComponentProgram(&program));
    program->Release();
    interface->Release();
}

// ---- the interface ----

struct InterfaceSample {
    // A new document already holds a package at index 0 and a class at index 1, which the
    // constructor renames and fills.
    CPrgDocData* doc = new CPrgDocData(kPrgDocKindBinary);
    // Points into the document's tree, so it must not be used once the document is released.
    CPrgElementGroup* members;

    InterfaceSample() {
        CPrgElementGroup& top = doc->GetTopGroup();
        top.GetAt(0)->SetName(u"包");
        CPrgElement* shown = top.GetAt(1);
        shown->SetName(u"公开类");
        shown->SetModifiers(PRG_MOD_PUBLIC);
        shown->SetValueText(u"基础类");
        shown->AddAttribute(u"@模板基础类", u"真");  // kept in the interface
        shown->AddAttribute(u"@本地类", u"甲");      // not kept
        members = shown->GetChildGroup(1);
        members->AppendTextLine(u"// 注释");
        // From here each member stands for one rule of the interface. Accessors, the event
        // definition and the variable marked as a property are shown without being public; the
        // event receiver is not.
        Add(kPrgKindVariable, u"公开变量", PRG_MOD_PUBLIC);
        Add(kPrgKindVariable, u"私有变量", 0);
        Add(kPrgKindVariable, u"属性变量", 0)->AddAttribute(u"@属性变量", u"真");
        Add(kPrgKindMethod, u"私有方法", 0);
        Add(kPrgKindMethod, u"读", 0)->SetMethodType(kPrgMethodPropertyGetter);
        Add(kPrgKindMethod, u"写", 0)->SetMethodType(kPrgMethodPropertySetter);
        Add(kPrgKindMethod, u"事件", 0)->SetMethodType(kPrgMethodEventDefinition);
        Add(kPrgKindMethod, u"接收", 0)->SetMethodType(kPrgMethodEventReceiver);
        // The initialising and clean-up methods stay hidden although they are public, and for the
        // second even the attribute set to true does not change that.
        Add(kPrgKindMethod, u"类_初始化", PRG_MOD_PUBLIC);
        Add(kPrgKindMethod, u"类_清理", PRG_MOD_PUBLIC)->AddAttribute(u"@输出到部件", u"真");
        Add(kPrgKindMethod, u"要输出", 0)->AddAttribute(u"@输出到部件", u"真");
        Add(kPrgKindMethod, u"不输出", PRG_MOD_PUBLIC)->AddAttribute(u"@输出到部件", u"假");
        CPrgElement* method = Add(kPrgKindMethod, u"公开方法", PRG_MOD_PUBLIC);
        method->AddAttribute(u"@嵌入式方法", u"代码");
        // The parameter is left without the public modifier, to show that parameters are copied
        // regardless.
        method->GetChildGroup(0)->InsertNewElement(kPrgKindVariable, 0)->SetName(u"参数");
        method->GetChildGroup(1)->AddStatementFormat(u"返回");
        Add(kPrgKindConstant, u"常量", PRG_MOD_PUBLIC)->SetValueText(u"1");
        top.InsertNewElement(kPrgKindClass, top.GetCount())->SetName(u"私有类");
        // This class is public, yet the interface must leave it out along with the private class
        // and the closing text line.
        CPrgElement* start = top.InsertNewElement(kPrgKindClass, top.GetCount());
        start->SetName(u"启动类");
        start->SetModifiers(PRG_MOD_PUBLIC);
        top.AppendTextLine(u"// 结尾");
    }
    ~InterfaceSample() { doc->Release(); }

    // Appends at the end, so the order of the calls is the order expected in the interface. The
    // returned element still belongs to the document.
    CPrgElement* Add(int kind, const char16_t* name, std::uint32_t modifiers) {
        CPrgElement* e = members->InsertNewElement(kind, members->GetCount());
        e->SetName(name);
        e->SetModifiers(modifiers);
        return e;
    }
};

std::vector<std::u16string> Names(const CPrgElementGroup& group) {
    std::vector<std::u16string> names;
    for (std::int64_t i = 0; i < group.GetCount(); ++i) names.emplace_back(group.GetAt(i)->GetName());
    return names;
}

TEST(ComponentInterface, ShowsPublicMembersAccessorsAndWhatAsksToBeShown) {
    InterfaceSample sample;
    CPrgDocData component(kPrgDocKindComponent);
    component.Clear();
    component.GetTopGroup().CopyInterfaceFrom(sample.doc->GetTopGroup(), true, true);
    const CPrgElementGroup& top = component.GetTopGroup();
    EXPECT_EQ(Names(top), (std::vector<std::u16string>{u"包", u"公开类"}));
    const CPrgElement* shown = top.GetAt(1);
    // Elements keep their ids in the interface, and the lookup by id must lead to the copied
    // element itself.
    EXPECT_EQ(shown->GetId(), sample.doc->GetTopGroup().GetAt(1)->GetId());
    EXPECT_EQ(component.FindElementById(shown->GetId()), shown);
    EXPECT_EQ(shown->GetValueText(), std::u16string(u"基础类"));
    ASSERT_EQ(shown->GetAttributeCount(), 1);
    EXPECT_EQ(shown->GetAttributeAt(0)->GetName(), std::u16string(u"@模板基础类"));
    ASSERT_NE(shown->GetChildGroupIfAny(1), nullptr);
    EXPECT_EQ(Names(*shown->GetChildGroupIfAny(1)),
              (std::vector<std::u16string>{u"公开变量", u"属性变量", u"读", u"写", u"事件", u"要输出",
                                           u"公开方法", u"常量"}));
    // Index 6 in the list above is 公开方法, and index 7, used further down, is 常量.
    const CPrgElement* method = shown->GetChildGroupIfAny(1)->GetAt(6);
    EXPECT_EQ(method->GetChildGroupCount(0), 1);  // every parameter, public or not
    // The body is dropped as a whole group, not left behind as an empty one.
    EXPECT_EQ(method->GetChildGroupIfAny(1), nullptr);
    EXPECT_EQ(method->GetAttributeCount(), 1);
    // The constant is shown by name only; its value 1 from the sample must not appear.
    EXPECT_EQ(shown->GetChildGroupIfAny(1)->GetAt(7)->GetValueText(), std::u16string(u""));
}

TEST(ComponentInterface, ClassWithoutShownMembersHasNoMemberGroup) {
    InterfaceSample sample;
    // Leaves one member that is not public, so the source group has content while nothing in it
    // qualifies.
    sample.members->RemoveElements(0, sample.members->GetCount());
    sample.members->InsertNewElement(kPrgKindVariable, 0)->SetName(u"私有");
    CPrgDocData component(kPrgDocKindComponent);
    component.Clear();
    component.GetTopGroup().CopyInterfaceFrom(sample.doc->GetTopGroup(), true, true);
    // The group is absent rather than empty, so code that walks an interface has to expect null
    // here.
    EXPECT_EQ(component.GetTopGroup().GetAt(1)->GetChildGroupIfAny(1), nullptr);
}

}  // namespace
