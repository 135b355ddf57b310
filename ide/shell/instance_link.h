// The IDE's side of the channel between its instances: the per-user runtime folder, the requests a new
// instance sends (hand a document over, ask for instance numbers, bring a window forward) and the
// requests a main window answers as registered messages.
#pragma once

#include <cstdint>
#include <string>

#include "base/wstring.h"

class wxWindow;

// Requests that travel only between instances (the others are the registered messages' names).
inline constexpr WCHAR kActivateWindowRequestName[] = u"ActivateQuarrDevWindow";

// Time-outs of the requests.
inline constexpr std::uint32_t kHandOverTimeoutMs = 3000;
inline constexpr std::uint32_t kQueryTimeoutMs = 500;

// "quarrdev" under the user's runtime folder (only this user can enter it); empty when unusable.
std::string GetInstanceFolder();
// The name of the instances' sockets in that folder.
inline constexpr char kInstanceSocketPrefix[] = "instance-";

// Hands the document to the first running instance that answers; true when it accepted.
bool HandDocumentToRunningInstance(const std::string& folder, const WCHAR* path);
// The highest instance number the running instances report (0 when none answers).
int QueryHighestInstanceNumber(const std::string& folder);
// The process of another running instance that has the solution open, asked in turn (500 ms each);
// 0 when none has. A relative path is taken against currentFolder.
int FindInstanceWithSolution(const std::string& folder, const WCHAR* path, const WCHAR* currentFolder);
// Asks the first running instance that answers to bring its main window forward.
bool ActivateRunningInstance(const std::string& folder);
// Sends a sample request text ("@sample:...") to the instance of the process; true when it showed the
// element.
bool SendSampleRequest(const std::string& folder, int process, const std::u16string& request);
// Asks the instance of the process to bring its main window forward; true when it did.
bool ActivateInstance(const std::string& folder, int process);

// The other running instances as opening a solution asks them: the one that has the solution open (0:
// none), and bringing it forward.
class IOtherInstances {
public:
    virtual int FindWithSolution(const WCHAR* path) = 0;
    virtual bool Activate(int process) = 0;

protected:
    ~IOtherInstances() = default;
};

// The instances behind the instance folder (empty: there are none).
class CChannelInstances : public IOtherInstances {
public:
    explicit CChannelInstances(std::string folder) : m_folder(std::move(folder)) {}
    int FindWithSolution(const WCHAR* path) override { return FindInstanceWithSolution(m_folder, path, u""); }
    bool Activate(int process) override { return ActivateInstance(m_folder, process); }

private:
    std::string m_folder;
};

// Answers one request on the main window: the request's name becomes its registered message, sent to
// the window with the text as its parameter; the window's result is the answer. Names that are not
// requests between instances are answered 0 without reaching the window.
std::int64_t AnswerInstanceRequest(wxWindow* window, const std::string& name, const std::u16string& text);
