// CAppMessages: the message boxes, output lines and status texts the IDE writes from its message
// table. A box's caption follows its kind (or, when asked, the message's number band), an output
// line's kind follows the message's number. Also the two busy tests the application commands use.
#pragma once

#include <wx/defs.h>

#include "base/wstring.h"
#include "ide/shell/ide_messages.h"
#include "port/wide_format.h"

class CProjectBuilder;
class CQSolution;

// Where message boxes appear; the application object implements it with its windows.
class IMessageBoxHost {
public:
    // Shows the toolkit's box (style flags: buttons, icon, default button) owned by the message-box
    // parent; the button pressed (wxID_OK, wxID_YES, ...).
    virtual int ShowSystemMessageBox(const WCHAR* text, const WCHAR* caption, long style) = 0;
    // Shows the detail box with an icon kind: 3 error, 2 warning, 1 question, 0 information.
    virtual void ShowDetailMessageBox(const WCHAR* text, const WCHAR* caption, int iconKind) = 0;

protected:
    ~IMessageBoxHost() = default;
};

class CAppMessages {
public:
    CAppMessages(IComPluginOwner& owner, IMessageBoxHost& boxes) : m_owner(owner), m_boxes(boxes) {}

    // A style that is exactly one icon (error, warning, question, information) shows the detail box and
    // answers 1; any other style shows the toolkit's box and answers its button.
    int ShowMessageBox(const WCHAR* text, const WCHAR* caption, long style);
    // Formats entry id and shows it. A negative captionId takes the caption by the number's band:
    // warnings (440 to 458) the warning caption, errors (459 to 682) the error caption, others the
    // information caption.
    int MessageBoxByIdV(int captionId, long style, int id, FormatArgs args);

    template <typename... A>
    int MessageBoxById(int captionId, long style, int id, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        return MessageBoxByIdV(captionId, style, id, FormatArgs(list, sizeof...(A)));
    }
    template <typename... A>
    int ShowErrorBox(int id, const A&... args) {
        return MessageBoxById(kMsgCaptionError, wxICON_ERROR, id, args...);
    }
    template <typename... A>
    int ShowWarningBox(int id, const A&... args) {
        return MessageBoxById(kMsgCaptionWarning, wxICON_WARNING, id, args...);
    }
    template <typename... A>
    int ShowInfoBox(int id, const A&... args) {
        return MessageBoxById(kMsgCaptionInfo, wxICON_INFORMATION, id, args...);
    }
    // Questions: true on Yes; the second form makes No the default button; the third answers the
    // button pressed (wxID_YES, wxID_NO or wxID_CANCEL).
    template <typename... A>
    bool AskYesNo(int id, const A&... args) {
        return MessageBoxById(kMsgCaptionQuestion, wxYES_NO | wxICON_QUESTION, id, args...) == wxID_YES;
    }
    template <typename... A>
    bool AskYesNoDefaultNo(int id, const A&... args) {
        return MessageBoxById(kMsgCaptionQuestion, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, id, args...) ==
               wxID_YES;
    }
    template <typename... A>
    int AskYesNoCancel(int id, const A&... args) {
        return MessageBoxById(kMsgCaptionQuestion, wxYES_NO | wxCANCEL | wxICON_QUESTION, id, args...);
    }
    // True when no file has the path; otherwise the answer to a Yes/No question (No the default) that
    // names the file.
    bool ConfirmReplaceFile(const WCHAR* path);

    // Formats entry id and writes it to the output channel, with the kind of its number (warning for
    // 440 to 458, error for 459 to 682, plain otherwise); with showPane the channel's tab comes forward
    // first.
    void OutputMessageV(bool showPane, int channel, int id, FormatArgs args);
    template <typename... A>
    void OutputMessageTo(int channel, int id, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        OutputMessageV(false, channel, id, FormatArgs(list, sizeof...(A)));
    }
    // To the build channel, without and with its tab brought forward.
    template <typename... A>
    void OutputMessage(int id, const A&... args) {
        OutputMessageTo(kChannelBuild, id, args...);
    }
    template <typename... A>
    void OutputMessageAndShow(int id, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        OutputMessageV(true, kChannelBuild, id, FormatArgs(list, sizeof...(A)));
    }
    // Formats entry id into the status bar.
    void SetStateTextFormatV(int id, FormatArgs args);
    template <typename... A>
    void SetStateTextFormat(int id, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
        SetStateTextFormatV(id, FormatArgs(list, sizeof...(A)));
    }

    // Whether editing is forbidden now; when it is and showText is set, the status bar says so.
    bool IsEditingForbiddenNow(bool showText);
    // Where the busy test looks: the build state and the solution whose debugged project it reads
    // (either may be null: then it does not count).
    void SetBusySources(const CProjectBuilder* builder, CQSolution* solution) {
        m_builder = builder;
        m_solution = solution;
    }
    // True while a build runs or a project is run or debugged (a debugged-project name is set); when
    // busy and showText is set, the status bar says so.
    bool IsBusyBuildingOrDebugging(bool showText);

private:
    IComPluginOwner& m_owner;
    IMessageBoxHost& m_boxes;
    const CProjectBuilder* m_builder = nullptr;
    CQSolution* m_solution = nullptr;
};
