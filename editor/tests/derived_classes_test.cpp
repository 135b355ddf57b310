// The group's index of classes by base text gives what a walk over every document gives, and follows
// edits of a base class text.
#include <gtest/gtest.h>

#include <vector>

#include "base/ptr_array.h"
#include "editor/tests/doc_info_fixture.h"
#include "model/prg_element.h"

namespace {

// The classes naming cls as their base, by walking every document as the index replaces.
std::vector<const CPrgElement*> ScanDerived(const CPrgDocDataGroup& group, const CPrgElement& cls) {
    std::vector<const CPrgElement*> found;
    CWString qualified;
    cls.GetQualifiedClassName(qualified);
    const CPrgElement* package = cls.GetDocPackageElement();
    for (std::int64_t d = 0; d < group.GetCount(); ++d) {
        const CPrgElement* docPackage = group.GetAt(d).data->GetPackageElement();
        const CPrgElementGroup& top = group.GetAt(d).data->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            const CPrgElement* e = top.GetAt(i);
            const std::u16string base = e->GetValueText();
            if (e == &cls || e->GetKind() != kPrgKindClass || base.empty()) continue;
            const bool samePackage = std::u16string(docPackage->GetName()) == package->GetName();
            if (base.find(u'.') != std::u16string::npos ? base == qualified.GetText()
                                                         : base == cls.GetName() &&
                                                               (samePackage || !group.FindClassInPackage(base.c_str(), docPackage)))
                found.push_back(e);
        }
    }
    return found;
}

std::vector<const CPrgElement*> Indexed(const CPrgDocDataGroup& group, const CPrgElement& cls) {
    CMPtrArray out;
    group.FindDerivedClasses(&cls, out);
    std::vector<const CPrgElement*> found;
    for (std::int64_t i = 0; i < out.GetCount(); ++i) found.push_back(static_cast<const CPrgElement*>(out.GetAt(i)));
    return found;
}

class DerivedClassIndex : public DocInfoProjectTest {
protected:
    void ExpectSameAsScan() {
        for (std::int64_t d = 0; d < group.GetCount(); ++d) {
            const CPrgElementGroup& top = group.GetAt(d).data->GetTopGroup();
            for (std::int64_t i = 0; i < top.GetCount(); ++i)
                if (top.GetAt(i)->GetKind() == kPrgKindClass)
                    EXPECT_EQ(Indexed(group, *top.GetAt(i)), ScanDerived(group, *top.GetAt(i)))
                        << Utf8Of(top.GetAt(i)->GetName());
        }
    }
};

TEST_F(DerivedClassIndex, EqualsTheScanAndFollowsEdits) {
    // A qualified base in one document and a bare one of the same name elsewhere.
    Find(dialog, u"消息框", kPrgKindClass)->SetValueText(u"示例.窗口");
    ExpectSameAsScan();
    const CPrgElement* window = Find(this->window, u"窗口", kPrgKindClass);
    EXPECT_EQ(Indexed(group, *window).size(), 3u);  // 外来, 对话框, 消息框 in document order
    // Changing a base text moves the derived lists with it.
    Find(dialog, u"对话框", kPrgKindClass)->SetValueText(u"基础库.对象");
    ExpectSameAsScan();
    EXPECT_EQ(Indexed(group, *window).size(), 2u);
}

}  // namespace
