// CSolutionSession: opening and closing the IDE's solution as the application does it. This form
// serves builds without windows: it keeps no recent-solution list and reopens no session documents;
// closing unattended saves quietly and reports a failed save instead of asking.
#pragma once

#include "base/wstring.h"

class CAppMessages;
class CProjectBuilder;
class CQuarrDevHost;

class CSolutionSession {
public:
    CSolutionSession(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder)
        : m_host(host), m_messages(messages), m_builder(builder) {}

    // Opens the solution file in place of the open one; false only for an empty path, a file that does
    // not exist or a solution that cannot be loaded. The open solution itself gives true at once.
    bool OpenSolution(const WCHAR* path);
    // Saves the solution quietly and closes it. Unattended, nothing is asked and a running build does
    // not hold the close; otherwise a running build refuses it. False when the close was refused or a
    // save failed (the failure is written to the build channel; the solution is closed all the same).
    bool CloseSolution(bool unattended);

private:
    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    CProjectBuilder& m_builder;
};
