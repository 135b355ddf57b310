// Pointer arrays: item inserts, pool-block items, and the arrays and holders that own objects.
#include "base/ptr_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/obj_array.h"
#include "base/text_array.h"

namespace {

std::vector<std::int64_t> Values(const CMPtrArray& a) {
    std::vector<std::int64_t> v;
    for (std::int64_t i = 0; i < a.GetCount(); ++i) v.push_back(a.GetValueAt(i));
    return v;
}

using Log = std::vector<std::string>;

struct Owned : CCommonBaseWithDestroyer {
    // The log is held by reference and written from the destructor, so it must outlive the array
    // or holder that destroys the object.
    Owned(Log& log, std::string name) : log(log), name(std::move(name)) {}
    ~Owned() override { log.push_back("destroy " + name); }
    Log& log;
    std::string name;
};

struct Counted : CCommonRefBase {
    Counted(Log& log, std::string name) : log(log), name(std::move(name)) {}
    ~Counted() override { log.push_back("delete " + name); }
    // The hook has its own word in the log, so a release that called it would show up; the tests
    // below expect no such entry.
    void OnFinalRelease(std::intptr_t) override { log.push_back("hook " + name); }
    Log& log;
    std::string name;
};

}  // namespace

TEST(CMPtrArray, InsertsPlaceItemsBeforeTheIndexOrAppend) {
    CMPtrArray a;
    a.AppendValue(1);
    a.AppendValue(2);
    a.InsertPtrAt(2, reinterpret_cast<void*>(3));  // index = count appends
    a.InsertPtrAt(9, reinterpret_cast<void*>(4));  // past the end appends
    a.InsertPtrAt(0, reinterpret_cast<void*>(5));
    std::int64_t six = 6;
    // InsertAt and AppendPtr take the address of a value and store the eight bytes found there; a
    // null address stores zero. The two inserts at index 1 put 0 before 6, so the array starts 5,
    // 0, 6, 1.
    a.InsertAt(1, &six);
    a.InsertAt(1, static_cast<const std::int64_t*>(nullptr));
    a.AppendPtr(&six);
    a.AppendPtr(static_cast<const void* const*>(nullptr));
    EXPECT_EQ(Values(a), (std::vector<std::int64_t>{5, 0, 6, 1, 2, 3, 4, 6, 0}));
    EXPECT_EQ(a.GetSize(), 9 * 8);

    int target = 0;
    a.Append(&target);
    a.AppendValue(-1);
    EXPECT_EQ(a.GetAt(9), &target);
    EXPECT_EQ(a.GetValueAt(10), -1);
}

TEST(CMPtrArray, PoolBlockItemsAreFreedWhenReplacedOrRemoved) {
    CMPtrArray a;
    for (const char16_t* t : {u"a", u"b", u"c", u"d"}) a.Append(DupText(t));
    a.Append(nullptr);
    a.ReplaceAt(0, DupText(u"x"));
    a.ReplaceAt(4, DupText(u"y"));  // a null item is simply overwritten
    // The arguments are a start index and a count: b and c are freed and the later items move
    // down, leaving x, d, y. A count of zero frees nothing.
    a.FreeRange(1, 2);
    a.FreeRange(0, 0);
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(a.GetAt(0))), u"x");
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(a.GetAt(1))), u"d");
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(a.GetAt(2))), u"y");
    a.FreeRange(0, 3);  // leak checks of the sanitizer build catch a block left behind
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(CMPtrArray, DeleteObjectsDeletesEveryItemThenTheStorage) {
    Log log;
    CMPtrArray a;
    // The array keeps untyped addresses, and DeleteObjects treats them as the type it is given.
    // The cast makes the stored address that of the base, so it matches when the object is deleted
    // through it.
    a.Append(static_cast<CCommonBaseWithDestroyer*>(new Owned(log, "a")));
    a.Append(nullptr);
    a.Append(static_cast<CCommonBaseWithDestroyer*>(new Owned(log, "b")));
    a.DeleteObjects<CCommonBaseWithDestroyer>();
    EXPECT_EQ(log, (Log{"destroy a", "destroy b"}));
    EXPECT_EQ(a.GetBlock(), nullptr);
}

TEST(CMObjArray, DestroysItemsInIndexOrder) {
    Log log;
    {
        CMObjArray a;
        a.Append(new Owned(log, "b"));
        a.Append(nullptr);
        // The insert makes the order a, b, null, so the log shows destruction by index and not by
        // time of arrival.
        a.InsertPtrAt(0, new Owned(log, "a"));
        EXPECT_EQ(static_cast<Owned*>(a.GetAt(1))->name, "b");
        a.DestroyAll();
        EXPECT_EQ(log, (Log{"destroy a", "destroy b"}));
        EXPECT_EQ(a.GetCount(), 0);
        a.Append(new Owned(log, "c"));
    }
    EXPECT_EQ(log.back(), "destroy c");  // the destructor clears as well
}

TEST(CMRefArray, ReleasesOneReferenceOfEachWithoutTheFinalHook) {
    Log log;
    auto* shared = new Counted(log, "shared");
    // This second reference belongs to the test. ReleaseAllItems takes one from each object:
    // shared goes from two to one and survives, own goes from one to zero and is deleted.
    shared->AddRef();
    {
        CMRefArray a;
        a.Append(new Counted(log, "own"));
        a.Append(nullptr);
        a.InsertPtrAt(0, shared);
        a.ReleaseAllItems();
        EXPECT_EQ(log, (Log{"delete own"}));
        EXPECT_EQ(shared->GetRefCount(), 1);
        // Append adds no reference, so the array now holds the last one and its destructor deletes
        // the object.
        a.Append(shared);
    }
    EXPECT_EQ(log, (Log{"delete own", "delete shared"}));
}

TEST(Holders, EmptyTheHolderAndReleaseOnce) {
    Log log;
    Owned* owned = new Owned(log, "o");
    DeleteHeldObject(owned);
    DeleteHeldObject(owned);  // an empty holder is left alone
    EXPECT_EQ(owned, nullptr);

    Counted* ref = new Counted(log, "r");
    SafeReleaseRef(ref);
    SafeReleaseRef(ref);
    EXPECT_EQ(ref, nullptr);

    Counted* slot = nullptr;
    AssignHeldRef(slot, new Counted(log, "first"));
    // AssignHeldRef takes over the new object's first reference and releases the object held
    // before, so "first" is deleted here; assigning null later releases "second".
    AssignHeldRef(slot, new Counted(log, "second"));
    EXPECT_EQ(slot->name, "second");
    AssignHeldRef(slot, static_cast<Counted*>(nullptr));
    EXPECT_EQ(log, (Log{"destroy o", "delete r", "delete first", "delete second"}));
}
