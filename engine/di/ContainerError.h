#pragma once
// What the container throws when the object graph it is asked for cannot be made. These are
// authoring faults: the message names the type and what was being built when it went wrong.
//
//   BindError     a binding that cannot be added or is left unfinished ("IFoo is bound twice ...")
//   ResolveError  a request that cannot be served ("no binding for IFoo while building A -> B ...",
//                 "cycle: A -> B -> A ...")

#include <stdexcept>
#include <string>

namespace Engine::DI {

class ContainerError : public std::runtime_error {
public:
    explicit ContainerError(const std::string& message) : std::runtime_error(message) {}
};

class BindError : public ContainerError {
public:
    explicit BindError(const std::string& message) : ContainerError(message) {}
};

class ResolveError : public ContainerError {
public:
    explicit ResolveError(const std::string& message) : ContainerError(message) {}
};

}  // namespace Engine::DI
