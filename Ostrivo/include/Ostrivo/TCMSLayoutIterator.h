// The exported walk over the library's layouts. Copies share one walk: a name given to one
// copy is not given to another. Next gives null when no layout is left, when the library has
// ended, or for an iterator that holds no walk.
#pragma once

#include <memory>

#include <Ostrivo/Ostrivo_export.h>

namespace Ostrivo {

// Compared with a layout's high-resolution value; any other value passes every layout.
enum LayoutResolution : int { AnyResolution = -1, NormalResolution = 0, HighResolution = 1 };
// Which layouts pass by their read-only flag; any other value passes both.
enum ReadOnlyFlag : int { ReadOnlyOnly = 0, WritableOnly = 1, ReadOnlyAny = 2 };

class TLayoutIterator;

class OSTRIVO_EXPORT TCMSLayoutIterator {
public:
    TCMSLayoutIterator(const TCMSLayoutIterator& other);
    ~TCMSLayoutIterator();
    TCMSLayoutIterator& operator=(const TCMSLayoutIterator& other);

    // The next layout name (valid while the layout is in the store), or null.
    const char* Next();

private:
    friend class TLayoutIterator;
    explicit TCMSLayoutIterator(std::shared_ptr<TLayoutIterator> iterator);

    std::shared_ptr<TLayoutIterator> m_iterator;
};

} // namespace Ostrivo
