// The item array of a document entry's options.
#include "ide/solution/doc_file_setting.h"

namespace {

// Items() hands out a bare pointer without a count, so the empty item must stay last to mark the
// end.
const EDITING_PROP_ITEM kDocFileItems[] = {
    PropItem({.arg = CQDocFileSetting::kNeedCompile,
              .key = u"need_compile",
              .caption = u"是否进行编译",
              .description = u"设置在编译项目时是否编译本文件",
              .valueKind = kPropItemBool,
              .getter = MakePropGetter(&CQDocFileSetting::GetItem),
              .setter = MakePropSetter(&CQDocFileSetting::SetItem),
              .category = u"通常"}),
    {},
};

}  // namespace

const EDITING_PROP_ITEM* CQDocFileSetting::Items() { return kDocFileItems; }

// The item argument is ignored because the table has a single item; a second one would need a
// switch on it here and in SetItem.
void CQDocFileSetting::GetItem(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
    value.SetBool(needCompile);
}

void CQDocFileSetting::SetItem(std::int32_t, const CPropValue& value) { needCompile = value.ToBool(); }
