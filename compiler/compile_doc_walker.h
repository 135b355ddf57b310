// CCompileDocWalker: the one way every front-end pass visits the program: the elements of every document
// in order, with a kind filter and walk flags, handing each to the pass's callback, removing elements the
// callback rejects and releasing child groups that become empty.
#pragma once

#include <cstdint>

class CPrgCompileContext;
class CPrgDocDataGroup;
class CPrgElement;
class CPrgElementCompilingData;
class CPrgElementGroup;

// Walk flags.
inline constexpr std::uint32_t WALK_ALLOW_REMOVAL = 0x1;
inline constexpr std::uint32_t WALK_STATEMENT_OPERANDS = 0x2;  // enter child group 0 of statements
inline constexpr std::uint32_t WALK_TEMPLATE_BASES = 0x4;      // visit template base classes too
inline constexpr std::uint32_t WALK_DECLARATIONS_ONLY = 0x8;   // callbacks for kinds 2 to 6 only
inline constexpr std::uint32_t WALK_NOT_INTO_METHODS = 0x10;

// Callback results.
inline constexpr int kWalkContinue = 0;      // visit the element's children
inline constexpr int kWalkStop = 1;          // stop the whole walk
inline constexpr int kWalkSkipChildren = 2;  // do not visit the children
inline constexpr int kWalkRemove = 3;        // remove the element where the walk allows it, else as 2

// Declarations-only walks of method bodies: a body whose declarations all lie at its top level is walked
// without entering the blocks of its statements once a walk of this compile found it so; the mark lives
// in the method's compiling data with the compile it holds for. Such a walk also stops before the run of
// statements that closes the body for as long as the body's group keeps the change stamp it had when the
// run was found. Code that puts a declaration into a statement's block takes the mark of its method away.
void ForgetFlatBody(const CPrgElement* element);

// A pass callback: the element, its compiling data (may be null), its index in its group, the scratch
// cell that the callbacks on the siblings of one group share (0 at the start of the group), and the
// walk's two user values.
using CompileWalkCallback = int (*)(CPrgCompileContext& context, CPrgElement* element,
                                    CPrgElementCompilingData* data, std::int64_t index, std::int64_t* scratch,
                                    void* user1, void* user2);

class CCompileDocWalker {
public:
    CCompileDocWalker(CPrgDocDataGroup* documents, CPrgCompileContext* context)
        : documents(documents), context(context) {}

    // A number no earlier compile of the process had, for the marks of this compile's walks.
    void BeginCompile();

    // Walks the top group of every document in order, passing over documents marked not to be compiled
    // while the skip flag is set; 1 when a walk was stopped, else 0.
    int ForEachElement(int kind, std::uint32_t flags, CompileWalkCallback callback, void* user1, void* user2);
    // The same for the document at that index alone, so that two passes can take a document in turn.
    int ForEachElementOf(std::int64_t index, int kind, std::uint32_t flags, CompileWalkCallback callback,
                         void* user1, void* user2);
    // Visits the elements of one group in order; 1 when a visit stopped the walk, else 0.
    int WalkGroup(CPrgElementGroup* group, int kind, std::uint32_t flags, CompileWalkCallback callback,
                  void* user1, void* user2);
    // Visits one element and, unless the rules or the callback say otherwise, its two child groups.
    int VisitElement(CPrgElement* element, int kind, std::uint32_t flags, CompileWalkCallback callback,
                     std::int64_t index, std::int64_t* scratch, void* user1, void* user2);
    // Whether a walk of this compile found the method's body to hold no declaration inside its blocks.
    bool IsFlatBody(const CPrgElement* method) const;
    // How far into the method's body a look at its declarations must read: for a flat body kept as it was
    // when a walk found the run of statements that closes it, up to that run; else the whole body.
    std::int64_t FlatBodyDeclarationsEnd(const CPrgElement* method) const;

    CPrgDocDataGroup* documents;
    CPrgCompileContext* context;
    std::int64_t skipExcluded = 0;  // non-zero: documents marked not to be compiled are passed over

private:
    // What one walk asks for, and where it is: every element it visits reads it, so it travels as one
    // reference.
    struct Walk {
        int kind;
        std::uint32_t flags;
        CompileWalkCallback callback;
        void* user1;
        void* user2;
        bool inFlatBody = false;             // the blocks of statements are passed over
        std::int64_t blockDepth = 0;         // statement blocks entered inside a method body
        std::int64_t blockDeclarations = 0;  // declarations met inside such blocks
    };

    // Where a group's elements stop mattering to a walk: from start on, while the group holds the stamp
    // (none for stamp 0, which no group holds).
    struct Cut {
        std::uint64_t stamp;
        std::int64_t start;
        bool Reached(const CPrgElementGroup& group, std::int64_t index) const;
    };

    int WalkDocument(std::int64_t index, Walk& walk);
    int WalkElements(CPrgElementGroup* group, Walk& walk, Cut cut = {});
    int Visit(CPrgElement* element, Walk& walk, std::int64_t index, std::int64_t* scratch);
    int WalkChildGroup(CPrgElement* element, int which, Walk& walk);
    int WalkMethodBody(CPrgElement* method, Walk& walk);

    std::uint32_t m_compileSerial = 0;
};
