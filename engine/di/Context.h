#pragma once
// Context: what ProjectContext and SceneContext share. A context's installers are either the
// authored list "_installers", in its order, or, when that list is empty, every MonoInstaller on
// the context's object and its descendants, depth first (components in the order they were added).
// The container itself lives in the world's Contexts module.

#include "engine/di/Container.h"
#include "engine/di/MonoInstaller.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine::DI {

class Context : public Component {
public:
    // The built container; nullptr before the context is built and after it is torn down.
    Container* GetContainer() const;

    const std::vector<Ref<MonoInstaller>>& Installers() const { return _installers; }
    void SetInstallers(std::vector<Ref<MonoInstaller>> installers) { _installers = std::move(installers); }

    void VisitFields(FieldVisitor& v) override;

protected:
    // Runs the installers on container, then builds it. If anything throws, the container is
    // released again and the error goes on to the hook that called this (which logs it).
    void InstallAndBuild(Container& container);

private:
    std::vector<MonoInstaller*> CollectInstallers() const;

    std::vector<Ref<MonoInstaller>> _installers;
};

}  // namespace Engine::DI
