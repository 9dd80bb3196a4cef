#pragma once
// The tool kit's component types, by the names content gives them.

namespace Engine {
class ComponentRegistry;
}

namespace MyTools {

class ToolTypes {
public:
    static void Register(Engine::ComponentRegistry& components);
};

}  // namespace MyTools
