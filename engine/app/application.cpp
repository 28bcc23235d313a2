/*
 * Keeps the last constructed delegate as the instance; destroying an older one leaves it.
 */
#include "engine/app/application.h"

namespace engine {

Application* Application::s_instance = nullptr;
GLContextAttrs Application::s_contextAttrs;

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

}  // namespace engine
