// The editor's document manager: the program document type rows.
#include "editor/document/ne_doc_manager.h"

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "port/wide_crt.h"

namespace {

constexpr INT_PTR kRowFlagAll = 1;
// Marks the "tcq" row. CreateDocument does not test it, so that extension still yields a document
// there.
constexpr INT_PTR kRowFlagNotCreatable = 2;
// Tells how to read a row's bitmap field: without this bit it holds the number kTypeBitmapId, with
// it the address of the host's wxBitmap.
constexpr INT_PTR kRowFlagHostBitmap = 4;
constexpr INT_PTR kViewModeSplittable = 2;
constexpr INT_PTR kTypeBitmapId = 320;
constexpr int kSharedIconBitmap = 1;
// The rows are "q", "tcq", "tsq"; the kinds 0 structured, 1 text, 2 component.
constexpr int kRowOfKind[] = {0, 2, 1};

}  // namespace

// The save-as lists point into this object's own m_rows, so the rows must keep their places: a
// structured document is offered rows 1 and 2 ("tcq", "tsq"), a text document rows 0 and 1 ("q",
// "tcq").
CComNEDocManager::CComNEDocManager(CNEComLibPlugin& plugin)
    : m_plugin(plugin),
      m_rows{
          {u"tovik.doc.ne.1", u"1.0", kRowFlagAll, 0, 0, u"程序/Quarr程序", u"q", kViewModeSplittable, 1000,
           u"Quarr平台源程序", u"结构化/适合本地化/具有可延展性和适应性的源程序格式", kTypeBitmapId, 0},
          {u"tovik.com.doc.ne.1", u"1.0", kRowFlagAll | kRowFlagNotCreatable, 0, 0, u"程序/Quarr部件程序",
           u"tcq", kViewModeSplittable, 1027, u"Quarr平台部件程序",
           u"结构化/适合本地化/具有可延展性和适应性的程序部件格式", kTypeBitmapId, 0},
          {u"tovik.txt.doc.ne.1", u"1.0", kRowFlagAll, 0, 0, u"程序/Quarr文本程序", u"tsq",
           kViewModeSplittable, 1040, u"Quarr平台文本格式源程序",
           u"结构化/适合本地化/具有可延展性和适应性的文本(Unicode)源程序格式.\r\n注意: "
           u"本格式源程序载入及编译速度比\".q\"格式较慢,且无法保存书签/调试断点之类信息.",
           kTypeBitmapId, 0},
          {u"", u"", 0, 0, 0, u"", u"", 0, 0, u"", u"", 0, 0},
      },
      m_saveAs{{&m_rows[1], &m_rows[2], nullptr}, {&m_rows[0], &m_rows[1], nullptr}} {}

const CComTypeId& CComNEDocManager::ClassIdentity() {
    static constexpr CComTypeId identity = MakeComTypeId("CComNEDocManager");
    return identity;
}

bool CComNEDocManager::IsKindOf(const CComTypeId* id) const {
    return id && (IsSameComTypeId(*id, ClassIdentity()) || CComObject::IsKindOf(id));
}

CComObject* CComNEDocManager::GetPluginObject() { return &m_plugin; }

int CComNEDocManager::CreateDocument(const WCHAR* extension, CComQDocument** document) {
    // Cleared before the other checks, so a failing call leaves the caller with null and not a
    // stale pointer.
    if (document) *document = nullptr;
    if (!extension || !document) return 1;
    for (int kind : {kPrgDocKindBinary, kPrgDocKindText, kPrgDocKindComponent}) {
        // Kind and row number differ: "TSQ" matches at kind 1, which is row 2. The document is
        // given pointers to this manager and its rows, so the manager has to outlive their use.
        const CQDocTypeRow& row = m_rows[kRowOfKind[kind]];
        if (_wcsicmp(extension, row.extension) != 0) continue;
        *document =
            new CComNEDocument(this, kind, &row, kind == kPrgDocKindComponent ? nullptr : m_saveAs[kind]);
        return 0;
    }
    return 1;
}

const CQDocTypeRow* CComNEDocManager::GetDocTypes() {
    IComPluginOwner* owner = m_plugin.GetOwner();
    const wxBitmap* shared = owner ? owner->GetSharedIconBitmap(kSharedIconBitmap) : nullptr;
    // Until the host has an owner and a bitmap to give, the rows keep their number and the next
    // call tries again.
    if (shared) {
        for (CQDocTypeRow& row : m_rows) {
            // Leaves the closing row empty and converts a row once; later calls do not replace the
            // address.
            if (!row.extension[0] || (row.flags & kRowFlagHostBitmap)) continue;
            row.bitmap = reinterpret_cast<INT_PTR>(shared);
            row.flags |= kRowFlagHostBitmap;
        }
    }
    return m_rows;
}
