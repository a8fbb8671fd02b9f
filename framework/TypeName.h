#pragma once
// Readable type names for objects named after their class.

#include <string>
#include <typeinfo>

namespace TavikLib {

// The class name without namespaces or enclosing classes: "Game::Ui::Toast" gives "Toast".
// Template arguments are kept as written by the compiler ("Pool<int>").
std::string SimpleTypeName(const std::type_info& type);

}  // namespace TavikLib
