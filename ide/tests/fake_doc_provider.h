// A document manager for the tests and benchmarks of the document cache: it makes documents that load
// the bare frame of a serialised object and count their loads, or fails as it is told.
#pragma once

#include <string>

#include "ide/solution/com_doc_list.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"

// Stands in for the plug-in side of the document cache without any real library. A provider
// answers the lookup by extension and then makes a document as its creation setting says, or
// fails. The documents do no work beyond loading through the base class, but they count themselves
// and their loads in static members. Those counters are shared by all tests of a program and are
// not reset here, so a test has to set them or compare with values it took before.
constexpr CQDocTypeRow kProgramRow = {u"test.q", u"1", 1, 0, 0, u"测试/程序", u"q", 1, 1, u"", u"", 0, 0};
// Has the same extension as the program row and differs in its type id, its category and the 0
// that follows the extension.
constexpr CQDocTypeRow kKindZeroRow = {u"test.z", u"1", 1, 0, 0, u"测试/零", u"q", 0, 1, u"", u"", 0, 0};

// A document that loads the bare frame; counts the living documents and the loads, and keeps the
// context of the last load.
class FakeDocument : public CComQDocument {
public:
    // The row is kept as a pointer, not copied, and may be null. Counting up here and down in the
    // destructor lets a test see whether a document is still alive.
    explicit FakeDocument(const CQDocTypeRow* row) : m_row(row) { ++living; }
    ~FakeDocument() override { --living; }
    bool LoadFrom(CBaseInputStream& stream, const WCHAR* context) override {
        // Counted before the base class reads anything, so a load that fails counts as well.
        ++loads;
        // A null context is stored as an empty string, so the two cannot be told apart afterwards.
        lastContext = context ? context : u"";
        return CComQDocument::LoadFrom(stream, context);
    }

    int GetDocKind() override { return 0; }
    BOOL SaveToStream(CBaseOutputStream*, const WCHAR*, CWString&) override { return 0; }
    BOOL GenerateComponentData(CMMem*) override { return 0; }
    const WCHAR* MergeGenerateComponentData(CComQDocument**, std::int64_t, CMMem&) override {
        return nullptr;
    }
    std::int64_t GetBookmarks(CMMem&) override { return 0; }
    BOOL GetBookmark(std::int64_t, CQDocBookmarkRecord*) override { return 0; }
    BOOL SetBookmark(std::int64_t, const WCHAR*, const WCHAR*) override { return 0; }
    BOOL RemoveBookmark(std::int64_t) override { return 0; }
    BOOL FindBookmark(const WCHAR*, CQDocBookmarkRecord*) override { return 0; }
    BOOL CloneDocData(CPrgDocData**) override { return 0; }
    IComQDocManager* GetDocManager() override { return nullptr; }
    std::int64_t GetClassCounts(CQDocClassCounts*) override { return 0; }
    std::int64_t GetDocSerial() override { return 1; }
    BOOL HasNoNamedClass() override { return 1; }
    void GetClassList(CMMem&, std::int64_t) override {}
    BOOL GetStructInfo(CQDocStructInfo** out, std::int64_t) override {
        *out = nullptr;
        return 0;
    }
    void GetInterfaceDescription(CWString&, CAddDocInterfaceInfoParam*) override {}
    void GetElementDescription(CProjectInstanceInfoSimpleImpl*, std::int64_t, std::int64_t, std::int64_t, CWString&,
                               CWString&, CWString&) override {}
    BOOL CreateDocDataGroup(CProjectInstanceInfoSimpleImpl*, CPrgDocDataGroup**) override { return 0; }
    void GetElementHtmlDoc(CPrgDocDataGroup*, CProjectInstanceInfoSimpleImpl*, IGetDocItemHtmlHelper*, std::int64_t,
                           CQDocElementHtmlTexts&) override {}
    std::int64_t GetElementRemarkById(CPrgDocDataGroup*, CProjectInstanceInfoSimpleImpl*, IGetDocItemHtmlHelper*,
                                      std::int64_t, CWString*, const WCHAR**) override {
        return 0;
    }
    void SetUserData(std::int64_t) override {}
    std::int64_t GetUserData() override { return 0; }
    CComQDocViewer* CreateViewer(wxWindow*, IComViewerOwner*) override { return nullptr; }
    BOOL IsReadOnly() override { return 0; }
    void SetReadOnly(BOOL) override {}
    const CQDocTypeRow* GetDocTypeRow() override { return m_row; }
    void ShowInFirstViewer() override {}
    void SetModifiedState(BOOL) override {}
    BOOL IsModified() override { return 0; }
    const CQDocTypeRow* const* GetSaveAsDocTypes() override { return nullptr; }
    CComDocData* GetDocDataOfType(const WCHAR*) override { return nullptr; }
    void RedrawMarkMargins() override {}

    static inline int living = 0;
    static inline int loads = 0;
    static inline std::u16string lastContext;

private:
    const CQDocTypeRow* m_row;
};

// What the next CreateDocument does: a normal document, a failure, a document whose type row is
// null, or one with the row of kind 0.
enum class Creation { kDocument, kFails, kNoTypeRow, kKindZero };

// The document source of the extensions "q" and "9.png".
class FakeDocProvider : public IComDocProvider, public IComQDocManager {
public:
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const override {
        // Noted before the answer is worked out, so refused extensions are recorded too. The
        // member is mutable because the lookup is const. The extension may not be null.
        askedExtension = extension;
        *row = &kProgramRow;
        // Case is ignored, so "Q" is found as well as "q". The cast is needed because a const
        // lookup hands out an interface that is not const.
        return _wcsicmp(extension, u"q") == 0 || _wcsicmp(extension, u"9.png") == 0
                   ? const_cast<FakeDocProvider*>(this)
                   : nullptr;
    }
    // The pointer belongs to the string member and holds only until a test changes that string.
    const WCHAR* GetPluginsFolderPath() const override { return pluginsFolder.c_str(); }
    CComObject* GetPluginObject() override { return nullptr; }
    int CreateDocument(const WCHAR*, CComQDocument** document) override {
        *document = nullptr;
        // Any result but 0 is a failure, and the document has already been set to null by then.
        if (creation == Creation::kFails) return 1;
        const CQDocTypeRow* row = creation == Creation::kNoTypeRow  ? nullptr
                                  : creation == Creation::kKindZero ? &kKindZeroRow
                                                                    : &kProgramRow;
        *document = new FakeDocument(row);
        // The new document is the caller's to release; the provider keeps no pointer to it.
        return 0;
    }
    const CQDocTypeRow* GetDocTypes() override { return &kProgramRow; }

    Creation creation = Creation::kDocument;
    std::u16string pluginsFolder = u"\\nowhere\\";
    mutable std::u16string askedExtension;
};
