// The solution pane's command identifiers (its context menu) and the keys the pane answers itself.
#pragma once

// Gives each command of the pane a compile-time number, which the pane's handlers receive as their
// id argument. Where one handler serves two commands, the id picks the branch: OnAddDocument tells
// new from existing documents by it, OnAddProject new from existing projects. The numbers follow
// neither the order of the list nor an unbroken run, so compare them by name and not by range, and
// keep them distinct.
inline constexpr int kCmdPaneOpen = 136;
inline constexpr int kCmdPaneOpenFolder = 32877;
inline constexpr int kCmdPaneRename = 32868;
inline constexpr int kCmdPaneNewFolder = 32865;
inline constexpr int kCmdPaneNewDocument = 32863;
inline constexpr int kCmdPaneExistingDocuments = 32866;
inline constexpr int kCmdPaneNewProject = 32864;
inline constexpr int kCmdPaneExistingProject = 32867;
inline constexpr int kCmdPaneCut = 57635;
inline constexpr int kCmdPaneCopy = 57634;
inline constexpr int kCmdPaneProperties = 135;
inline constexpr int kCmdPaneDelete = 32801;
inline constexpr int kCmdPanePaste = 57637;
inline constexpr int kCmdPaneSetActive = 32879;
inline constexpr int kCmdPaneBuildRelease = 32919;
inline constexpr int kCmdPaneBuildDebug = 33038;
inline constexpr int kCmdPaneDebugRun = 32984;
inline constexpr int kCmdPaneProgramStructure = 32953;
inline constexpr int kCmdPaneModules = 32956;
inline constexpr int kCmdPaneReloadModule = 33044;
inline constexpr int kCmdPaneMoveUp = 32988;
inline constexpr int kCmdPaneMoveDown = 32989;
inline constexpr int kCmdPaneSort = 32992;
inline constexpr int kCmdPaneComponentPrograms = 33037;
inline constexpr int kCmdPaneConvertFormat = 33049;
inline constexpr int kCmdPaneStatistics = 33051;
