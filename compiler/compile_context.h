// CPrgCompileContext: the state of one run of the compiler front end, built by the back end on its own
// stack: the abort flag, the documents, the environment, the document walker and the counters and tables
// the passes share. The passes are its operations; the driver runs them in a fixed order.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ptr_array.h"
#include "base/wstring.h"
#include "compiler/body_references.h"
#include "compiler/compile_doc_walker.h"
#include "compiler/compile_environment.h"
#include "compiler/document_turns.h"
#include "compiler/embedded_macros.h"
#include "compiler/local_scope_index.h"
#include "compiler/member_name_index.h"
#include "compiler/out_name_registry.h"
#include "model/compile/compile_helper.h"

class CCompileOutput;
class CPrgDataType;
class CPrgDebugInfo;
class CMStringSortArray;
class CPrgDocData;
class CPrgDocDataGroup;
class CPrgElement;
class CPrgElementCompilingData;
class CPrgElementGroup;
class CPrgEmbeddedMark;
class CSeenNames;
class CSourceFileCopies;
class CUniqueStringArray;
struct CDataTypeRef;
struct CExplicitOutNames;
struct CSameNamePackages;
struct FOLD_NUMBER;
struct TEMPLATE_REPLACEMENT;

inline constexpr int kConversionTypeCount = 10;

// Answers of a flow visitor: go on along the path, the path is done, the whole walk fails.
inline constexpr int kFlowGoOn = 0, kFlowPathDone = 1, kFlowFail = 2;
// Sees every statement of a path, and null at the end of the method.
using FlowVisitor = std::function<int(CPrgElement* statement)>;

// Seconds spent in each step of the two pass sequences, by position, when a caller asks for them.
struct CPassTimings {
    std::vector<double> declarationSteps;
    std::vector<double> mainSteps;
};
// Alternative names the debug-information pass keeps for the document of their template base, in
// ascending name order.
using PendingDebugNames = std::map<std::u16string, CPrgElement*>;

// Classes already seen by a pass over base-class chains.
using CClassSet = std::unordered_set<const CPrgElement*>;
// The classes on the path of the instance-depth computation, outermost first.
using CClassStack = std::vector<CPrgElement*>;
// Uses of deprecated declarations already reported: (using element, used element).
using CDeprecatedUses = std::set<std::pair<const CPrgElement*, const CPrgElement*>>;

class CPrgCompileContext {
public:
    // The abort flag is the back end's; another thread may set it while the passes run.
    CPrgCompileContext(const std::atomic<std::int64_t>* abortFlag, CPrgDocDataGroup* documents,
                       const CCompileEnvironment* environment);
    CPrgCompileContext(const CPrgCompileContext&) = delete;
    CPrgCompileContext& operator=(const CPrgCompileContext&) = delete;

    // The counters back to 1, no default base class, both conversion-method tables cleared, the output
    // names back to the seeded state.
    void Reset();
    bool IsAborted() const { return abortFlag && abortFlag->load(std::memory_order_relaxed) != 0; }
    ICompileHelper* GetHelper() const { return environment->helper; }
    // 1 Java, 3 C++, 4 Go; 0 when the project type has no target-language block.
    int GetTargetLanguage() const;
    // 变整数 (4) read as 长整数 with the wide-integer flag, else as 整数; other type ids unchanged.
    int ReadVariableInteger(int typeId) const;
    bool HasTargetTrait(std::uint64_t trait) const { return (environment->targetTraits & trait) != 0; }

    // The pass sequences (compile_driver.cpp).
    bool RunFrontEndPasses(CSourceFileCopies& copies, bool includeExcluded, CCompileOutput& output);
    void RunDeclarationPasses(CSourceFileCopies& copies);

    // Document and element preparation (doc_preparation.cpp).
    // Gives every compiled document new compiling data and checks its package, last document first;
    // a document without a valid package leaves the compile.
    void BuildDocCompilingData();
    // Clears or removes a misplaced element or one whose statements do not parse, trims its texts;
    // answers a walker result.
    int PrepareElement(CPrgElement* element);
    // Declaration step 2: the compile conditions and the preparation of every element.
    void PrepareElements();
    void PrepareDocument(std::int64_t index);  // the same for the document at that index
    // The one class the parsed type names from the package; null when none (message 183) or several
    // (message 107 and one 109 per candidate). Messages only with a report element.
    CPrgElement* ResolveClass(const CPrgElement* contextPackage, const CPrgDataType& type,
                              CPrgElement* reportElement, bool excludeTemplateBases);
    // The text parsed as a data type (变整数 read by the wide-integer flag) and resolved without template
    // bases.
    CPrgElement* ResolveClassByName(const CPrgElement* contextPackage, const WCHAR* text,
                                    CPrgElement* reportElement);
    // A class name as written inside the element; a copy of a template base naming the template base
    // names the class it was copied into.
    CPrgElement* ResolveClassForElement(const WCHAR* text, CPrgElement* element, bool report);
    // The element's "@编译条件" records are met by the environment's condition macros (message 303 for
    // a condition that names no valid macro).
    bool CheckCompileCondition(CPrgElement* element);
    // "rr_" and the next number of the compile.
    const WCHAR* NewTempName(CWString& buffer);

    // Declaration passes (declare_elements.cpp, declare_classes.cpp).
    // Step 4: drops comment lines and invalid names and records, turns "@begin" blocks into embedded code
    // and gives every element that stays fresh compiling data; answers a walker result.
    int DeclareElement(CPrgElement* element, std::int64_t* scratch);
    void DeclareElements();
    void DeclareDocument(std::int64_t index);
    // Steps 2 and 4 of a compile that copies no documents between them, each document declared right
    // after it is prepared, with every message as the two walks give them.
    void PrepareAndDeclareElements();
    // Step 5: a class named like its package, or a second class of one full name, is reported and removed.
    void RemoveDuplicateClasses();
    // Message 97 on the element, 99 on the other.
    void ReportDuplicateName(CPrgElement* element, CPrgElement* other);
    // Step 6: constant classes get their types and have their members checked; template bases are marked.
    void CheckConstAndTemplateClass(CPrgElement* cls, CPrgElementCompilingData* data);
    void CheckConstAndTemplateClasses();
    // Step 8: the alias category of a class; an embedded target line becomes a one-leaf line of its code
    // with the embedded-code bit, or defines a macro (messages 404 to 410). Answers a walker result.
    int DefineEmbeddedLine(CPrgElement* element, CPrgElementCompilingData* data, std::int64_t index);
    void DefineEmbeddedLines();
    // Step 9: the "@m<...>" macro references of every embedded code line expanded (messages 236 and 411
    // to 415). Answers a walker result.
    int ExpandMacroReferences(CPrgElement* element, CPrgElementCompilingData* data, std::int64_t index);
    void ExpandAllMacroReferences();
    // The defining line of a macro: in the class given, else in the class that holds fromElement and then
    // outside every class; null when none.
    CPrgElement* FindMacroByName(const WCHAR* name, const CPrgElement* cls, const CPrgElement* fromElement);

    // Template classes (template_instantiation.cpp, template_copy.cpp).
    // Step 7: a class with "@模板实现类" takes the members, attributes and base class of its template
    // bases with the template types replaced (messages 132, 215 to 217, 383 to 388, 395, 396, 400);
    // counter is the document's next copy number.
    void InstantiateTemplateClass(CPrgElement* cls, CPrgElementCompilingData* data, std::uint64_t* counter);
    void InstantiateTemplateClasses();
    // Fresh compiling data for an element copied from the template base, its type with the template
    // types and the template base itself replaced.
    void SetUpCopiedElement(CPrgElement* implementation, CPrgElement* templateBase, CPrgElement* copy,
                            std::uint64_t sourceId);
    // The template types and the template base's own name in a native text replaced; the classes the
    // name placeholders stand for go to elements. False when nothing was replaced.
    bool SubstituteNativeNames(const WCHAR* text, CPrgElement* implementation, CPrgElement* templateBase,
                               CMPtrArray& elements, CWString& out);

    // Member declarations (member_declarations.cpp, initial_values.cpp).
    // Step 12: property members, the data type, the initial value and the reference rules of a
    // declaration; a class's constructor, destructor and base class.
    void ResolveMemberDeclaration(CPrgElement* element, CPrgElementCompilingData* data);
    // Steps 10 and 12 in one walk: every method body loses its empty and comment-only statement lines
    // (TidyMethodBody) as the walk reaches the method, and every declaration is resolved.
    void TidyBodiesAndResolveMemberDeclarations();
    // Step 13: a constant named as initial value converted to the variable's type; base-class cycles
    // reported once (118, 119) and cut. ended holds the classes whose chain is known to end.
    void CheckInitialConstantAndBaseCycle(CPrgElement* element, CPrgElementCompilingData* data,
                                          CClassSet& ended);
    void CheckInitialConstantsAndBaseCycles();
    // The resolved data type of a constant, variable or method (messages 106, 321, 389, the type
    // parser's and the class look-up's); false when it failed.
    bool ResolveDeclaredType(CPrgElement* element, CDataTypeRef& type);
    // The initial value of a constant or variable of a resolved type checked and normalised; false
    // when it was refused (its value text is then cleared).
    bool CheckInitialValue(CPrgElement* element, CPrgElementCompilingData* data, CDataTypeRef& type);

    // Names and values (name_resolution.cpp, value_conversion.cpp, type_helpers.cpp).
    using MemberFilter = CElementTestRef;
    // The declaration a value text names from the element's class: a local or a member of the class
    // chain, or with points a member of the class named before the last point; null when none.
    CPrgElement* FindConstantForValue(CPrgElement* element, const WCHAR* text);
    // The first member of the searched class or its bases, nearest first, that the accessing class may
    // see and the filter accepts.
    CPrgElement* FindFirstMember(const CPrgElement* searched, const CPrgElement* accessing, const WCHAR* name,
                                 std::uint32_t hash, bool ignoreAccess, MemberFilter filter);
    // A constant or variable of the class chain, or a property method: mode 0 finds read methods, 1
    // write methods of objects and read methods of static members, 2 write methods. In a static context
    // only constants and static members count.
    CPrgElement* FindMemberInClassChain(const CPrgElement* accessing, const CPrgElement* searched,
                                        const WCHAR* name, std::uint32_t hash, bool ignoreAccess,
                                        bool staticContext, int mode, bool classMethodsToo);
    // The local declared before the element, else the member of its class chain; the static context is
    // that of the enclosing method.
    CPrgElement* FindNameInScope(const CPrgElement* accessing, const CPrgElement* element, const WCHAR* name,
                                 std::uint32_t hash, bool ignoreAccess, int mode, bool classMethodsToo);
    // The first callable method of the class chain; failing that, with searchGlobal, the public static
    // methods of global classes: those of the package's documents first, then public global classes of
    // the others. candidates (when given) receives every method of the deciding step.
    CPrgElement* FindMethod(const CPrgElement* package, const CPrgElement* accessing,
                            const CPrgElement* searched, const WCHAR* name, std::uint32_t hash,
                            bool ignoreAccess, bool staticOnly, bool searchGlobal, CMPtrArray* candidates);
    // A method named plainly or by class path ("包.类.方法"); message 133 on reportElement when none.
    CPrgElement* FindMethodByPath(const CPrgElement* package, const CPrgElement* accessing, const WCHAR* path,
                                  bool ignoreAccess, CPrgElement* reportElement);
    // The method a call's name node names, from the node's class and method (messages 188, 377 with
    // 378 per candidate, 175 for an initialisation or clean-up method); null when none or ambiguous.
    CPrgElement* FindMethodByName(CPrgElement* nameNode, const CPrgElement* objectClass, bool staticAccess);
    // The method converting a value of one type to another: the registered text conversions for basic
    // types, else a to-conversion member of the source class, else a from-conversion member of the
    // target class; null when none.
    CPrgElement* FindConversionMethod(const CDataTypeRef& from, const CDataTypeRef& to) const;
    // 1 when the value of the source (a declaration or a statement node) converts to the target type;
    // messages 146, 288 and 289 on reportElement when one is given. In converting mode a statement node
    // for which a conversion method exists is replaced in its slot by a call of it (*replaced set).
    int CheckValueConversion(const CDataTypeRef& target, CPrgElement** slot, CPrgElement* reportElement,
                             bool converting = false, bool* replaced = nullptr);
    // The argument against the parameter's required and matching types; with converting mode the
    // conversion may insert a call. previous is the argument bound before it (the template-type rules).
    // Messages (231, 232, 234, 235, 146 to 149, 288) only with a report element.
    int CheckArgumentForParameter(CPrgElement* parameter, CPrgElement** slot, bool converting,
                                  CPrgElement* reportElement, CPrgElement* previous);
    // 1 when the literal parses as the source type, *lossy telling whether the target type loses its
    // value; 0 and message 194 (with a report element) when it does not parse.
    int CheckLiteralPrecision(int sourceType, int targetType, const WCHAR* text, bool* lossy,
                              CPrgElement* reportElement);

    // Global-class methods of the name in the package's documents (samePackage) or, when public, in the
    // other documents; classes of the searched chain are left out.
    void FindGlobalMethods(const CPrgElement* package, const CPrgElement* searched, const WCHAR* name,
                           std::uint32_t hash, bool samePackage, CMPtrArray& found, bool firstOnly);

    // The statement pass (expression_compile.cpp, dot_chain.cpp, operators.cpp, arithmetic_folding.cpp,
    // call_binding.cpp, commands.cpp).
    // Every statement line of every method compiled; a statement that fails is emptied.
    void CompileStatements();
    // Those of one method (its parameters and body, as the walk of every line visits them).
    void CompileMethodStatements(CPrgElement* method);
    // One statement line; always answers a walker's continue.
    int CompileStatement(CPrgElement* statement);
    // The method and class an element lies in (null where there is none). For a node of the statement
    // line being compiled they are the line's, known without climbing the tree from every leaf again.
    void FindPlaceOf(const CPrgElement* element, CPrgElement*& method, CPrgElement*& cls) const;
    // The statement line compiled once its place is known.
    int CompileStatementLine(CPrgElement* statement);
    // Compiles the node in *slot (which follows the node when it is replaced): 1 compiled, 0 failed
    // (reported). objectClass and staticAccess describe the part before a later part of a "." chain;
    // operandIndex (may be null) receives -1 when the part asks the chain to drop it.
    int CompileExprNode(CPrgElement** slot, CPrgElement* objectClass, bool staticAccess,
                        std::int64_t* operandIndex, bool methodReference);
    // The same for a node whose keyword-table id (-1 when none) the caller has looked up already.
    int CompileExprNodeWithId(CPrgElement** slot, int id, CPrgElement* objectClass, bool staticAccess,
                              std::int64_t* operandIndex, bool methodReference);
    int CompileLeafNode(CPrgElement* node, CPrgElement* objectClass, bool staticAccess,
                        std::int64_t* operandIndex, bool methodReference);
    int CompileDotChain(CPrgElement** slot, bool methodReference);
    // The leading parts of a "." chain that spell a class name: 1 with the class's index and the class,
    // 0 when there is none, -1 when several readings count (messages 191 and 192).
    int FindClassPrefix(CPrgElement* dot, std::int64_t* classIndex, CPrgElement** cls, bool methodReference);
    int CompileOperator(CPrgElement** slot, int id);
    int CompileMethodCall(CPrgElement** slot, CPrgElement* objectClass, bool staticAccess);
    int CompileCommand(CPrgElement** slot, int id);
    // A node that must name a basic type (kinds 0x10) or a class (0x20).
    int CompileTypeArgument(CPrgElement* node, std::uint64_t kinds);
    // The replacement of template type id in the class being instantiated; null when none (389, 386
    // and 387 reported).
    const TEMPLATE_REPLACEMENT* GetTemplateTypeReplacement(CPrgElement* node, int id);
    // Binds the argument of a method-matching parameter to the method it names.
    int BindMethodArgument(CPrgElement* argument, CPrgElement* templateMethod);
    int CheckMatchedMethod(CPrgElement* node, CPrgElement* provided, CPrgElement* templateMethod,
                           bool callFormAllowed);
    // Messages 184 or 185 naming the value (its type, else its text) and the target.
    void ReportConversionFailure(CPrgElement* node, CPrgElement* value, const CDataTypeRef& target);
    void ReportTextConversionFailure(CPrgElement* node, const WCHAR* text, const WCHAR* typeName);
    // The literal parsed by the value class of the type; message 194 on the node when it does not parse.
    int ParseNumberLiteral(int typeId, const WCHAR* text, FOLD_NUMBER& value, CPrgElement* node);
    // The same, delivered in the value class of the working type.
    int ParseNumberLiteralAs(int sourceType, const WCHAR* text, int workingType, FOLD_NUMBER& value,
                             CPrgElement* node);

    // Attributes (attribute_pass.cpp).
    // Declaration step 14: every attribute record of the element checked, converted and applied, or
    // removed with its message; answers a walker result.
    int CheckElementAttributes(CPrgElement* element, CPrgElementCompilingData* data, std::int64_t index);
    void CheckAllElementAttributes();
    // The replacement of a global or project convention name; null when the text is empty or unknown.
    const WCHAR* LookupConventionName(const WCHAR* text) const;
    // True when no point-separated part of the name is a forbidden name; else message 266 for the first.
    bool CheckForbiddenNameParts(CPrgElement* element, const WCHAR* dottedName);

    // Classes and their relations (class_relations.cpp).
    // The class's base class: its base-class text resolved (messages 110 to 114 for a basic type, a
    // constant class on the wrong side or a sealed base), else the default base class; null when none.
    CPrgElement* ResolveBaseClass(CPrgElement* cls, bool excludeTemplateBases);
    // The first valid "类_初始化" and "类_清理" methods of the class (messages 120 to 122 for the others
    // when report is set).
    void FindConstructorAndDestructor(CPrgElement* cls, CPrgElement** constructor, CPrgElement** destructor,
                                      bool report);
    // Renames the constructor and destructor to the class name, "_" and their own name.
    void NameConstructorAndDestructor(CPrgElement* cls);
    // Follows the base classes from cls; a chain that comes back to a class it passed is reported (118 on
    // the first class, 119 on each further one) and cut before the repetition. The classes passed join
    // ended, where a later chain stops.
    void BreakBaseClassCycle(CPrgElement* cls, CClassSet& ended);

    // Duplicate names and overrides (duplicate_names.cpp).
    // Step 15: the names of every top-level class of the compiled documents, template bases passed over;
    // one set of global-method keys serves the whole compile.
    void CheckAllClassNames();
    // The class's members against each other, the class's name, the inherited members (overrides of
    // virtual methods: 100 to 105), every method's parameters and blocks, and, for a global class, its
    // global methods against the keys ("package.method") with the parallel list of the first methods (98).
    void CheckClassNames(CPrgElement* cls, CPrgElementCompilingData* data, CUniqueStringArray& keys,
                         CMPtrArray& methods);
    void CheckGlobalMethodNames(CPrgElement* cls, CUniqueStringArray& keys, CMPtrArray& methods);
    // An inherited member whose name a member of the class itself took: an override of a virtual method,
    // or a duplicate name.
    void CheckInheritedName(CPrgElement* cls, CPrgElement* base, CPrgElement* inherited, CPrgElement* own);
    // The position of the first declaration seen that takes the name from this one, -1 when none; a
    // property read and write method of one name pass, with 423 and 424 when their types differ.
    std::int64_t FindNameConflict(CSeenNames& seen, CPrgElement* declaration);
    // Every declaration of the group that no seen one conflicts with is added (97 and 99 for the others);
    // a statement's block is a scope of its own, entered unless intoBlocks is false (a body known to hold
    // no declaration inside its blocks); elements from end on are passed over.
    void CheckScopeNames(CPrgElementGroup* group, CSeenNames& seen, bool intoBlocks = true,
                         std::int64_t end = std::numeric_limits<std::int64_t>::max());
    // A method's parameters and body, or a statement's block, checked; the names they declared are
    // forgotten afterwards.
    void CheckBlockNames(CPrgElement* owner, CSeenNames& seen);

    // Alias classes, program-native classes and embedded methods (native_members.cpp).
    // Step 17 over the top-level classes.
    void CheckAllClassNativeParts();
    // The member rules of an alias class (309 to 311, 316) or a program-native class (312 to 315), then
    // every embedded method prepared: a method that fails becomes an ordinary method. Answers a walker
    // result.
    int CheckClassNativeParts(CPrgElement* cls, CPrgElementCompilingData* data);
    // The method's type and virtual bit allow it to be embedded (335, 336, 375) and its mark parses (338).
    bool PrepareEmbeddedMethod(CPrgElement* method, CPrgElementCompilingData* data, CPrgEmbeddedMark& mark);
    // The body's code joined into text (376 when it holds no code, 337 at a line that is no code).
    bool JoinEmbeddedMethodBody(CPrgElement* method, CWString& text);
    // Appends the code of the group's lines to the buffer, lines separated by CR LF, nested blocks
    // indented by four blanks a level, comment lines left out; false after message 337 on a line that is
    // no code line.
    bool JoinEmbeddedBody(CPrgElementGroup* group, CWString& buffer, int depth);

    // Structural checks of classes and of calls of embedded methods (class_checks.cpp,
    // embedded_placement.cpp).
    // Declaration step 11: the one class whose "@默认基础类" is true becomes the default base class
    // (messages 379 to 382); classes of documents kept out of the compile take part.
    void CheckDefaultBaseClass(CPrgElement* cls);
    void FindDefaultBaseClass();
    // Declaration step 16: the rules of static variables and class purposes (163 to 171) and of static
    // members the target does not support (422).
    void CheckClassUsage(CPrgElement* element);
    void CheckClassPurposeRules(CPrgElement* cls, CPrgElementCompilingData& data);
    void CheckAllClassUsage();
    // After the statement pass: the previous, next, parent and child rules of every call of an embedded
    // method (359 to 372). Answers a walker result.
    int CheckEmbeddedPlacement(CPrgElement* statement);
    // The parent rule for the node and every node below it, all lying in the statement.
    void CheckEmbeddedParentRule(CPrgElement* node, CPrgElement* statement);
    void CheckAllEmbeddedPlacements();

    // Flow analysis (flow_walk.cpp, method_body_rules.cpp, local_initialisation.cpp).
    // Follows every path from the statement at start in the owner's block to the end of the stop owner's
    // body (the method), giving each statement once to the visitor; 1 when every path satisfied it.
    // Paths wait on a list rather than on the stack, so long bodies cannot exhaust it.
    int FlowWalk(CPrgElement* stopOwner, CPrgElement* owner, std::int64_t start, const FlowVisitor& visitor,
                 std::uint32_t stamp);
    // Declaration step 21: event definitions lose their body (12), return-type parameters apply, every
    // path of a method with a return type returns (223), locals are assigned before use, and event
    // receivers match their event (275 to 281; a receiver that does not becomes an ordinary method).
    void CheckMethodBodyRules(CPrgElement* method);
    bool CheckEventReceiver(CPrgElement* method);
    void CheckAllMethodBodyRules();
    // Every local of the owner's block and of the blocks below it (21, 224, 225, initial values).
    void CheckLocalInitialisation(CPrgElement* owner);
    void CheckLocalVariable(CPrgElement* local, CPrgElement* method);
    // The expression holds a node that reads the variable; the first such node gets 225 for a constant
    // class type and 224 for a reference read as an object.
    bool FindUseOfVariable(CPrgElement* expression, CPrgElement* variable);
    // Output names and the startup elements (out_names.cpp, startup_elements.cpp).
    // Main step 6: macro-defining lines removed, library classes marked, and on Go the documents of one
    // group (document group number, library flag) with public classes in one package (77, 78).
    void CheckServerPackageNames();
    // Main step 8: constructors renamed, the startup package's names first, then every explicit name,
    // then generated names for the rest.
    void AssignAllOutNames();
    // The element's "@输出名" text (empty when none): a package's "@sn<startup_package>" marker replaced
    // by the startup package's output name (298 without one), a leading capital of a package name
    // lowered. attributeIndex receives the record's index.
    const WCHAR* ExpandStartupPackageMarker(CPrgElement* element, CWString& text,
                                            std::int64_t* attributeIndex, const WCHAR* startupPackageName);
    // The explicit name of an element without output name; a clash with an earlier holder (262, 263)
    // drops the attribute; the same-name set takes the name (260, 261 when theirs differs).
    void AssignExplicitOutName(CPrgElement* element, CExplicitOutNames& names,
                               const CSameNamePackages& packages, const WCHAR* startupPackageName);
    // A generated name, shared with the same-name set.
    void AssignOutName(CPrgElement* element, const CSameNamePackages& packages);
    // Packages of the same name in other documents (from the packages by name); the same-named virtual
    // methods of a virtual method's class and its bases; nothing for other elements.
    std::int64_t CollectSameNameSet(CPrgElement* element, const CSameNamePackages& packages, CMPtrArray& out);
    // Main step 9 for one declaration: instance depths, the startup class and method (249 to 254, 14),
    // kept classes; outside analysis-only compiles pruned bodies and the front end's attributes dropped.
    void FindStartupElements(CPrgElement* element, CPrgElementCompilingData* data, CCompileOutput& output);
    void FindAllStartupElements(CCompileOutput& output);
    // The class's instance-type depth at least depth, the classes it holds by value deeper; a class
    // that holds itself by value is reported (445 through its base, 444 through a member).
    void ComputeInstanceTypeDepth(CPrgElement* cls, CClassStack& stack, int depth);

    // References, reachability and pruning (reachability.cpp, pruning.cpp, component_exports.cpp).
    // Main step 5: every declaration some element refers to gets the referenced mark.
    void MarkReferencedDeclarations();
    // The same marks for what the rewritten body of the method refers to, given while the body rewriting
    // has it in the cache; main step 5 then enters the body no more (an event definition's body is left
    // to it: the last body checks empty it).
    void MarkBodyReferences(CPrgElement* method);
    // Main step 11: the classes and methods reachable from the startup method and the declared roots.
    void MarkReachable(const CCompileOutput& output);
    // Message 10 or 80 (with 7 on the used element) once per using statement and deprecated element
    // of another package.
    void ReportDeprecatedUse(CPrgElement* user, CPrgElement* used, CDeprecatedUses& reported);
    // Main step 14 for one declaration: a walker result (remove an unused method or unreached class
    // outside analysis-only compiles); an alias class with content gets the emitted mark.
    int RemoveUnused(CPrgElement* element, CPrgElementCompilingData* data);
    void RemoveUnusedDeclarations();
    // Unreferenced locals (11 for a variable), blank statement lines and emptied blocks of the body go.
    void PruneMethodBody(CPrgElement* method);
    // Main step 18: documents without a class or an embedded line leave the compile, last first.
    void DropEmptyDocuments();
    // Main step 15: the public methods of own public classes whose signature classes can be exported.
    void MarkComponentExports();
    // The class and its bases can go into the component; in marking mode they are marked (82 on user
    // for a library class kept out of components).
    bool CheckClassExportable(CPrgElement* cls, bool checkOnly, bool signatureType, CPrgElement* user);

    // Embedded-code markers (embedded_markers.cpp, embedded_marker_*.cpp, embedded_special_names.cpp).
    // The markers of the line's code expanded for a use site: at a call site method is the embedded
    // method called and useSite the call node; in check-only mode method is the method whose body the line
    // is and nothing is kept. text gets the placeholders, names the elements of its name placeholders and
    // arguments (when given) the call argument of each argument placeholder (0 the call's object).
    // False after a message.
    bool ExpandEmbeddedCode(CPrgElement* line, CPrgElement* useSite, CPrgElement* method, bool checkOnly,
                            const WCHAR* separator, CWString& text, CMPtrArray& names,
                            std::vector<std::int64_t>* arguments);
    // A line at its definition: expanded into its own text with its name list kept; the body line of an
    // embedded method (embeddedMethod) only checked.
    bool ExpandEmbeddedLine(CPrgElement* line, CPrgElementCompilingData* data, CPrgElement* embeddedMethod);
    // Declaration step 20: an embedded code line outside methods that does not expand is removed.
    int CheckEmbeddedCodeLine(CPrgElement* line, CPrgElementCompilingData* data);
    void CheckEmbeddedCodeLines();
    // The package element of a compiled document with that package name; null when none.
    CPrgElement* FindPackageByName(const WCHAR* name) const;
    // The stored path of a compiled document; the empty text when it is not in the compile.
    const WCHAR* GetDocumentPath(const CPrgDocData* document) const;

    // Method-body rewriting (method_body_rewriting.cpp, embedded_calls.cpp).
    // Declaration step 19: static accesses qualified with their class, property methods given their
    // object, calls of embedded methods replaced by their code. Rewrites answer 1 nothing done, 2 changed
    // (walk the statement again) or 0 failed (the statement is emptied).
    void RewriteMethodBodies();
    // Steps 18 and 19, and 21 without lines of target code, a method at a time in a program without
    // embedded methods (whose placement checks and call expansions need every body compiled first);
    // false, and nothing done, with one (method_turns.cpp).
    bool CompileAndRewriteStatements();
    // One method's turn: its statements compiled and its static accesses qualified unless a message
    // already had that done for every method, then its referenced marks given and its body rules checked.
    void TakeMethodTurn(CPrgElement* method);
    // The step on every method after the one in turn.
    void ForEachMethodAfterCurrent(void (CPrgCompileContext::*step)(CPrgElement* method));
    // The statements of every method after the one in turn compiled, before a message of its qualifying.
    void CompileMethodsAfterCurrent();
    // Every method after the one in turn compiled and qualified, with its referenced marks, before a
    // message of its body rules or before body rules that change what other methods' statements read.
    void FinishStatementsAfterCurrent();
    void QualifyAndMarkBody(CPrgElement* method);
    // The static accesses of the body qualified, then, when asked, its calls of embedded methods expanded.
    void RewriteMethodBody(CPrgElement* method, bool expandEmbeddedCalls);
    int QualifyStaticAccess(CPrgElement* node, std::int64_t index);
    int ExpandEmbeddedMethodCall(CPrgElement* node, std::int64_t index);

    // Name placeholders (name_placeholders.cpp).
    // Main step 12: the placeholders of embedded lines, alternative output names and "@外部基础类"
    // values replaced by the final names.
    void ResolveAllNamePlaceholders();
    int ResolvePlaceholdersPass(CPrgElement* element, CPrgElementCompilingData* data);
    // The text with each name placeholder replaced by the next element's target name. mode 0 embedded
    // code, 1 an alternative output name, 2 an attribute value; resolving holds the elements whose
    // alternative names are being resolved; byValue (when given) is set when the code uses a class of
    // another class by value.
    std::u16string ResolveNamePlaceholders(const WCHAR* text, const CMPtrArray& names, int mode,
                                           CPrgElement* element, std::vector<const CPrgElement*>& resolving,
                                           bool* byValue);
    // "@pkg<>", "@an<>" and the package special names of a native name replaced; false (out untouched)
    // when nothing was replaced.
    bool ExpandPackageMarkers(CPrgElement* element, const WCHAR* text, std::u16string& out);

    // Passes of the driver's own.
    // Copies every own, visible document before the passes change it (analysis-only compiles).
    void CopySourceDocuments(CSourceFileCopies& copies);
    // Message 304 for every basic type, keyword or operator the project type does not support.
    void CheckKeywordSupport();
    // Message 255 when the startup method found does not lie in the startup class.
    void CheckStartupMethodPlacement(const CCompileOutput& output);
    // Messages 436 and 8 for every key of "@独有标识" that more than one member declares.
    void CheckMemberConflicts();
    // The "@独有标识" keys of one element into the sorted keys and the parallel element list
    // (message 434 for a part that is no dotted name); the attribute is removed.
    void CollectExclusiveIds(CPrgElement* element, CMStringSortArray& keys, CMPtrArray& elements);

    // Debug information (debug_info_pass.cpp).
    // One record per document of the compile in the output's debug-information object, filled with the
    // output names of its declarations; a document whose file name an earlier one has is left out (97
    // and 99 outside analysis-only compiles).
    void BuildDebugInfo(CCompileOutput& output);
    // The element's output name and alternative name into the record; for a class also its name with
    // the package's scope, and an alternative name copied from a template base into pending.
    void RecordDebugNames(CPrgElement* element, CPrgElementCompilingData* data, CPrgDebugInfo& record,
                          PendingDebugNames& pending);

    const std::atomic<std::int64_t>* abortFlag;
    CPrgDocDataGroup* documents;
    const CCompileEnvironment* environment;
    CCompileDocWalker walker;
    COutNameRegistry outNames;     // seeded by the back end before the first compile
    CEmbeddedMacroIndex macros;    // the macros defined so far
    CMemberNameIndex memberIndex;  // members by name, per class
    CLocalScopeIndex localScopes;  // locals by name, per block
    std::u16string chainPackageText;  // the class-prefix search's package names, kept across chains
    CMPtrArray methodCandidates;      // the method look-up by name's candidates, kept across calls
    CPrgElement* defaultBaseClass = nullptr;
    CPassTimings* passTimings = nullptr;  // null: the steps are not timed
    std::uint64_t tempNameCounter = 1;
    std::uint64_t generatedNameCounter = 1;
    std::uint32_t flowStamp = 1;
    std::int64_t nameListsMade = 0;  // name lists of placeholders made in this compile
    std::int64_t embeddedCodeLinesMade = 0;  // lines the embedded-line step made lines of target code
    // Lines the declaration step kept that the embedded-line step may change or remove: embedded target
    // lines and cleared statements. Without any, that step reads the classes alone.
    std::int64_t linesLeftForEmbeddedStep = 0;
    CStepTurns turns;                        // the first of two steps taken a part at a time
    // Where the statement pass taken a method at a time stands.
    struct MethodTurn {
        const CPrgElement* current = nullptr;  // the method whose turn it is
        bool withBodyRules = false;            // the turns give referenced marks and check body rules
        bool checkingRules = false;            // the body rules of the current method are checked now
        bool restCompiled = false;             // a message had every method after it compiled
        bool restRewritten = false;            // and qualified
    } methodTurn;
    bool bodiesRewrittenInTurn = false;      // step 18 rewrote the bodies too: step 19 has nothing to do
    bool bodyRulesCheckedInTurn = false;     // and checked their rules: step 21 has nothing to do
    // Methods whose bodies have their referenced marks already, with the references reachability
    // follows there, until main step 11 has run.
    CBodyReferences bodyReferences;
    // The statement line the statement pass compiles now, with its method and class; no line between.
    struct StatementPlace {
        const CPrgElement* line = nullptr;
        CPrgElement* method = nullptr;
        CPrgElement* cls = nullptr;
    } statementPlace;
    CPrgElement* toTextMethods[kConversionTypeCount] = {};    // basic type i to text
    CPrgElement* fromTextMethods[kConversionTypeCount] = {};  // text to basic type i
};

// Adds delta to the class's instance-type depth and, once each, to the classes that must stay deeper.
void RaiseInstanceDepth(CPrgElement* cls, int delta);
// The names of the stack's classes from start to the top, each followed by " -> ", then the class's.
const WCHAR* FormatTypeCyclePath(std::size_t start, const CPrgElement* cls, const CClassStack& stack,
                                 CWString& out);

// The class filter of look-ups that leave template base classes out.
int IsTemplateBaseCallback(const CPrgElement* classElement, void* context);
// The type a property method reads or writes: a read method's own type, else the type of its value
// parameter (the second of a static method, whose first is the object); null when there is none.
const CDataTypeRef* GetPropertyType(const CPrgElement* method);
// Both are classes and base is derived or itself in derived's chain of base classes.
bool IsClassDerivedFrom(const CPrgElement* derived, const CPrgElement* base);
// Equal parameter counts, return types and parameter types position by position.
bool HaveSameSignature(const CPrgElement* a, const CPrgElement* b);
// "R" or "r", any character, then "_": the names the compiler keeps for itself.
bool IsReservedPrefixName(const WCHAR* text);

// Removes blank statements of a method body, moving the block of a blank statement that follows a
// statement without a block into that statement's block.
void TidyMethodBody(CPrgElement* method);
void TidyStatementGroup(CPrgElementGroup* group);

// Runs the front end over the context's documents; true when the compile succeeded: no abort was asked
// and the compile helper counted no error. In an analysis-only compile (the environment holds a
// source-information list) the list receives one record per own document when the compile succeeded.
bool CompilePrograms(CPrgCompileContext& context, bool includeExcluded, CCompileOutput& output);
