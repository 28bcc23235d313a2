// The library's load hook: when a JVM loads the game's native library, the bridge's messages go to
// the Java class through JNI from then on.
// Depends on: jni.h, host/jni/jni_transport.h.
#include <jni.h>

#include <memory>

#include "host/jni/jni_transport.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    try {
        bridge::setJavaTransport(std::make_shared<host::jni::JniTransport>(vm));
    } catch (...) {
        return JNI_ERR;
    }
    return JNI_VERSION_1_6;
}
