// CProjectInstanceInfoSimpleImpl: the program documents of one project as the host lends them to a
// plug-in (IComViewerOwner::GetProjectDocList), in the host's order, with the project's type record and
// a record of project-level data a plug-in may attach, and the document data group its keeper may attach
// to a list that no longer changes. Reference-counted: the maker holds the first
// reference. The documents are borrowed: the host keeps them open while the list is in use.
#pragma once

#include <cstdint>
#include <vector>

#include "base/common_base.h"
#include "port/win_types.h"

class CComQDocument;
class CPrgDocDataGroup;
struct CProjectTypeRecord;

class CProjectInstanceInfoSimpleImpl : public CCommonRefBase {
public:
    // Project-level data of one plug-in, named by a versioned type identifier.
    struct ProjectData {
        const WCHAR* typeId = nullptr;
        void* data = nullptr;
    };

    explicit CProjectInstanceInfoSimpleImpl(const CProjectTypeRecord* projectType)
        : m_projectType(projectType) {}

    void AddDocument(CComQDocument* document) { m_documents.push_back(document); }
    std::int64_t GetDocumentCount() const { return std::int64_t(m_documents.size()); }
    CComQDocument* GetDocumentAt(std::int64_t index) const { return m_documents[std::size_t(index)]; }
    const CProjectTypeRecord* GetProjectType() const { return m_projectType; }
    const ProjectData& GetProjectData() const { return m_projectData; }
    void SetProjectData(const ProjectData& data) { m_projectData = data; }
    // A document data group made over exactly this list, attached by the list's keeper while the list
    // stays as it is (a loaded class library): element descriptions asked with the list read it instead
    // of collecting a group of their own each time. Not owned: the keeper detaches it before freeing it.
    CPrgDocDataGroup* GetDocDataGroup() const { return m_docDataGroup; }
    void SetDocDataGroup(CPrgDocDataGroup* group) { m_docDataGroup = group; }

private:
    std::vector<CComQDocument*> m_documents;
    const CProjectTypeRecord* m_projectType;
    ProjectData m_projectData;
    CPrgDocDataGroup* m_docDataGroup = nullptr;
};
