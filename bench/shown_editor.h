// A program document's viewer shown in a frame, for the editing benchmarks.
#pragma once

#include <wx/frame.h>

#include <fstream>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_toolkit.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/tests/window/recording_viewer_owner.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "plugin_api/q_document_file.h"

// Check Ok() before calling View, Data or Paint: when the document does not open, the viewer and
// window pointers stay null and these calls would go through them.
class ShownEditor {
public:
    explicit ShownEditor(const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before it is opened below.
        std::ofstream(m_folder.Path() / "program.tsq", std::ios::binary).write(text.data(), text.size());
        m_frame = ShowBenchFrame("editor editing");
        CWString error;
        m_document = OpenQDocumentFile(m_plugin.GetDocManager(), u"tsq", m_folder.Stored("program.tsq").GetText(), error);
        if (!m_document) return;
        m_viewer = static_cast<CComNEDocViewer*>(m_document->CreateViewer(m_frame, &m_owner));
        wxWindow* container = m_viewer->GetWindowHandle();
        m_window = static_cast<CPrgViewerContainerWnd*>(container)->GetViewWindow();
        // Counts paints for Paint() to wait on. Skip passes the event on, so the window's own
        // handler still draws.
        m_window->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) { ++m_paints, e.Skip(); });
        container->SetSize(0, 0, 1200, 800);
        Paint();
    }
    ~ShownEditor() {
        // Teardown runs from the viewer to the document to the frame. Destroying a top-level frame
        // is deferred, so the loop afterwards dispatches pending events while the plugin, the
        // owner and the folder still exist.
        if (m_viewer) m_viewer->DetachFromDocument();
        if (m_document) m_document->Release();
        m_frame->Destroy();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
    }
    bool Ok() const { return m_viewer != nullptr; }
    CNEPrgViewerWnd& View() { return *m_viewer->GetView(); }
    CNEPrgDocData& Data() { return *m_viewer->GetDocData(); }
    void Paint() { UpdateAndAwaitPaint(m_window, m_paints); }

private:
    CBenchFolder m_folder;
    CNEComLibPlugin m_plugin;
    CRecordingViewerOwner m_owner;
    wxFrame* m_frame = nullptr;
    CComQDocument* m_document = nullptr;
    CComNEDocViewer* m_viewer = nullptr;
    CNEViewerWindow* m_window = nullptr;
    std::int64_t m_paints = 0;
};

