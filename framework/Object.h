// Run-time class records and the root of the program's class tree.
//
// Every framework class (and the program's own classes that declare it) can say what it is at
// run time: GetRuntimeClass() gives its record, IsKindOf() answers "is this object one of those".
// A class declared with DECLARE_DYNCREATE can also be made from its record alone
// (CRuntimeClass::CreateObject), which is how a frame class can be created without naming it.
// The records are plain constant data, usable already during static initialisation.
#pragma once

class CObject;
class CArchive;  // persistence is not used by the program; Serialize() takes one and does nothing

struct CRuntimeClass {
    const char* m_lpszClassName;        // the class's own name, e.g. "CMainFrame"
    int m_nObjectSize;                  // sizeof the class
    const CRuntimeClass* m_pBaseClass;  // null only for CObject
    CObject* (*m_pfnCreateObject)();    // null unless the class is dynamically creatable

    // A new object of the class, or null when the class is not creatable or memory ran out.
    CObject* CreateObject() const;
    // True when this class is `base` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Does nothing, and stays: the tray icon's design lists it among its virtual operations. The
    // program stores nothing this way.
    virtual void Serialize(CArchive&) {}

    bool IsKindOf(const CRuntimeClass* cls) const;

protected:
    CObject() = default;
};

// In the class body: the class gets a record of its own.
#define DECLARE_DYNAMIC(theClass)               \
public:                                         \
    static const CRuntimeClass class##theClass; \
    const CRuntimeClass* GetRuntimeClass() const override;

// In the class body: as DECLARE_DYNAMIC, and the record can create objects (default constructor).
#define DECLARE_DYNCREATE(theClass) \
    DECLARE_DYNAMIC(theClass)       \
    static CObject* CreateObject();

// In the source file, one per declared class.
#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                      \
    const CRuntimeClass theClass::class##theClass = {#theClass, static_cast<int>(sizeof(theClass)), \
                                                     RUNTIME_CLASS(baseClass), nullptr};            \
    const CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                                         \
    CObject* theClass::CreateObject() { return new (std::nothrow) theClass; }                            \
    const CRuntimeClass theClass::class##theClass = {#theClass, static_cast<int>(sizeof(theClass)),      \
                                                     RUNTIME_CLASS(baseClass), &theClass::CreateObject}; \
    const CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }

#include <new>  // std::nothrow for IMPLEMENT_DYNCREATE
