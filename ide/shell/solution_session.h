// CSolutionSession: opening and closing the IDE's solution as the application does it. With the open
// documents given (the IDE on a display) the solution keeps their session: it is written beside the
// solution whenever the solution is saved through it and reopened when the solution opens, and closing
// asks to save what is modified. Without them (builds without windows) closing saves quietly and
// reports a failed save instead of asking. Unattended, nothing is asked and a failed save fails.
#pragma once

#include <string>

#include "base/wstring.h"

class CAppDocuments;
class CAppMessages;
class CProjectBuilder;
class CQuarrDevHost;
class IOtherInstances;

class CSolutionSession {
public:
    CSolutionSession(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder)
        : m_host(host), m_messages(messages), m_builder(builder) {}

    void SetDocuments(CAppDocuments* documents) { m_documents = documents; }
    // The other running instances asked before a solution opens; none are asked without them.
    void SetOtherInstances(IOtherInstances* instances) { m_instances = instances; }

    // Opens the solution file in place of the open one; false only for an empty path, a file that does
    // not exist or a solution that cannot be loaded. The open solution itself gives true at once, and so
    // does a close of the open one that the user cancelled. When another instance has the solution open,
    // the user chooses: go to that instance, open it here too, or neither.
    bool OpenSolution(const WCHAR* path);
    // A ".qsln" opens as above. A ".qprj" needs a solution: asked first, one named after the project is
    // made beside it (overwriting an existing one only when asked again) and opened. Any other path is
    // refused with an error box. False when nothing opened.
    bool OpenProjectOrSolutionFile(const WCHAR* path);
    // Writes the solution and the session of open documents to the path; false when it failed.
    bool SaveSolutionAndSession(const WCHAR* path, bool quiet);
    // Closes the solution and every open document. False when the close was refused (a running build,
    // a cancelled question) or, unattended, when a save failed (the failure is written to the build
    // channel; the solution is closed all the same).
    bool CloseSolution(bool unattended);
    // Shows the element of a sample reference in the open sample solution of its project type (opening
    // the document in the named project); false, and nothing shown, when any part does not match.
    bool GotoSampleElement(const WCHAR* reference);
    // The "@sample:" command line: the sample solution of the reference's project type opens, then the
    // element is shown.
    bool OpenSample(const WCHAR* reference);
    // "samples.qsln" in the samples folder of the project type; false when it has none.
    bool GetSampleSolutionPath(const std::u16string& typeId, CWString& path) const;

private:
    bool OpenLoneProject(const WCHAR* projectPath);
    // Whether the opening ends because another instance has the solution open (asking the user).
    bool IsOpenElsewhere(const WCHAR* path);
    // The save questions of a close; false when the user stopped it. saved tells whether the solution
    // and its session were written already; failed whether an unattended save failed.
    bool SaveForClose(bool unattended, bool& saved, bool& failed);
    bool SaveDocumentsForClose(bool ask, bool onlyFlagged, bool& failed);
    void CloseEverything();

    CQuarrDevHost& m_host;
    CAppMessages& m_messages;
    CProjectBuilder& m_builder;
    CAppDocuments* m_documents = nullptr;
    IOtherInstances* m_instances = nullptr;
};
