// The root of every generated class: its run-time class record, the null state, comparison, copy,
// streaming and the clean-up hook chain; the macros that declare a generated class.
#pragma once

#include "quarr_types.h"

class CQuarrObject;
class CQuarrBaseInputStream;
class CQuarrBaseOutputStream;

// A class's name and base, linked up to the root; one static record per class.
struct CQuarrRuntimeClass
{
    const TCHAR* m_pszClassName;
    const CQuarrRuntimeClass* m_pBaseClass;

    BOOL IsDerivedFrom (const CQuarrRuntimeClass* pBaseClass) const;
};

class CQuarrObject
{
public:
    typedef CQuarrObject ThisClass;

    CQuarrObject () : m_bNullObject (FALSE), m_bCleanupCalled (FALSE) { }
    CQuarrObject (const CQuarrObject& obj) : m_bNullObject (obj.m_bNullObject), m_bCleanupCalled (FALSE) { }
    virtual ~CQuarrObject () { }
    CQuarrObject& operator= (const CQuarrObject& obj) { m_bNullObject = obj.m_bNullObject; return *this; }

    static const CQuarrRuntimeClass* sGetRuntimeClass ();
    virtual const CQuarrRuntimeClass* GetRuntimeClass () const  { return sGetRuntimeClass (); }
    BOOL IsKindOf (const CQuarrRuntimeClass* pClass) const  { return GetRuntimeClass ()->IsDerivedFrom (pClass); }

    // A null object is a value in the null state: made by ResetToNullObject or copied from one.
    BOOL IsNullObject () const  { return m_bNullObject; }
    BOOL IsNotNullObject () const  { return !m_bNullObject; }
    void ResetToNullObject ()  { m_bNullObject = TRUE; }

    virtual void LoadFromStream (CQuarrBaseInputStream& stream);
    virtual void SaveIntoStream (CQuarrBaseOutputStream& stream);

    // The clean-up hooks run once, from the most derived class to the root, before the members go.
    virtual void OnBeforeObjectCleanup ()  { m_bCleanupCalled = TRUE; }
    BOOL IsBeforeObjectCleanupNotCall () const  { return !m_bCleanupCalled; }

    // The chains that a class's declaration macro extends with its own members.
    BOOL _IsEqualChain (const CQuarrObject& obj) const  { return m_bNullObject == obj.m_bNullObject; }
    void _CopyChainFrom (const CQuarrObject& obj)  { m_bNullObject = obj.m_bNullObject; }

protected:
    // A value given to the object ends its null state.
    void MarkNotNull ()  { m_bNullObject = FALSE; }

private:
    BOOL m_bNullObject;
    BOOL m_bCleanupCalled;
};

// The parts of a class declaration shared by both forms: the class and base names, the run-time
// class record, comparison and copy through the chains.
#define _DECLARE_QUARR_CLASS_COMMON(class_name, name_text)                                               \
public:                                                                                                  \
    typedef class_name::ThisClass BaseClass;                                                             \
    typedef class_name ThisClass;                                                                        \
    static const CQuarrRuntimeClass* sGetRuntimeClass ()                                                 \
    {                                                                                                    \
        static const CQuarrRuntimeClass s_class = { name_text, BaseClass::sGetRuntimeClass () };         \
        return &s_class;                                                                                 \
    }                                                                                                    \
    virtual const CQuarrRuntimeClass* GetRuntimeClass () const override  { return sGetRuntimeClass (); } \
    class_name (const class_name& obj) : class_name () { _CopyChainFrom (obj); }                         \
    class_name& operator= (const class_name& obj) { if (this != &obj) _CopyChainFrom (obj); return *this; } \
    void CopyFrom (const class_name& obj) { if (this != &obj) _CopyChainFrom (obj); }                    \
    BOOL operator== (const class_name& obj) const  { return _IsEqualChain (obj); }                       \
    BOOL operator!= (const class_name& obj) const  { return !_IsEqualChain (obj); }

// A class with members of its own to compare and copy (_IsSelfEqual and _CopySelfFrom are generated).
#define DECLARE_QUARR_CLASS(ns, class_name)                                                              \
    _DECLARE_QUARR_CLASS_COMMON (class_name, _T (#ns) _T ("::") _T (#class_name))                        \
    BOOL _IsSelfEqual (const class_name& objCompare) const;                                              \
    void _CopySelfFrom (const class_name& objCopyFrom);                                                  \
    BOOL _IsEqualChain (const class_name& obj) const                                                     \
        { return BaseClass::_IsEqualChain (obj) && _IsSelfEqual (obj); }                                 \
    void _CopyChainFrom (const class_name& obj)  { BaseClass::_CopyChainFrom (obj); _CopySelfFrom (obj); } \
private:

// A class without members of its own: comparison and copy are its base's.
#define DECLARE_EMPTY_QUARR_CLASS(ns, class_name)                                                        \
    _DECLARE_QUARR_CLASS_COMMON (class_name, _T (#ns) _T ("::") _T (#class_name))                        \
private:

// The runtime's own classes, declared outside any namespace.
#define _DECLARE_QUARR_RUNTIME_CLASS(class_name)                                                         \
    _DECLARE_QUARR_CLASS_COMMON (class_name, _T (#class_name))                                           \
private:

// The one null object of a class: a static value in the null state.
template <class T>
T& QuarrNullObject ()
{
    static T s_obj;
    s_obj.ResetToNullObject ();
    return s_obj;
}
#define _NULL_QUARR_OBJECT(class_name)  QuarrNullObject<class_name> ()

#define IS_QUARR_INSTANCE_OF(obj, class_name)  ((obj).IsKindOf (class_name::sGetRuntimeClass ()))

#define _QUARR_THIS  (*this)
#define _QUARR_SUPER  (*static_cast<BaseClass*> (this))
