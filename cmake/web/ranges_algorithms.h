// SPDX-License-Identifier: MIT
// The range algorithms our sources use that the standard library of the web
// build (libc++ 14) does not have yet; included ahead of every source there.
#pragma once

#include <algorithm>
#include <functional>
#include <ranges>
#include <utility>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std::ranges {

inline constexpr struct {
    template <random_access_range R, class Compare = ranges::less, class Projection = identity>
    constexpr borrowed_iterator_t<R> operator()(R&& r, Compare compare = {}, Projection projection = {}) const
    {
        std::sort(ranges::begin(r), ranges::end(r), [&](const auto& a, const auto& b) {
            return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
        });
        return ranges::end(r);
    }
} sort;

inline constexpr struct {
    template <forward_range R, class T, class Compare = ranges::less, class Projection = identity>
    constexpr borrowed_iterator_t<R> operator()(
        R&& r, const T& value, Compare compare = {}, Projection projection = {}) const
    {
        return std::lower_bound(ranges::begin(r), ranges::end(r), value,
            [&](const auto& element, const T& v) { return std::invoke(compare, std::invoke(projection, element), v); });
    }
} lower_bound;

}  // namespace std::ranges

#endif
