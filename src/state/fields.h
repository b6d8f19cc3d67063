#pragma once
// The number of fields of an aggregate record, found by how many
// initializers its braces accept. Each record's state functions assert it,
// so a field added to the record stops the build until it is saved too.
#include <cstddef>

namespace state {

namespace detail {
// Converts to anything, so it can stand in for any field's initializer.
struct anyField {
    template <class T>
    operator T() const;
};
}  // namespace detail

template <class T, class... Fields>
consteval size_t FieldCount() {
    if constexpr (requires { T{Fields{}..., detail::anyField{}}; })
        return FieldCount<T, Fields..., detail::anyField>();
    else
        return sizeof...(Fields);
}

}  // namespace state
