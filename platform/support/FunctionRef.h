// A non-owning reference to a callable, for calls that run it before they return: unlike
// std::function it never allocates, which matters for calls made on every drawing primitive.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

template <typename Signature>
class FunctionRef;

template <typename Result, typename... Arguments>
class FunctionRef<Result(Arguments...)> {
public:
    // The callable must outlive every call through this reference.
    template <typename Callable,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, FunctionRef>>>
    FunctionRef(Callable&& callable)  // NOLINT: converts implicitly, like std::function
        : object(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          call([](void* erased, Arguments... arguments) -> Result {
              return (*static_cast<std::remove_reference_t<Callable>*>(erased))(
                  std::forward<Arguments>(arguments)...);
          }) {}

    Result operator()(Arguments... arguments) const {
        return call(object, std::forward<Arguments>(arguments)...);
    }

private:
    void* object;
    Result (*call)(void*, Arguments...);
};
