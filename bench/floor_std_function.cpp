// The compile-cost floor of the design: 363 distinct one-pointer closures,
// each wrapped in std::function once, and nothing else (no walk, no slots).
#include <cstddef>
#include <functional>
#include <utility>

namespace {

template <std::size_t I>
struct closure {
  const void* record;
  int operator()(void* args) const {
    return static_cast<int>(I) + (args == record);
  }
};

template <std::size_t I>
std::function<int(void*)> wrap(const void* record) {
  return closure<I>{record};
}

using wrapper = std::function<int(void*)> (*)(const void*);

template <std::size_t... I>
const wrapper* all(std::index_sequence<I...>) {
  static const wrapper table[] = {&wrap<I>...};
  return table;
}

}  // namespace

const wrapper* floor_wrappers() { return all(std::make_index_sequence<363>{}); }
