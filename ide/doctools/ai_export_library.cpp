// The AI knowledge-base export of a class library and the solution's samples as Markdown.
#include "ide/doctools/ai_export_library.h"

#include <vector>

#include "base/doc_info_records.h"
#include "base/doc_text.h"
#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/string_sort_array.h"
#include "base/text_convert.h"
#include "base/text_property_table.h"
#include "compiler/source_file_info.h"
#include "ide/doctools/ai_anchor_names.h"
#include "ide/doctools/ai_tag_names.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/q_project.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/platform_interfaces.h"
#include "port/wide_crt.h"

namespace {

// Turns a class library and the analysis records of a solution's programs into Markdown files.
// ExportClassLibraryForAI drives it: it empties the shared record list, finds the project type and
// the library's files, builds the samples, then describes the library and writes the manual and
// the samples file. One CAddDocInterfaceInfoParam runs through these steps, and the samples must
// be in it before DescribeLibrary hands it to the documents. The info objects must outlive
// WriteLibraryManual, which keeps pointers into their texts. Files that cannot be opened or
// written are reported in the output pane and do not stop the export.
constexpr std::int64_t kMarkdownStep = 16384;

// Both endings need their own test: "a.tsq" ends in "sq", so the ".q" test alone would miss it.
bool IsProgramFileName(const WCHAR* name) {
    return TextEndsWithNoCase(nullptr, name, u".tsq") || TextEndsWithNoCase(nullptr, name, u".q");
}

// The project type whose plug-in data folder holds the source folder.
const CProjectTypeEntry* FindTypeOfFolder(CQuarrDevHost& host, const WCHAR* source) {
    // The first match in the host's order wins, and a type whose plug-in path or folder cannot be
    // found is passed over. The result points into the host's list, so the caller must not free
    // it.
    for (const auto& entry : host.GetProjectTypes()) {
        CWString library, folder;
        if (host.GetPluginPath(entry->component, library) && MakePluginFolder(library.GetText(), folder) &&
            StartsWithNoCase(source, folder.GetText()))
            return entry.get();
    }
    return nullptr;
}

// The file name without its folder, cut before its first '.'.
CWString FileBaseName(const WCHAR* path) {
    const WCHAR* name = GetFileNamePart(path);
    const WCHAR* dot = name;
    while (*dot && *dot != u'.') ++dot;
    // For "C:\demo\Main.v2.q" the name is "Main.v2.q" and the scan stops at index 4, giving
    // "Main". A name without a dot is kept whole, and one that starts with a dot gives an empty
    // text.
    CWString out;
    out.AssignN(name, dot - name);
    return out;
}

// The samples of the analysis records, moved out of them, with identifiers, anchors and tags.
void MakeSamples(CDocToolsContext& context, CMPtrArray& records, CAddDocInterfaceInfoParam& param) {
    CQSolution& solution = context.host.Solution();
    // Without an open solution no project lookup is made, and the samples get the "unknown-" form
    // of identifier.
    const bool open = !IsEmptyText(solution.GetPath());
    CWString identifier;
    for (std::int64_t i = 0; i < records.GetCount(); ++i) {
        auto* record = static_cast<CQuarrSourceFileAIInfo*>(records.GetAt(i));
        auto* sample = new CQuarrSourceFileAIInfo2;
        param.m_samples.Append(sample);
        // The swaps take the path and the program text out of the record, so the record must not
        // be read for them afterwards. The record object itself stays in the array, and
        // ExportClassLibraryForAI destroys it at the end.
        sample->m_filePath.SwapBlock(record->path);
        sample->m_programText.SwapBlock(record->programText);
        for (std::int64_t k = 0; k < record->names.GetCount(); ++k)
            sample->m_referencedNames.Add(record->names.GetAt(k));
        const CWString base = FileBaseName(sample->m_filePath.GetText());
        CQProject* project =
            open ? solution.Root().FindFilterOfDocFile(sample->m_filePath.GetText(), nullptr) : nullptr;
        if (project) {
            // A project named Demo with a project file Demo1 and a document Main.q gives
            // "quarr-Demo-Demo1-Main". The project parts keep apart documents of the same name in
            // different projects. The temporary base names live until the whole Format call ends,
            // so their text pointers are valid in it.
            identifier.Format(u"quarr-%s-%s-%s", project->GetName(),
                              FileBaseName(project->GetProjectFilePath()).GetText(), base.GetText());
            GetTagText(*project, sample->m_tagText);
        } else {
            identifier.Format(u"unknown-%s", base.GetText());
        }
        MakeAIAnchorName(identifier.GetText(), sample->m_anchorName);
    }
}

// The interface descriptions of the class-library files, ordered by module and package name.
void DescribeLibrary(CDocToolsContext& context, const CMTextArray& paths, const CMTextArray& modules,
                     CAddDocInterfaceInfoParam& param, CSysClassSourceFileInfoArray& infos) {
    const int count = static_cast<int>(paths.GetCount());
    // paths and modules run in parallel: entry j of one belongs to entry j of the other. A file
    // that fails to open or has no description adds no info, so infos may be shorter than both.
    for (std::int64_t j = 0; j < paths.GetCount(); ++j) {
        OutputToolLine(context, kOutputPlain, nullptr, kMsgAiLibraryFile, int(j + 1), count, paths.GetAt(j));
        context.host.RefreshOutputPane(kChannelBuild);
        CComQDocumentHolder holder;
        CComQDocument* document = OpenComDocument(context, paths.GetAt(j), holder, nullptr);
        if (!document) {
            OutputToolLine(context, kOutputError, paths.GetAt(j), kMsgAiLibraryFileFailed, paths.GetAt(j));
            continue;
        }
        // Cleared for each file because param is shared by the whole loop. Otherwise a document
        // that sets no package could inherit the name or description left by the one before it,
        // for example one skipped for its empty text.
        param.m_packageName.Assign(u"");
        param.m_packageDescription.Assign(u"");
        CWString text;
        document->GetInterfaceDescription(text, &param);
        if (text.IsEmpty()) continue;
        auto* info = new CSysClassSourceFileInfo;
        info->m_moduleName.Assign(modules.GetAt(j));
        // Swapping hands the texts to the info without keeping them in param, which is reset for
        // the next file anyway.
        info->m_packageName.SwapBlock(param.m_packageName);
        info->m_packageDescription.SwapBlock(param.m_packageDescription);
        info->m_markdownText.SwapBlock(text);
        infos.Add(&info, false);
    }
}

// The class library's manual: one file, or one per package section numbered from 001.
void WriteLibraryManual(CDocToolsContext& context, const WCHAR* destination, const WCHAR* prefix,
                        const WCHAR* title, bool split, CSysClassSourceFileInfoArray& infos) {
    CWString text, line, name;
    text.SetStep(kMarkdownStep);
    // A single file carries the library title once at its top. Split files have no such line, so
    // the title goes into each section's module heading instead.
    if (!split) text.Append(FormatIdeMessage(line, kMsgAiLibTitle, title));
    // Both pointers refer to texts inside the infos, not to copies, so no info may be changed or
    // destroyed while this loop runs.
    const WCHAR* previousPackage = nullptr;
    const WCHAR* lastModuleHeading = nullptr;
    int sections = 0;
    const int total = static_cast<int>(infos.GetCount());
    for (std::int64_t j = 0; j < infos.GetCount(); ++j) {
        CSysClassSourceFileInfo* info = infos.GetAt(j);
        OutputToolLine(context, kOutputPlain, nullptr, kMsgAiWriteStep, int(j + 1), total);
        context.host.RefreshOutputPane(kChannelBuild);
        const WCHAR* package = info->m_packageName.GetText();
        // A new section starts only where the package name differs from the one just before, which
        // is why infos must arrive sorted. Packages A, A, B give two sections, with both A texts
        // under one heading.
        if (!previousPackage || wcscmp(previousPackage, package) != 0) {
            if (split && previousPackage && *previousPackage) {
                // The finished section is written before the counter moves on. With packages A and
                // B, sections is 1 when B is met, so A goes to "_sys_pkg_001.md"; it then becomes
                // 2, and B is written after the loop as "_sys_pkg_002.md".
                WriteAIDocFile(context, destination,
                               name.Format(u"%s_sys_pkg_%03d.md", prefix, sections).GetText(), text);
                text.Assign(u"");
            }
            if (split) {
                text.Append(
                    FormatIdeMessage(line, kMsgAiLibModuleOfSplit, title, info->m_moduleName.GetText()));
            } else if (!lastModuleHeading || wcscmp(lastModuleHeading, info->m_moduleName.GetText()) != 0) {
                // Within a single file the module heading appears only when the module changes, so
                // several packages of one module share it.
                text.Append(FormatIdeMessage(line, kMsgAiLibModule, info->m_moduleName.GetText()));
                lastModuleHeading = info->m_moduleName.GetText();
            }
            text.Append(FormatIdeMessage(line, kMsgAiLibPackage, package));
            ++sections;
            if (!info->m_packageDescription.IsEmpty()) {
                text.Append(GetIdeMessageText(kMsgAiLibDescription));
                text.Append(info->m_packageDescription.GetText());
                text.Append(u"\r\n");
            }
        }
        previousPackage = package;
        text.Append(info->m_markdownText.GetText());
    }
    // The loop writes a section only when the next one begins, so the last section, or the whole
    // text of an unsplit manual, is still pending here.
    if (!split)
        WriteAIDocFile(context, destination, name.Format(u"%s_sys_cls_lib.md", prefix).GetText(), text);
    else if (previousPackage && *previousPackage)
        WriteAIDocFile(context, destination, name.Format(u"%s_sys_pkg_%03d.md", prefix, sections).GetText(),
                       text);
}

// A program text in a code block: TAB before each non-empty line, CR LF between lines, no final break.
void AppendCodeLines(const WCHAR* program, CWString& text) {
    const WCHAR* p = program;
    // "a", a blank line and "b" with a final CR LF become TAB a, CR LF, CR LF, TAB b: the blank
    // line gets no TAB, and the break after b is dropped because nothing follows it.
    while (*p) {
        const WCHAR* end = p;
        while (*end && *end != u'\r' && *end != u'\n') ++end;
        if (end > p) {
            text.AddChar(u'\t');
            text.AppendN(p, end - p);
        }
        if (!*end) break;
        // CR LF counts as one break, while a lone CR or LF is also accepted and comes out as CR
        // LF.
        p = end + (end[0] == u'\r' && end[1] == u'\n' ? 2 : 1);
        if (*p) text.Append(u"\r\n");
    }
}

void WriteSamples(CDocToolsContext& context, const WCHAR* destination, const WCHAR* prefix,
                  const WCHAR* title, const CAddDocInterfaceInfoParam& param) {
    CWString text, line, link, name;
    text.SetStep(kMarkdownStep);
    text.Append(FormatIdeMessage(line, kMsgAiSamplesTitle, title));
    const int total = static_cast<int>(param.m_samples.GetCount());
    for (std::int64_t j = 0; j < param.m_samples.GetCount(); ++j) {
        const auto* sample = static_cast<const CQuarrSourceFileAIInfo2*>(param.m_samples.GetAt(j));
        OutputToolLine(context, kOutputPlain, nullptr, kMsgAiWriteStep, int(j + 1), total);
        context.host.RefreshOutputPane(kChannelBuild);
        // The rule stands between samples, so the first one goes without it and none trails the
        // last.
        if (j > 0) text.Append(u"\r\n---\r\n");
        text.Append(u"\r\n## ");
        // The heading is the anchor name built in MakeSamples, so changing its form here alone
        // would break links that aim at it.
        text.Append(sample->m_anchorName.GetText());
        text.Append(u"\r\n\r\n");
        if (!sample->m_tagText.IsEmpty()) {
            text.Append(GetIdeMessageText(kMsgAiSampleTags));
            text.Append(sample->m_tagText.GetText());
            text.Append(u"\r\n");
        }
        if (sample->m_referencedNames.GetCount() > 0) {
            text.Append(GetIdeMessageText(kMsgAiSampleReferences));
            for (std::int64_t k = 0; k < sample->m_referencedNames.GetCount(); ++k) {
                if (k > 0) text.Append(u", ");
                const WCHAR* referenced = sample->m_referencedNames.GetAt(k);
                text.Append(FormatMarkdownLink(referenced, referenced, link));
            }
            text.Append(u"\r\n");
        }
        text.Append(GetIdeMessageText(kMsgAiSampleCode));
        AppendCodeLines(sample->m_programText.GetText(), text);
        // The line break comes first because AppendCodeLines does not end the last code line, and
        // the fence must stand on a line of its own.
        text.Append(u"\r\n\t```\r\n");
    }
    WriteAIDocFile(context, destination, name.Format(u"%s_samples.md", prefix).GetText(), text);
}

}  // namespace

std::int64_t CollectModuleFilesRecursive(const WCHAR* folder, CMTextArray& paths, CMTextArray& moduleNames) {
    CMTextArray found;
    ListFolderFilesByExt(folder, true, u"qgrp", found);
    // In path order, so that the first module met is the same on every run.
    CMStringSortArray moduleFiles;
    // The sorted array decides the order of the loop below, and through it which module claims a
    // file listed twice.
    for (std::int64_t i = 0; i < found.GetCount(); ++i) moduleFiles.Add(found.GetAt(i));
    CWString moduleFolder, path;
    for (std::int64_t i = 0; i < moduleFiles.GetCount(); ++i) {
        CNotSortedTextPropertyTable table;
        // A definition file that cannot be loaded, or that has no name, is skipped with all the
        // files it lists.
        if (!table.LoadFile(moduleFiles.GetAt(i))) continue;
        const WCHAR* name = table.GetValue(u"name", kEmptyText);
        if (IsEmptyText(name)) continue;
        ExtractFolderPath(moduleFiles.GetAt(i), moduleFolder);
        const CTableStore& store = *table.GetStore();
        // The store is walked by index because "file.name" may occur many times in one file, once
        // for each listed document. The key must match in case, but the file endings need not.
        for (std::int64_t k = 0; k < store.GetCount(); ++k) {
            const WCHAR* value = store.GetValueAt(k);
            if (wcscmp(store.GetKeyAt(k), u"file.name") != 0 || !IsProgramFileName(value)) continue;
            // For a module file in "C:\lib\net", the value "src\a.q" becomes "C:\lib\net\src\a.q".
            // The duplicate test needs this absolute form, since two modules may reach one file by
            // different relative paths.
            MakeAbsolutePath(moduleFolder.GetText(), value, path);
            if (paths.FindNoCase(path.GetText()) >= 0) continue;
            // Both arrays grow together, which keeps their indexes matched for DescribeLibrary.
            paths.Add(path.GetText());
            moduleNames.Add(name);
        }
    }
    return paths.GetCount();
}

// The export functions here ignore the result, so the output line is what tells the user about a
// failed write.
bool WriteAIDocFile(CDocToolsContext& context, const WCHAR* folder, const WCHAR* name, const CWString& text) {
    CWString path(folder);
    EnsureTrailingBackslash(path);
    path.Append(name);
    CMMem utf8;
    std::int64_t length = 0;
    ConvertWideToUtf8(text.GetText(), text.GetLength(), utf8, &length);
    const bool written = WriteToolFile(path.GetText(), utf8.GetBlock(), length, true);
    OutputToolLine(context, written ? kOutputInfo : kOutputError, path.GetText(),
                   written ? kMsgAiDocWritten : kMsgAiDocNotWritten, path.GetText());
    return written;
}

void ExportClassLibraryForAI(CDocToolsContext& context, const WCHAR* source, const WCHAR* destination,
                             bool split, CSourceFileInfoList& list) {
    // The records leave the shared list first, so that none stays behind for the next run.
    CMPtrArray records;
    {
        // The lock covers only the transfer. The long export then works on its own array without
        // holding up other users of the list.
        CMSectionLock lock(list.GetLock());
        list.TakeAll(records);
    }
    CAddDocInterfaceInfoParam param;
    const CProjectTypeEntry* type = FindTypeOfFolder(context.host, source);
    CMTextArray paths, modules;
    if (!type) {
        OutputToolLine(context, kOutputError, nullptr, kMsgAiNoProjectType, source);
    } else if (CollectModuleFilesRecursive(source, paths, modules) == 0) {
        OutputToolLine(context, kOutputError, nullptr, kMsgAiNoLibraryFiles, source);
    } else {
        OutputToolLine(context, kOutputPlain, nullptr, kMsgAiLibraryStart, int(paths.GetCount()), source,
                       destination);
        context.host.RefreshOutputPane(kChannelBuild);
        CWString prefix;
        prefix.Format(u"quarr_%s", type->typeRecord->shortName);
        const WCHAR* title = type->typeRecord->caption;
        // Must come before DescribeLibrary, which passes param with these samples to each
        // document.
        MakeSamples(context, records, param);
        CSysClassSourceFileInfoArray infos;
        DescribeLibrary(context, paths, modules, param, infos);
        if (infos.GetCount() > 0)
            WriteLibraryManual(context, destination, prefix.GetText(), title, split, infos);
        // Freed only now, when the manual is written and nothing points into their texts. The
        // array holds plain pointers, so each info needs its own Destroy call.
        for (std::int64_t j = 0; j < infos.GetCount(); ++j) infos.GetAt(j)->Destroy();
        // Samples do not depend on the manual: they are written even when no library file gave a
        // description.
        if (param.m_samples.GetCount() > 0)
            WriteSamples(context, destination, prefix.GetText(), title, param);
        OutputToolLine(context, kOutputPlain, nullptr, kMsgAiExportDone);
    }
    // Reached from all three branches, so the records taken from the list are released even when
    // no project type or library file was found.
    for (std::int64_t i = 0; i < records.GetCount(); ++i)
        static_cast<CQuarrSourceFileAIInfo*>(records.GetAt(i))->Destroy();
}
