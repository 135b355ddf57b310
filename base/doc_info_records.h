// Records of the knowledge-base export, the document-interface description and the document outline
// whose clean-up, ordering or navigation the base library gives; their own subsystems fill them in.
#pragma once

#include <cstdint>

#include "base/common_base.h"
#include "base/obj_array.h"
#include "base/sort_array.h"
#include "base/string_sort_array.h"
#include "base/wstring.h"

// One compiled sample program of the export. Members are freed last first: the program text, the
// referenced names, then the three texts.
class CQuarrSourceFileAIInfo2 : public CCommonBaseWithDestroyer {
public:
    CWString m_filePath;
    CWString m_anchorName;
    CWString m_tagText;
    CUniqueStringArray m_referencedNames;
    CWString m_programText;
};

// The parameter of a document's interface description. The samples (CQuarrSourceFileAIInfo2
// records) are destroyed before the two texts.
class CAddDocInterfaceInfoParam : public CCommonBaseWithDestroyer {
public:
    CWString m_packageName;
    CWString m_packageDescription;
    CMObjArray m_samples;
};

// One class-library document of the export: the Markdown text is freed before the three texts.
class CSysClassSourceFileInfo : public CCommonBaseWithDestroyer {
public:
    CWString m_moduleName;
    CWString m_packageName;
    CWString m_packageDescription;
    CWString m_markdownText;
};

// Ordered by module name, then package name, unit by unit. The records belong to the owner.
class CSysClassSourceFileInfoArray : public CSortArray<CSysClassSourceFileInfo*> {
public:
    int Compare(CSysClassSourceFileInfo* const* pA, CSysClassSourceFileInfo* const* pB) const override;
};

// The outline of one program document.
class CQDocStructInfo : public CCommonRefBase {
public:
    std::uint64_t m_flags = 0;
    std::int64_t m_docKey = 0;  // the key of the document the outline was built for
};

// One item of an outline.
class CQDocStructItem : public CCommonRefBase {
public:
    static constexpr std::uint64_t kTopItem = 1;  // the parent is the outline record itself

    // The document key of the outline record above this item; 0 for an item outside an outline.
    std::int64_t GetOutlineDocument() const;

    std::uint64_t m_flags = 0;
    CCommonRefBase* m_parent = nullptr;  // a CQDocStructItem, or the CQDocStructInfo of a top item
};
