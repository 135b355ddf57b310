// Requests between IDE instances over the instance channel.
#include "ide/shell/instance_link.h"

#include <wx/window.h>

#include <algorithm>

#include "base/file_path.h"
#include "port/instance_channel.h"
#include "port/process.h"
#include "port/special_folders.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"
#include "ui/registered_messages.h"

namespace {

// The channel takes request names in UTF-8 while the name constants are UTF-16;
// AnswerInstanceRequest converts them back before it compares.
std::string Utf8Name(const WCHAR* name) { return Utf16ToUtf8(name, wcslen(name)); }

// Sends to each instance in turn until one answers; true with its answer.
bool SendToFirstInstance(const std::string& folder, const WCHAR* name, const std::u16string& text,
                         std::uint32_t ms, std::int64_t& answer) {
    if (folder.empty()) return false;
    // A send that fails moves on to the next process. The first instance that answers ends the
    // loop even when its answer is 0, so callers test the answer separately.
    for (int pid : ListInstances(folder, kInstanceSocketPrefix))
        if (SendInstanceRequest(folder, kInstanceSocketPrefix, pid, Utf8Name(name), text, ms, answer))
            return true;
    return false;
}

}  // namespace

std::string GetInstanceFolder() { return GetPrivateRuntimeFolder("quarrdev"); }

// True needs both a reply and a non-zero answer. An instance that replies 0 has declined, and no
// further instance is asked.
bool HandDocumentToRunningInstance(const std::string& folder, const WCHAR* path) {
    std::int64_t answer = 0;
    return !IsEmptyText(path) &&
           SendToFirstInstance(folder, kOpenDocumentMessageName, path, kHandOverTimeoutMs, answer) &&
           answer != 0;
}

// Unlike the hand-over, this does not stop at the first reply, because the highest number can be
// at any instance: with answers 2, 5 and a time-out the result is 5.
int QueryHighestInstanceNumber(const std::string& folder) {
    int highest = 0;
    if (folder.empty()) return highest;
    const std::string name = Utf8Name(kGetSerialNumberMessageName);
    for (int pid : ListInstances(folder, kInstanceSocketPrefix)) {
        std::int64_t answer = 0;
        // Answers of 0 or less count as no number. The 64-bit answer is capped at 0x7FFFFFFF
        // before the comparison, so the result fits an int.
        if (SendInstanceRequest(folder, kInstanceSocketPrefix, pid, name, u"", kQueryTimeoutMs, answer) &&
            answer > 0)
            highest = std::max<std::int64_t>(highest, std::min<std::int64_t>(answer, 0x7FFFFFFF));
    }
    return highest;
}

int FindInstanceWithSolution(const std::string& folder, const WCHAR* path, const WCHAR* currentFolder) {
    if (folder.empty() || IsEmptyText(path)) return 0;
    CWString made;
    // The other process may run in a different folder, so a relative path is resolved here, before
    // it is sent.
    const std::u16string absolute = MakeAbsolutePath(currentFolder, path, made);
    const std::string name = Utf8Name(kIsSolutionOpenedMessageName);
    for (int pid : ListInstances(folder, kInstanceSocketPrefix)) {
        std::int64_t answer = 0;
        // This process can be in the list too. It is skipped before a request goes out, so an
        // instance never reports itself as the other one.
        if (pid != CurrentProcessId() &&
            SendInstanceRequest(folder, kInstanceSocketPrefix, pid, name, absolute, kQueryTimeoutMs,
                                answer) &&
            answer != 0)
            return pid;
    }
    return 0;
}

bool ActivateRunningInstance(const std::string& folder) {
    std::int64_t answer = 0;
    return SendToFirstInstance(folder, kActivateWindowRequestName, u"", kQueryTimeoutMs, answer) &&
           answer != 0;
}

bool SendSampleRequest(const std::string& folder, int process, const std::u16string& request) {
    std::int64_t answer = 0;
    return !folder.empty() && process > 0 &&
           SendInstanceRequest(folder, kInstanceSocketPrefix, process, Utf8Name(kOpenSampleMessageName), request,
                               kQueryTimeoutMs, answer) &&
           answer != 0;
}

// A process of 0, which FindInstanceWithSolution returns for none, gives false without a request
// being sent.
bool ActivateInstance(const std::string& folder, int process) {
    std::int64_t answer = 0;
    return !folder.empty() && process > 0 &&
           SendInstanceRequest(folder, kInstanceSocketPrefix, process, Utf8Name(kActivateWindowRequestName), u"",
                               kQueryTimeoutMs, answer) &&
           answer != 0;
}

std::int64_t AnswerInstanceRequest(wxWindow* window, const std::string& name, const std::u16string& text) {
    if (!window) return 0;
    const std::u16string wide = Utf8ToUtf16(name.data(), name.size());
    bool known = false;
    for (const WCHAR* request :
         {kOpenDocumentMessageName, kIsSolutionOpenedMessageName, kOpenSampleMessageName,
          kGetSerialNumberMessageName, kActivateWindowRequestName})
        known = known || wide == request;
    // An unlisted name ends here, so only the five listed names are ever registered as window
    // messages by this function.
    if (!known) return 0;
    // The text travels as a bare pointer into the caller's string. It is valid during ProcessEvent
    // only if used at once, so a handler that needs the text later must copy it.
    CRegisteredMessageEvent event(RegisterWindowMessageName(wide.c_str()), 0,
                                  reinterpret_cast<INT_PTR>(text.c_str()));
    window->GetEventHandler()->ProcessEvent(event);
    // ProcessEvent runs the handlers before it returns, so the result they left on the event can
    // be read straight away.
    return event.GetResult();
}
