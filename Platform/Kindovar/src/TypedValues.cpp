#include <Kindovar/TypedValues.h>

#include <cstring>
#include <stdexcept>

XJ_TObject::~XJ_TObject() = default;

const char* XJ_TObject::ClassName() const { return "XJ_TObject"; }

const void* XJ_TObject::XJ_DynamicInfo(const char* className) const
{
    if (className && (std::strcmp(className, ClassName()) == 0 || std::strcmp(className, "XJ_TObject") == 0))
        return this;
    return nullptr;
}

namespace {
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string XJ_TURL::LocalName() const
{
    const std::string scheme = "file:";
    if (m_url.compare(0, scheme.size(), scheme) != 0) {
        if (m_url.find("://") != std::string::npos)
            throw std::invalid_argument("not a file URL: " + m_url);
        return m_url;
    }
    std::string rest = m_url.substr(scheme.size());
    if (rest.compare(0, 2, "//") == 0) {
        const std::size_t slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost")
            throw std::invalid_argument("not a local file URL: " + m_url);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        const int high = i + 2 < rest.size() ? hexDigit(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? hexDigit(rest[i + 2]) : -1;
        if (high < 0 || low < 0)
            throw std::invalid_argument("malformed escape in URL: " + m_url);
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

void XJ_TDict::set(const std::string& key, std::shared_ptr<XJ_TObject> value)
{
    m_items[key] = std::move(value);
}

XJ_TObject* XJ_TDict::get(const std::string& key) const
{
    const auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : it->second.get();
}

std::vector<std::string> XJ_TDict::keys() const
{
    std::vector<std::string> result;
    result.reserve(m_items.size());
    for (const auto& item : m_items)
        result.push_back(item.first);
    return result;
}
