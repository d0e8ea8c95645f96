// Class objects: one per registered class name, made on the first request and kept for the
// life of the process.
#pragma once

#include <cstddef>
#include <string>

#include <Kindovar/Kindovar_export.h>

class XJ_TObject;

class KINDOVAR_EXPORT XJ_TClass {
public:
    using Factory = XJ_TObject* (*)();
    using Extra = void (*)();

    // The class object of name; made from the other arguments on the first request, the same
    // object afterwards. isAbstract marks classes without instances.
    static XJ_TClass* GetClassObject(bool isAbstract, const char* name, std::size_t instanceSize,
                                     XJ_TClass* superclass, Factory factory, Extra extra);

    const std::string& ClassName() const { return m_name; }
    XJ_TClass* Superclass() const { return m_superclass; }
    std::size_t InstanceSize() const { return m_instanceSize; }
    bool IsAbstract() const { return m_abstract; }
    // A new default instance, or null when the class has no factory.
    XJ_TObject* CreateInstance() const { return m_factory ? m_factory() : nullptr; }
    // True when this class is other or derives from it.
    bool HasSuperclass(const XJ_TClass* other) const;

private:
    XJ_TClass(bool isAbstract, std::string name, std::size_t instanceSize, XJ_TClass* superclass, Factory factory);
    bool m_abstract;
    std::string m_name;
    std::size_t m_instanceSize;
    XJ_TClass* m_superclass;
    Factory m_factory;
};
