// Exceptions whose description a localiser can turn into the user's language, and the named
// text parameters such a description may refer to.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <Kindovar/Exception.h>

namespace Ostrane {

// The default localiser: the description as the exception states it.
template <class E> struct Localiser {
    static std::string Localise(const E& exception) { return exception.GetDescriptionString(); }
};

template <class E, class L = Localiser<E>> class LocalisableException : public Exception {
public:
    std::string GetLocalisedDescription() const { return L::Localise(static_cast<const E&>(*this)); }

protected:
    LocalisableException() = default;
    LocalisableException(const LocalisableException&) = default;
    LocalisableException& operator=(const LocalisableException&) = default;
};

// Named text values of an exception, in the order they were added.
class KINDOVAR_EXPORT ExceptionParams {
public:
    virtual ~ExceptionParams();
    void AddParam(std::string name, std::string value) { m_params.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& GetParams() const { return m_params; }

private:
    std::vector<std::pair<std::string, std::string>> m_params;
};

} // namespace Ostrane
