// The questions, boxes and file, folder and font dialogs of the settings dialog and its grid, behind one
// interface so that their logic runs without a person: the IDE answers with its dialogs, tests with a
// script.
#pragma once

#include "base/wstring.h"
#include "ui/log_font.h"

class wxWindow;

class ISettingPrompter {
public:
    // A yes/no question; true for Yes.
    virtual bool AskYesNo(const WCHAR* text, bool defaultYes) = 0;
    virtual void ShowError(const WCHAR* text) = 0;
    virtual void ShowInfo(const WCHAR* text) = 0;
    // A file to open (it must exist) or to save (its folder must exist; saving over a file is asked
    // first), starting at start (a file or a folder); filter in "text|pattern|" form. A name without an
    // extension gets defaultExtension (may be empty). False when cancelled.
    virtual bool ChooseFile(bool save, const WCHAR* filter, const WCHAR* defaultExtension, const WCHAR* start,
                            CWString& result) = 0;
    virtual bool ChooseFolder(const WCHAR* start, CWString& result) = 0;
    virtual bool ChooseFont(const LOGFONTW& start, bool fixedPitchOnly, LOGFONTW& result) = 0;

protected:
    ~ISettingPrompter() = default;
};

// The dialogs of the toolkit, owned by one window.
class CWindowSettingPrompter final : public ISettingPrompter {
public:
    explicit CWindowSettingPrompter(wxWindow* owner) : m_owner(owner) {}

    bool AskYesNo(const WCHAR* text, bool defaultYes) override;
    void ShowError(const WCHAR* text) override;
    void ShowInfo(const WCHAR* text) override;
    bool ChooseFile(bool save, const WCHAR* filter, const WCHAR* defaultExtension, const WCHAR* start,
                    CWString& result) override;
    bool ChooseFolder(const WCHAR* start, CWString& result) override;
    bool ChooseFont(const LOGFONTW& start, bool fixedPitchOnly, LOGFONTW& result) override;

private:
    wxWindow* m_owner;
};
