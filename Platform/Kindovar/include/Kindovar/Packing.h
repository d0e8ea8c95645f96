// Packing objects into a flat list of named sections and values, and reading them back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <Kindovar/Kindovar_export.h>

class KINDOVAR_EXPORT XJ_TPacker {
public:
    struct Item {
        enum Kind { OpenSection, CloseSection, Value } kind;
        std::string name;
        std::string value;
    };
    void OpenSection(const std::string& name) { m_items.push_back({Item::OpenSection, name, {}}); }
    void CloseSection(const std::string& name) { m_items.push_back({Item::CloseSection, name, {}}); }
    void Put(const std::string& name, const std::string& value) { m_items.push_back({Item::Value, name, value}); }
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

// Reads a packer's items in order; each call throws std::runtime_error when the next item is
// not the one asked for.
class KINDOVAR_EXPORT XJ_TUnpacker {
public:
    explicit XJ_TUnpacker(const XJ_TPacker& packer) : m_items(packer.Items()) {}
    void OpenSection(const std::string& name);
    void CloseSection(const std::string& name);
    std::string Get(const std::string& name);

private:
    const XJ_TPacker::Item& next(XJ_TPacker::Item::Kind kind, const std::string& name);
    std::vector<XJ_TPacker::Item> m_items;
    std::size_t m_next = 0;
};
