#pragma once

// The window class `KELMParvekX`: registered and removed by the library's initialisation
// (module.cpp). False when the name is taken (register) or windows of it live (unregister).
namespace tarvex::engine {

bool RegisterEngineClass();
bool UnregisterEngineClass();

}  // namespace tarvex::engine
