// The idle pass of the IDE.
#include "ide/shell/idle_pass.h"

#include "ide/build/project_builder.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/output_wnd.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/com_q_document.h"
#include "port/clock.h"
#include "ui/output_edit.h"

std::uint64_t CSteadyIdleClock::GetTickCount64() { return ::GetTickCount64(); }

std::optional<std::uint64_t> CIdlePass::OnIdle(int counter, IdleCause cause) {
    if (counter > 0) return std::nullopt;
    if (cause == IdleCause::kEvents) m_lastEvents = m_clock.GetTickCount64();
    SweepDocCache();
    FlushDebugOutput();
    m_startup.FinishCommandLineBuild();
    TickLibraries();
    EndFinishedDebugSession();
    if (CProjectBuilder* builder = m_startup.GetBuilder()) builder->DrainCompileQueue();
    ExpireSampleCache();
    RedrawMarkMargins();
    TickActiveViewer();
    RefreshOutputPanes();
    return NextWake(m_clock.GetTickCount64());
}

// Work that finishes without an event of its own: builds and debug sessions report through queues the
// passes drain, and output reaches its window on a later pass.
bool CIdlePass::IsWorkPending() {
    const CProjectBuilder* builder = m_startup.GetBuilder();
    if ((builder && builder->IsBuilding()) || m_startup.GetCommandLineBuildState() != kCmdBuildNone ||
        !m_host.Solution().DebugProjectName().IsEmpty())
        return true;
    for (int tab = 0; tab < kOutputTabCount; ++tab) {
        CMOuputEdit* edit = m_host.FrameOutputTab(tab);
        if (!edit) break;
        if (edit->GetLog().IsDirty()) return true;
    }
    return false;
}

std::optional<std::uint64_t> CIdlePass::NextWake(std::uint64_t now) {
    if (IsWorkPending() || now < m_lastEvents + kSettleMs) return kPendingWakeMs;
    std::optional<std::uint64_t> wait;
    auto dueAt = [&](std::uint64_t tick) {
        const std::uint64_t ms = tick > now ? tick - now : 1;
        if (!wait || ms < *wait) wait = ms;
    };
    if (m_host.DocCache().HasIdle()) dueAt(m_host.DocCache().nextSweepTime);
    const CSampleSearchCache& samples = m_host.SampleCache();
    const std::int32_t minutes = GetGlobalSetting().sampleCacheKeepMinutes;
    if (samples.lastUse != 0 && minutes > 0)
        dueAt(samples.lastUse + static_cast<std::uint64_t>(minutes) * 60000);
    return wait;
}

void CIdlePass::SweepDocCache() {
    CComDocList& cache = m_host.DocCache();
    const std::uint64_t tick = m_clock.GetTickCount64();
    if (tick < cache.nextSweepTime) return;
    cache.nextSweepTime = tick + kDocCacheSweepMs;
    cache.ReleaseIdle();
}

void CIdlePass::FlushDebugOutput() {
    const std::uint64_t tick = m_clock.GetTickCount64();
    if (tick < m_nextFlush) return;
    m_nextFlush = tick + kDebugFlushMs;
    m_host.FlushDebugOutput();
}

// The libraries get the tick in 32 bits, as their interface has it.
void CIdlePass::TickLibraries() {
    if (m_host.Libraries().GetCount() == 0) return;
    const auto tick = static_cast<std::uint32_t>(m_clock.GetTickCount64());
    m_host.ForEachLibraryInfo([tick](IComLibInfo& info) { info.OnIdleTick(tick); });
}

void CIdlePass::EndFinishedDebugSession() {
    if (m_host.Solution().CheckDebugSessionEnded())
        m_host.AddOutputMessage(nullptr, nullptr, kChannelDebug, kOutputPlain,
                                GetIdeMessageText(kMsgDebugSessionEnded), 0, 0, 0, nullptr);
}

// A tick below the last use means the clock was reset: the cache is old.
void CIdlePass::ExpireSampleCache() {
    CSampleSearchCache& cache = m_host.SampleCache();
    const std::int32_t minutes = GetGlobalSetting().sampleCacheKeepMinutes;
    if (cache.lastUse == 0 || minutes <= 0) return;
    const std::uint64_t tick = m_clock.GetTickCount64();
    if (tick < cache.lastUse || tick >= cache.lastUse + static_cast<std::uint64_t>(minutes) * 60000)
        cache.Clear();
}

// Every open plug-in document redraws its mark margins once after bookmarks changed.
void CIdlePass::RedrawMarkMargins() {
    if (!m_host.IsBookmarksModified()) return;
    m_host.ClearBookmarksModified();
    if (CAppDocuments* documents = m_host.GetDocuments())
        for (CQuarrDevDoc* document : documents->ListPluginDocuments())
            if (CComQDocument* plugin = document->GetPluginDocument()) plugin->RedrawMarkMargins();
}

// The viewer of the active plug-in document's editor view keeps its own timing (caret, tips).
void CIdlePass::TickActiveViewer() {
    CAppDocuments* documents = m_host.GetDocuments();
    CQuarrDevDoc* active = documents ? documents->GetActivePluginDocument() : nullptr;
    if (CComQDocViewer* viewer = active ? active->GetEditorViewer() : nullptr)
        viewer->OnIdleTick(m_clock.GetTickCount64());
}

// Output written since a tab's last refresh reaches its window at most every 200 ms (and at once when
// the clock went back).
void CIdlePass::RefreshOutputPanes() {
    const std::uint64_t tick = m_clock.GetTickCount64();
    for (int tab = 0; tab < kOutputTabCount; ++tab) {
        CMOuputEdit* edit = m_host.FrameOutputTab(tab);
        if (!edit) return;
        CEditLogBuffer& log = edit->GetLog();
        if (tick < log.GetLastRefresh() || tick >= log.GetLastRefresh() + kOutputRefreshMs) log.Refresh(true);
    }
}
