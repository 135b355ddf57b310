// CMBaseDoc: what every document of the main window's centre has: its kind (help page, welcome page,
// plug-in document), the title it shows and its close, which may ask to save first.
#pragma once

#include <string>

#include "base/wstring.h"
#include "ide/shell/frame_documents.h"

class CMBaseDoc : public IFrameDocument {
public:
    virtual ~CMBaseDoc() = default;

    // The title to show (the window tab follows it on every idle pass).
    virtual const WCHAR* GetTitleText(CWString& out) = 0;
    // False when the user refused to close; force closes without questions.
    virtual bool CloseDocument(bool force) = 0;

    std::u16string GetTitle() override {
        CWString title;
        return GetTitleText(title);
    }
};
