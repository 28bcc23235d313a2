// Application: the base of the game's application delegate. Constructing one registers it as the
// process-wide instance; the platform (host/) calls its hooks at launch and on background and
// foreground. The delegate decides what happens; the base only keeps the instance.
#pragma once

namespace engine {

// Rendering-surface attributes the delegate asks for before the surface exists.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
public:
    static Application* getInstance() { return s_instance; }
    static const GLContextAttrs& getGLContextAttrs() { return s_contextAttrs; }
    static void setGLContextAttrs(const GLContextAttrs& attrs) { s_contextAttrs = attrs; }

    virtual ~Application();
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    Application();

private:
    static Application* s_instance;
    static GLContextAttrs s_contextAttrs;
};

}  // namespace engine
