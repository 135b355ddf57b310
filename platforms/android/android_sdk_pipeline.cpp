// The steps of the SDK tool pipeline, each one tool run through the step runner with an argument list.
#include "platforms/android/android_sdk_pipeline.h"

#include <algorithm>

#include "base/file_path.h"
#include "base/folder_files.h"
#include "base/mem.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"
#include "system/child_process.h"

// Turns a generated Android project into a signed, aligned APK by running the SDK and JDK tools
// one after another. BuildApkWithSdkTools resets the log and error position, then runs one
// SdkPipeline, whose Run method fixes the order of the steps and stops at the first that fails.
// The steps pass data on through files in two emptied work folders and through members such as the
// library jar list, the R.java path and the secondary dex names, so a step relies on those before
// it. Tool runs go through Step, while a failed check writes its text with Fail.
const WCHAR* const kMultiDexSupportClasses[15] = {
    u"android/support/multidex/BuildConfig.class",
    u"android/support/multidex/MultiDex$V14$ElementConstructor.class",
    u"android/support/multidex/MultiDex$V14$ICSElementConstructor.class",
    u"android/support/multidex/MultiDex$V14$JBMR11ElementConstructor.class",
    u"android/support/multidex/MultiDex$V14$JBMR2ElementConstructor.class",
    u"android/support/multidex/MultiDex$V14.class",
    u"android/support/multidex/MultiDex$V19.class",
    u"android/support/multidex/MultiDex$V4.class",
    u"android/support/multidex/MultiDex.class",
    u"android/support/multidex/MultiDexApplication.class",
    u"android/support/multidex/MultiDexExtractor$1.class",
    u"android/support/multidex/MultiDexExtractor$ExtractedDex.class",
    u"android/support/multidex/MultiDexExtractor.class",
    u"android/support/multidex/ZipUtil$CentralDirectory.class",
    u"android/support/multidex/ZipUtil.class"};

// Works in place, so callers that must keep the original pass a copy: "a.b.C" with '/' becomes
// "a/b/C" and gives true, while a text without dots stays as it is and gives false.
bool ReplaceDotsInText(std::u16string& text, char16_t with) {
    bool replaced = false;
    for (char16_t& c : text)
        if (c == u'.') c = with, replaced = true;
    return replaced;
}

namespace {

// Shown in place of the dex tool's log when it ran out of method references (dx says "You may try
// using --multi-dex option.").
constexpr WCHAR kMultiDexHint[] =
    u"您的应用程序过大或者使用了过多的外部库,导致受到安卓操作系统的65535方法数目限制打包生成APK文件失败,"
    u"请启用本项目设置中的\"启用APK分包机制\"选项后重新编译.";

using Args = std::vector<std::u16string>;

// Paths are kept in backslash form inside the pipeline; these overloads turn them into the
// system's form just before they go to a tool or into a message.
std::u16string Os(const CWString& path) { return ToOsPathText(path.GetText()); }
std::u16string Os(const std::u16string& path) { return ToOsPathText(path.c_str()); }

// A folder that cannot be listed counts the same as an empty one, so optional project folders need
// no check of their own.
bool HasEntries(const CWString& folder) {
    std::vector<FolderEntry> entries;
    return ListFolder(ToOsPath(folder.GetText()), entries) && !entries.empty();
}

// Filter for ListFolderFiles; it looks at the file name alone, ignoring case, so the package
// folder that aapt puts R.java in doesn't matter.
bool IsNamedRJava(const WCHAR*, const WCHAR* name, const void*) { return _wcsicmp(name, u"R.java") == 0; }

// The pipeline's run: its request, tools, folders and the state between steps.
class SdkPipeline {
public:
    // Set, request, log, error position and context are held by reference, so they must outlive
    // the pipeline object.
    SdkPipeline(const CAndroidToolSet& set, const CAndroidSdkBuildRequest& request, CWString& log,
                std::int64_t& errorStart, SdkStepContext& context)
        : m_set(set), m_request(request), m_log(log), m_errorStart(errorStart), m_context(context) {}

    bool Run();

private:
    // Returns false in every case, so that a check can leave with "return Fail(...)" or end in
    // "found || Fail(...)". Formats without a placeholder use the empty default argument.
    bool Fail(const WCHAR* format, const WCHAR* argument = u"") {
        m_log.Format(format, argument);
        return false;
    }
    // Plain concatenation that adds no separator: the folder must end with a backslash or the name
    // must begin with one.
    CWString Below(const CWString& folder, const WCHAR* name) const {
        CWString path;
        path.InitConcatText(folder, name);
        return path;
    }
    bool Check();
    bool PrepareWorkFolders();
    void ListLibraries();
    bool Step(const WCHAR* name, const WCHAR* tool, Args args, int encoding, const CWString* folder = nullptr,
              std::vector<const WCHAR*> filters = {}, std::vector<std::pair<std::u16string, std::u16string>> secrets = {});
    Args ResourceOptions() const;
    bool FixRJava();
    bool WriteSourceList();
    bool CompileJava();
    bool MakeDex();
    bool MakeResourcePackage();
    bool MakeApk();
    bool AddSecondaryDexFiles();
    bool SignAndAlign();
    // The java command of a jar: the JVM options, then the rest.
    Args JavaArgs(const WCHAR* jar) const {
        // The JVM options have to stand first, because java hands whatever follows "-jar file" or
        // the main class to the program instead of reading it itself.
        Args args;
        AppendJavaVmOptions(args, m_request.jvmOptions.GetText(), jar);
        return args;
    }
    // The variable names here must be the same constants that SignAndAlign names on the command
    // line, or the signing tool finds no password. An empty key password falls back to the store
    // password.
    std::vector<std::pair<std::u16string, std::u16string>> Passwords() const {
        const CWString& key = m_request.keyPassword.IsEmpty() ? m_request.storePassword : m_request.keyPassword;
        return {{kStorePasswordVariable, m_request.storePassword.GetText()}, {kKeyPasswordVariable, key.GetText()}};
    }

    const CAndroidToolSet& m_set;
    const CAndroidSdkBuildRequest& m_request;
    CWString& m_log;
    std::int64_t& m_errorStart;
    SdkStepContext& m_context;
    // m_root and m_temp end with a backslash, m_gen and m_bin do not. Names put below the latter
    // two therefore start with a backslash, and cutting their prefix off a path takes one
    // character more than their length.
    CWString m_root, m_temp, m_gen, m_bin;
    // Set by Check when the folder has entries; ListLibraries, MakeResourcePackage and MakeApk
    // leave out the matching arguments when they are false.
    bool m_useAssets = false, m_useLibraries = false, m_useCompileOnly = false;
    Args m_libraryJars, m_compileOnlyJars;  // relative to the root, system form
    // Full path of the generated R class, set by FixRJava and read by WriteSourceList.
    CWString m_rJava;
    // Bare file names inside m_gen, without classes.dex; filled by MakeDex for a multi-dex build
    // only.
    Args m_secondaryDex;
};

// Tests the inputs before any work folder is touched. It also sets m_root and the three folder
// flags, so it must run first. An invalid tool set or a stop request gives false without a text.
bool SdkPipeline::Check() {
    if (!m_set.valid) return false;
    m_root.Assign(m_request.root.GetText());
    if (!m_root.EndsWithChar(u'\\')) m_root.AppendBackslash();
    // The emptiness test reads the request's own root, since m_root has already been given its
    // final backslash here.
    if (m_request.root.IsEmpty() || !PathExists(m_root.GetText()))
        return Fail(u"所提供的项目根目录\"%s\"为空或不存在", Os(m_request.root).c_str());
    if (!PathExists(Below(m_root, m_request.sourceFolder.GetText()).GetText()))
        return Fail(u"项目根目录下所指定的程序源文件子目录\"%s\"为空或不存在", m_request.sourceFolder.GetText());
    // The main and the extra resource folders must all exist, because ResourceOptions passes each
    // of them to aapt unconditionally.
    std::vector<std::u16string> resources = {m_request.resourceFolder.GetText()};
    resources.insert(resources.end(), m_request.extraResourceFolders.begin(), m_request.extraResourceFolders.end());
    for (const std::u16string& folder : resources)
        if (!PathExists(Below(m_root, folder.c_str()).GetText()))
            return Fail(u"项目根目录下所指定的程序资源子目录\"%s\"为空或不存在", Os(folder).c_str());
    // These three folders are optional: a missing or empty one is no error and only drops its tool
    // arguments.
    m_useAssets = HasEntries(Below(m_root, m_request.assetFolder.GetText()));
    m_useLibraries = HasEntries(Below(m_root, m_request.libraryFolder.GetText()));
    m_useCompileOnly = HasEntries(Below(m_root, m_request.compileOnlyFolder.GetText()));
    if (!PathExists(Below(m_root, u"AndroidManifest.xml").GetText()))
        return Fail(u"在项目根目录下未找到Android清单文件\"%s\"", u"AndroidManifest.xml");
    if (m_request.outputPath.IsEmpty()) return Fail(u"所欲输出的APK文件名不能为空");
    if (m_request.keyStore.IsEmpty() || !PathExists(m_request.keyStore.GetText()))
        return Fail(u"所提供的签名证书文件名\"%s\"为空或不存在", Os(m_request.keyStore).c_str());
    if (m_request.keyAlias.IsEmpty()) return Fail(u"未提供签名证书的别名");
    if (m_request.storePassword.IsEmpty()) return Fail(u"未提供签名证书的访问密码");
    return !m_context.IsStopped();
}

// Both folders must start out empty: a leftover R.java would break the single-match rule of
// FixRJava, old .dex files would be picked up as secondary ones, and old classes in m_bin would
// end up in the new dex.
bool SdkPipeline::PrepareWorkFolders() {
    m_temp.Assign(m_set.tempFolder.GetText());
    if (!m_temp.EndsWithChar(u'\\')) m_temp.AppendBackslash();
    m_gen = Below(m_temp, u"_temp_gen_");
    m_bin = Below(m_temp, u"_temp_bin_");
    // Each folder is emptied and then created if need be, with a stop check after each, as
    // deleting a large tree can take long.
    for (const CWString* folder : {&m_gen, &m_bin}) {
        if (!DeleteFolderTree(folder->GetText(), kDeleteContentsOnly))
            return Fail(u"清理工作子目录\"%s\"中的原有内容失败", Os(*folder).c_str());
        if (!CreateFolderTree(folder->GetText())) return Fail(u"创建工作子目录\"%s\"失败", Os(*folder).c_str());
        if (m_context.IsStopped()) return false;
    }
    return true;
}

// Needs the flags from Check and must run before ResourceOptions, CompileJava and MakeDex, which
// read the two jar lists.
void SdkPipeline::ListLibraries() {
    const std::pair<bool, Args*> lists[] = {{m_useLibraries, &m_libraryJars}, {m_useCompileOnly, &m_compileOnlyJars}};
    const CWString* folders[] = {&m_request.libraryFolder, &m_request.compileOnlyFolder};
    for (int i = 0; i < 2; ++i) {
        if (!lists[i].first) continue;
        CMTextArray jars;
        ListFolderFilesByExt(Below(m_root, folders[i]->GetText()).GetText(), false, u".jar", jars);
        // Cutting off the root's length makes the path relative: with the root "C:\p\" (5
        // characters), "C:\p\libs\a.jar" becomes "libs\a.jar" before the conversion. The tools
        // find it because Step runs them in the root by default.
        for (std::int64_t k = 0; k < jars.GetCount(); ++k)
            lists[i].second->push_back(Os(std::u16string(jars.GetAt(k) + m_root.GetLength())));
        // Sorting makes the class path and the tool arguments independent of the order in which
        // the folder is listed.
        std::sort(lists[i].second->begin(), lists[i].second->end());
    }
}

bool SdkPipeline::Step(const WCHAR* name, const WCHAR* tool, Args args, int encoding, const CWString* folder,
                       std::vector<const WCHAR*> filters, std::vector<std::pair<std::u16string, std::u16string>> secrets) {
    SdkStepRun run;
    run.stepName = name;
    run.tool = tool;
    run.args = std::move(args);
    // Without a folder of its own a tool runs in the project root, which is what the relative
    // paths for sources, resources, libraries and the manifest rest on.
    run.folder = (folder ? *folder : m_root).GetText();
    run.encoding = encoding;
    run.errorFilters = std::move(filters);
    run.secrets = std::move(secrets);
    return RunSdkStep(m_context, run);
}

// Shared by the step that generates R.java and the one that packs the resources. Both must see the
// same folders in the same order, or the IDs compiled into the classes would not match those in
// the package.
Args SdkPipeline::ResourceOptions() const {
    Args args;
    // Without this switch aapt rejects resources that exist only in an extra folder and not in the
    // base one.
    if (!m_request.extraResourceFolders.empty()) args.push_back(u"--auto-add-overlay");
    args.insert(args.end(), {u"-S", Os(m_request.resourceFolder)});
    for (const std::u16string& folder : m_request.extraResourceFolders) args.insert(args.end(), {u"-S", Os(folder)});
    args.insert(args.end(), {u"-M", u"AndroidManifest.xml", u"-I", Os(m_set.androidJar)});
    for (const std::u16string& jar : m_libraryJars) args.insert(args.end(), {u"-I", jar});
    return args;
}

// aapt's R class is made not final, so that library R classes may derive from it.
bool SdkPipeline::FixRJava() {
    CMTextArray found;
    ListFolderFiles(m_gen.GetText(), true, found, IsNamedRJava, nullptr);
    // Exactly one match is required, because with several it would be unclear which class to patch
    // and compile.
    if (found.GetCount() != 1) return Fail(u"步骤\"生成资源ID\"执行后未找到所生成的\"R.java\"文件或找到多个");
    m_rJava.Assign(found.GetAt(0));
    CMMem bytes;
    if (bytes.LoadFile(m_rJava.GetText()) < 0) return Fail(u"读入所创建的R.java文件失败");
    const std::string_view text(reinterpret_cast<const char*>(bytes.GetBlock()), static_cast<std::size_t>(bytes.GetSize()));
    constexpr std::string_view kFinalClass = "final class R";
    std::size_t at = 0;
    // A match counts only with a blank or control character on both sides, so "final class Ra" is
    // passed over. Nested classes such as "final class attr" don't contain the searched text at
    // all. The search resumes behind a rejected match, and on success "at" stays on the accepted
    // one.
    while ((at = text.find(kFinalClass, at)) != std::string_view::npos) {
        const std::size_t end = at + kFinalClass.size();
        if (at > 0 && static_cast<unsigned char>(text[at - 1]) < '!' && end < text.size() &&
            static_cast<unsigned char>(text[end]) < '!')
            break;
        at = end;
    }
    if (at == std::string_view::npos) return Fail(u"无效的R.java文件");
    // Drops the six characters of "final ": in "public final class R {" the match is at 7, so
    // "public " is joined with the text from 13 on, giving "public class R {".
    const std::string fixed = std::string(text.substr(0, at)) + std::string(text.substr(at + 6));
    if (!WriteFileBytes(m_rJava.GetText(), fixed.data(), static_cast<std::int64_t>(fixed.size())))
        return Fail(u"修正后写回R.java文件失败");
    return true;
}

// The Java sources below the source folder and the R class, one a line, each in double quotes so that
// a path with blanks stays one argument of javac.
bool SdkPipeline::WriteSourceList() {
    // Paths are written relative to the root because javac runs there. A source folder without any
    // .java file is an error, even though R.java alone could be compiled.
    CMTextArray sources;
    ListFolderFilesByExt(Below(m_root, m_request.sourceFolder.GetText()).GetText(), true, u".java", sources);
    if (sources.GetCount() == 0)
        return Fail(u"在源文件子目录\"%s\"中未找到任何java源文件", Os(m_request.sourceFolder).c_str());
    std::u16string list;
    auto add = [&list](const std::u16string& path) { list += u"\"" + Os(path) + u"\"\r\n"; };
    for (std::int64_t i = 0; i < sources.GetCount(); ++i) add(sources.GetAt(i) + m_root.GetLength());
    CWString relative;
    // R.java lies in m_gen, outside the folder given as -sourcepath, so it has to be listed
    // explicitly.
    add(MakeRelativeFilePath(m_root.GetText(), m_rJava.GetText(), relative));
    const std::string bytes = Utf16ToUtf8(list.data(), list.size());
    if (!WriteFileBytes(Below(m_temp, u"_src_files_lst_.txt").GetText(), bytes.data(), static_cast<std::int64_t>(bytes.size())))
        return Fail(u"写出待编译源文件列表失败");
    return true;
}

// Compiles the listed files into m_bin, with one version text for both -source and -target. The
// boot class path makes the platform classes come from android.jar instead of the JDK.
bool SdkPipeline::CompileJava() {
    const std::u16string version = m_set.requiredJdkVersion.GetText();
    Args args = {m_request.debug ? u"-g" : u"-g:none", u"-nowarn", u"-encoding", u"utf-8", u"-source", version,
                 u"-target", version, u"-bootclasspath", Os(m_set.androidJar), u"-sourcepath",
                 Os(m_request.sourceFolder), u"-d", Os(m_bin)};
    // The compile-only jars are used here and nowhere else: javac can resolve their classes, but
    // neither the dex step nor the APK step receives them.
    if (!m_libraryJars.empty() || !m_compileOnlyJars.empty()) {
        std::u16string classPath;
        for (const Args* jars : {&m_libraryJars, &m_compileOnlyJars})
            for (const std::u16string& jar : *jars) classPath += (classPath.empty() ? u"" : u":") + jar;
        args.insert(args.end(), {u"-classpath", classPath});
    }
    args.push_back(u"@" + Os(Below(m_temp, u"_src_files_lst_.txt")));
    // The step runner gets the error position only while javac runs, so no other tool can change
    // it. After a failed compilation it is left for the caller, after a good one it goes back to
    // -1.
    m_context.errorStart = &m_errorStart;
    const bool compiled = Step(u"编译Java源文件", m_set.GetTool(kToolSlotJavac), std::move(args), kOutputSystemCodePage,
                               nullptr, {u" javac <options>", u"-help "});
    m_context.errorStart = nullptr;
    if (compiled) m_errorStart = -1;
    return compiled;
}

// Converts the classes and library jars to dex files in m_gen. A filled D8 slot selects D8,
// otherwise dx runs; their switches differ, so the argument list branches at nearly every step.
bool SdkPipeline::MakeDex() {
    const bool d8 = !m_set.tools[kToolSlotD8].IsEmpty();
    const CWString& dexJar = m_set.tools[d8 ? kToolSlotD8 : kToolSlotDx];
    Args args = JavaArgs(dexJar.GetText());
    if (d8)
        args.insert(args.end(), {u"-cp", Os(dexJar), u"com.android.tools.r8.D8"});
    else
        args.insert(args.end(), {u"-jar", Os(dexJar)});
    if (m_request.debug) args.push_back(u"--debug");
    // D8 compiles in debug mode unless told otherwise, so a release build must say so; dx has no
    // such switch.
    if (d8 && !m_request.debug) args.push_back(u"--release");
    if (d8)
        args.insert(args.end(), {u"--lib", Os(m_set.androidJar)});
    else
        args.push_back(u"--dex");
    // The list names the classes that must be in classes.dex, since Android versions before 5.0
    // load only that file at start. The fixed support classes come first, then the request's:
    // "com.a.Main" becomes "com/a/Main.class".
    if (m_request.multiDex) {
        std::u16string list;
        for (const WCHAR* support : kMultiDexSupportClasses) list += std::u16string(support) + u"\r\n";
        // The loop takes a copy of each name, because the replacement works in place and the
        // request is const.
        for (std::u16string name : m_request.mainDexClasses) {
            ReplaceDotsInText(name, u'/');
            list += name + u".class\r\n";
        }
        const CWString listPath = Below(m_temp, u"_main_dex_lst_.txt");
        const std::string bytes = Utf16ToUtf8(list.data(), list.size());
        if (!WriteFileBytes(listPath.GetText(), bytes.data(), static_cast<std::int64_t>(bytes.size())))
            return Fail(u"APK分包时写出位于主Dex中的类文件名列表失败");
        if (d8)
            args.insert(args.end(), {u"--main-dex-list", Os(listPath), u"--output", Os(m_gen)});
        else
            args.insert(args.end(), {u"--multi-dex", u"--main-dex-list=" + Os(listPath), u"--output=" + Os(m_gen)});
    } else if (d8) {
        // D8 gets a folder and names classes.dex itself, while dx without multi-dex gets the full
        // file name.
        args.insert(args.end(), {u"--output", Os(m_gen)});
    } else {
        args.push_back(u"--output=" + Os(Below(m_gen, u"\\classes.dex")));
    }
    if (d8) {
        // D8 takes archives and files, not a folder of classes, so the content of m_bin is first
        // stored uncompressed in one jar. "-C" makes the entry names start at the package folder.
        // dx reads the folders directly.
        const CWString binJar = Below(m_temp, u"_bin.jar");
        if (!Step(u"打包所生成的类代码", m_set.GetTool(kToolSlotJar), {u"cf0", Os(binJar), u"-C", Os(m_bin), u"."},
                  kOutputSystemCodePage, &m_temp))
            return false;
        args.push_back(Os(binJar));
        args.insert(args.end(), m_libraryJars.begin(), m_libraryJars.end());
    } else {
        args.push_back(Os(m_bin));
        if (!m_libraryJars.empty()) args.push_back(Os(m_request.libraryFolder));
    }
    if (!Step(u"生成DEX文件", m_set.GetTool(kToolSlotJava), std::move(args), kOutputUtf8)) {
        // The view points into the log's own buffer, so both searches must be finished before the
        // hint replaces that text. A stopped run keeps its log.
        const std::u16string_view text(m_log.GetText());
        if (!m_context.IsStopped() && (text.find(u"using multi-dex") != std::u16string_view::npos ||
                                       text.find(u"using --multi-dex") != std::u16string_view::npos))
            m_log.Assign(kMultiDexHint);
        return false;
    }
    if (!m_request.multiDex) return true;
    CMTextArray dexFiles;
    ListFolderFilesByExt(m_gen.GetText(), false, u".dex", dexFiles);
    bool mainFound = false;
    for (std::int64_t i = 0; i < dexFiles.GetCount(); ++i) {
        // Cuts the folder and the backslash after it, which m_gen does not include, leaving a bare
        // name such as "classes2.dex".
        const std::u16string name = dexFiles.GetAt(i) + m_gen.GetLength() + 1;
        if (name == u"classes.dex")
            mainFound = true;
        else
            m_secondaryDex.push_back(name);
    }
    std::sort(m_secondaryDex.begin(), m_secondaryDex.end());
    // Secondary files without a classes.dex are useless, as the system starts from that one, so
    // its absence fails the step even though the tool reported success.
    return mainFound || Fail(u"进行mutil-dex分包失败");
}

bool SdkPipeline::MakeResourcePackage() {
    // "-f" lets aapt overwrite an existing package; the file becomes the "-z" input of MakeApk.
    Args args = {u"p", u"-f", u"-F", Os(Below(m_gen, u"\\resources.ap_"))};
    const Args options = ResourceOptions();
    args.insert(args.end(), options.begin(), options.end());
    if (m_useAssets) args.insert(args.end(), {u"-A", Os(m_request.assetFolder)});
    args.push_back(u"--no-version-vectors");
    return Step(u"生成资源包", m_set.GetTool(kToolSlotAapt), std::move(args), kOutputUtf8);
}

// Joins the resource package, classes.dex and the non-Java files of the source folder into one
// APK. "-u" leaves it unsigned, because secondary dex files may still be added and SignAndAlign
// signs it later.
bool SdkPipeline::MakeApk() {
    const WCHAR* sdklib = m_set.GetTool(kToolSlotSdklib);
    Args args = JavaArgs(sdklib);
    args.insert(args.end(), {u"-cp", Os(std::u16string(sdklib)), u"com.android.sdklib.build.ApkBuilderMain",
                             Os(Below(m_gen, u"\\_unsigned.apk")), u"-u", u"-z", Os(Below(m_gen, u"\\resources.ap_")),
                             u"-f", Os(Below(m_gen, u"\\classes.dex")), u"-rf", Os(m_request.sourceFolder)});
    if (m_request.debug) args.push_back(u"-d");
    // A library folder may hold only native libraries: it then passes "-nf" for them but no "-rj",
    // which is meant for resources inside jars.
    if (m_useLibraries) {
        if (!m_libraryJars.empty()) args.insert(args.end(), {u"-rj", Os(m_request.libraryFolder)});
        args.insert(args.end(), {u"-nf", Os(m_request.libraryFolder)});
    }
    return Step(u"生成APK文件", m_set.GetTool(kToolSlotJava), std::move(args), kOutputUtf8, nullptr,
                {u"THIS TOOL IS DEPRECATED"});
}

// aapt stores each file under the path it is given, so the step runs in m_gen with bare names to
// put the dex files at the top level of the APK. It must come before signing, as it changes the
// archive.
bool SdkPipeline::AddSecondaryDexFiles() {
    Args args = {u"add", u"_unsigned.apk"};
    args.insert(args.end(), m_secondaryDex.begin(), m_secondaryDex.end());
    return Step(u"加入分包DEX文件", m_set.GetTool(kToolSlotAapt), std::move(args), kOutputUtf8, &m_gen);
}

// apksigner signs the aligned APK; jarsigner signs before the alignment. The passwords reach the tool
// through its environment only.
bool SdkPipeline::SignAndAlign() {
    const CWString unsignedApk = Below(m_gen, u"\\_unsigned.apk");
    const std::u16string storeEnv = kStorePasswordVariable, keyEnv = kKeyPasswordVariable;
    // The order depends on the tool: apksigner's signature can cover the whole file, so aligning
    // afterwards would break it. jarsigner signs the single entries and rewrites the archive, so
    // alignment has to follow it.
    if (!m_set.tools[kToolSlotApksigner].IsEmpty()) {
        const CWString aligned = Below(m_gen, u"\\_aligned.apk");
        if (!Step(u"对齐APK文件", m_set.GetTool(kToolSlotZipalign), {u"-f", u"4", Os(unsignedApk), Os(aligned)},
                  kOutputSystemCodePage))
            return false;
        Args args = JavaArgs(m_set.GetTool(m_set.tools[kToolSlotD8].IsEmpty() ? kToolSlotDx : kToolSlotD8));
        // Only the names of the environment variables appear in the arguments; the values go to
        // Step as secrets. The final APK is written here, from the aligned copy.
        args.insert(args.end(), {u"-jar", Os(m_set.tools[kToolSlotApksigner]), u"sign", u"--ks", Os(m_request.keyStore),
                                 u"--ks-key-alias", m_request.keyAlias.GetText(), u"--ks-pass", u"env:" + storeEnv,
                                 u"--key-pass", u"env:" + keyEnv, u"--out", Os(m_request.outputPath), Os(aligned)});
        return Step(u"签名APK文件", m_set.GetTool(kToolSlotJava), std::move(args), kOutputUtf8, nullptr, {}, Passwords());
    }
    const CWString unaligned = Below(m_gen, u"\\_unaligned.apk");
    if (!Step(u"签名APK文件", m_set.GetTool(kToolSlotJarsigner),
              {u"-digestalg", u"SHA1", u"-sigalg", u"SHA1withRSA", u"-keystore", Os(m_request.keyStore), u"-signedjar",
               Os(unaligned), Os(unsignedApk), u"-storepass:env", storeEnv, u"-keypass:env", keyEnv,
               m_request.keyAlias.GetText()},
              kOutputSystemCodePage, nullptr, {}, Passwords()))
        return false;
    // zipalign moves only the data of uncompressed entries to 4-byte boundaries and leaves their
    // content alone, so the jar signature stays valid.
    return Step(u"对齐APK文件", m_set.GetTool(kToolSlotZipalign), {u"-f", u"4", Os(unaligned), Os(m_request.outputPath)},
                kOutputSystemCodePage);
}

// The jar lists must be filled before the first ResourceOptions call. The chain of "||" then keeps
// the order and skips all later steps after a failure.
bool SdkPipeline::Run() {
    if (!Check() || !PrepareWorkFolders()) return false;
    ListLibraries();
    Args idArgs = {u"p", u"-f", u"-m", u"-J", Os(m_gen)};
    const Args options = ResourceOptions();
    idArgs.insert(idArgs.end(), options.begin(), options.end());
    if (!Step(u"生成资源ID", m_set.GetTool(kToolSlotAapt), std::move(idArgs), kOutputUtf8) || !FixRJava() ||
        !WriteSourceList() || !CompileJava() || !MakeDex() || !MakeResourcePackage() || !MakeApk())
        return false;
    if (m_request.multiDex && !AddSecondaryDexFiles()) return false;
    // The old APK is removed only once everything before signing has succeeded, so an earlier
    // failure leaves it in place, while a failed signing doesn't leave it there to be taken for
    // the new one. The result of the removal is not checked.
    RemoveFileEntry(ToOsPath(m_request.outputPath.GetText()));
    return SignAndAlign();
}

}  // namespace

bool BuildApkWithSdkTools(const CAndroidToolSet& set, const CAndroidSdkBuildRequest& request, CWString& log,
                          std::int64_t& errorStart, bool verbose, ToolProgressRecord* progress,
                          const std::atomic<std::intptr_t>* stopFlag, double* toolSeconds) {
    // Log and error position are reset before the checks, so a run that fails early shows nothing
    // from the previous build.
    log.Free();
    errorStart = -1;
    SdkStepContext context;
    context.log = &log;
    context.verbose = verbose;
    context.progress = progress;
    context.stopFlag = stopFlag;
    context.toolSeconds = toolSeconds;
    return SdkPipeline(set, request, log, errorStart, context).Run();
}
