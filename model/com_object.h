// The reference-counted component objects of the program model. A class is known by its identity record
// (an ASCII name with length and hash) and IsKindOf walks the records of its bases, so identity works
// across separately built libraries without the language's run-time type information.
#pragma once

#include <cstdint>

#include "base/com_interface.h"
#include "base/com_type_id.h"
#include "base/common_base.h"
#include "base/object_serialize.h"

// The object kind of every component object of the model and of the plug-ins.
inline constexpr int kComObjectKind = 2;

// Lets a class veto or adjust a change of its flag word.
class IObjectFlag {
public:
    // The word to store when the flag word is about to become newFlags.
    virtual std::uint32_t FilterFlags(std::uint32_t newFlags) { return newFlags; }

protected:
    ~IObjectFlag() = default;
};

class CComObject : public CCommonRefBase, public IInterfaceQuerier {
public:
    static const CComTypeId& ClassIdentity();

    // The objects of the model expose no interfaces by identifier.
    IComInterfaceBase* QueryInterfaceById(const CComTypeId* id) override { return nullptr; }
    // The record of the most derived class.
    virtual const CComTypeId* GetClassId() const { return &ClassIdentity(); }
    // True when the record names the object's class or one of its component bases.
    virtual bool IsKindOf(const CComTypeId* id) const;
    virtual int GetObjectKind() const { return kComObjectKind; }
};

class CComObjectS : public CComObject, public IObjectSerialize {
public:
    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;
};

// A component object with a 32-bit flag word (0 after construction).
class CComObjectF : public CComObject, public IObjectFlag {
public:
    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    std::uint32_t GetFlags() const { return m_flags; }
    // Stores FilterFlags(flags | bits), but only when that word differs from the stored one.
    void AddFlags(std::uint32_t bits);

protected:
    std::uint32_t m_flags = 0;
};

// A flagged object whose flag word is stored after its framed data.
class CComObjectFS : public CComObjectF, public IObjectSerialize {
public:
    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    // The framed load, then the flag word (little-endian). True when the stream has no error; a failing
    // framed load leaves the flag word as it was.
    bool LoadWithFlags(CBaseInputStream& stream, const WCHAR* context);
    // The framed save, then the flag word.
    bool SaveWithFlags(CBaseOutputStream& stream);
};

// The data of a document that editors and compilers exchange, found by its type identifier.
class CComDocData : public CComObjectFS {
public:
    static const CComTypeId& ClassIdentity();
    const CComTypeId* GetClassId() const override { return &ClassIdentity(); }
    bool IsKindOf(const CComTypeId* id) const override;

    virtual const WCHAR* GetDocTypeId() const = 0;
    // Empties the document.
    virtual void Clear() = 0;
};
